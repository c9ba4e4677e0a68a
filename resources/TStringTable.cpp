/*
 * Answers requests for numbered texts from one constant, sorted array. LoadResString asks Find,
 * and Find runs a binary search between Begin and End, so a new entry has to go in at its place in
 * the id order, or lookups of it and its neighbours can miss. The array is a compile-time constant
 * of pointers to string literals: it needs no set-up call, can be read from static constructors,
 * and has nothing to free. A copy is made only when LoadResString builds its std::string.
 */
#include "resources/TStringTable.h"

#include <algorithm>

namespace
{

// Sorted by id; Find relies on it. Ids that are missing here (2 to 4, 12, 17,
// 33, ...) are absent on purpose: the element descriptions load string 33 and
// must get the empty text.
constexpr TStringTableEntry kEntries[] = {
    {1, "Quillfen"},

    // Element descriptions.
    {5, "Text, 12 point"},
    {6, "Text, 9 point"},
    {7, "Text, 10 point"},
    {8, "Text, 14 point"},
    {9, "Text, 18 point"},
    {10, "Text, 20 point"},
    {11, "Text, 24 point"},
    {13, "Horizontal Rule"},
    {14, "List"},
    {15, "List Item"},
    {16, "Form"},
    {18, "Entire Web Page"},
    {19, "List"},
    {20, "List"},
    {21, "List Item"},
    {22, "List Item"},
    {23, "Text"},
    {24, "Indented text"},
    {25, "Preformated Block"},
    {26, "Address Block"},
    {27, "Raw Text Block"},

    // Link and target warnings.
    {34, "Please select some text or an image to be\rused as a target."},
    {35, "Please place cursor on an existing link or target to remove it."},
    {36, "The text or image you have selected is already a link or target. To change this link "
         "or target, double click on the text or image. To define this link or target, first "
         "select \"Unlink\" from the Link Menu to remove the previous link or target."},

    // Save questions; the document's title goes in front.
    {37, " has changed. Save file before publishing?"},
    {38, " has changed. Save file before closing?"},

    // Initial file names of the save dialog.
    {41, "Index.htm"},
    {42, "Index.html"},

    // Find, replace and spelling.
    {43, "Entire document searched"},
    {44, "Entire document searched"},
    {45, "Entire document searched"},
    {46, "Entire document spell checked"},
    {47, "Entire document searched, but the search item was not found"},
    {48, "Entire document searched, but the search item was not found"},
    {49, "Entire document searched, but the search item was not found"},
    {50, "Find field empty, no word to find"},
    {52, "Find and replace fields have the same values"},

    // Form input types 1 to 8.
    {53, "Checkbox"},
    {54, "Radio button"},
    {55, "Submit button"},
    {56, "Reset button"},
    {57, "Text field"},
    {58, "Multiline text field"},
    {59, "Hidden field"},
    {60, "Password field"},

    // Deleting an element.
    {62, "Are you sure you want to delete this element? (%s)"},
    {63, "Delete the current element"},

    {65, "Only one counter is allowed per page."},
    {66, "The file Marlowenz.dll or one of its components is missing."},

    // File names changed for internet servers: the name given, then the new one.
    {68, "The file name you have choosen \"%s\" contains a charcter not allowed by most internet "
         "servers.\rThe file name has been changed to \"%s\"."},
    {69, "The file name you have choosen \"%s\" contains charcters not allowed by most internet "
         "servers.\rThe file name has been changed to \"%s\"."},

    // The common-controls check before publishing.
    {73, "Caution, Quillfen is missing a file necessary to do instant publishing, please "
         "uninstall the program then reinstall."},
    {74, "Caution, Quillfen has found an old COMCTL32.DLL, a newer version is necessary to do "
         "instant publishing, please uninstall the program then reinstall."},
    {75, "Caution, Quillfen has found a corrupted DLL file necessary to do instant publishing, "
         "please uninstall the program then reinstall."},
    {76, "Bad DLL warning"},

    // Tool-bar hints, under the buttons' command ids.
    {2001, "Displays Help topics for Quillfen\nHelp"},
    {10033, "Centers text in the selected element (toggle)\nCenter element"},
    {10204, "Inserts a new text element\nInsert a new block of text"},
    {10205, "Inserts a new list element\nInsert a new list"},
    {10206, "Insert new list item\nInsert new list item"},
    {10207, "Inserts a new image\nInsert a new image"},
    {10220, "Inserts a new horizontal rule\nInsert a new horizontal rule"},
    {19111, "Publishes or updates your Web site at Brevant\nPublish"},
    {19114, "Checks the spelling in the current document\nSpelling"},
    {19124, "Select bold style text (toggle)\nBold"},
    {19125, "Select italic style text (toggle)\nItalic"},
    {24322, "Cuts the selection and puts it on the Clipboard\nCut"},
    {24323, "Copies the selection and puts it on the Clipboard\nCopy"},
    {24324, "Inserts the clipboard contents at the insertion point\nPaste"},
    {24331, "Creates a new document\nNew"},
    {24332, "Opens an existing document\nOpen"},
    {24333, "Saves this document\nSave"},
    {24510, "Launches browser with current document\nLaunch browser"},

    // Validator messages of numeric and picture fields.
    {32520, "Input does not conform to picture:\n\"%s\""},
    {32524, "%s value is not in the range %ld to %ld."},
};

} // namespace

// The first entry, with id 1. The pointers from Begin and End stay valid for the whole run,
// because the array has static storage.
const TStringTableEntry* TStringTable::Begin()
{
    return std::begin(kEntries);
}

// One past the last entry, so it may be compared with but not read. Find uses the same address as
// its "nothing found" mark.
const TStringTableEntry* TStringTable::End()
{
    return std::end(kEntries);
}

// Counts entries, not ids: the ids have gaps, so Count is not the highest id, and ids cannot be
// used as indexes into the table.
std::size_t TStringTable::Count()
{
    return std::size(kEntries);
}

// Any int may be passed, including zero and negative numbers; an id without an entry gives null.
// The text belongs to the table and must not be freed.
const char* TStringTable::Find(int id)
{
    const TStringTableEntry* end = End();
    // Finds the first entry whose id is not below the wanted one, which need not be a match: for
    // 12 the search stops at entry 13, and for 40000 it runs to end.
    const TStringTableEntry* it = std::lower_bound(
        Begin(), end, id, [](const TStringTableEntry& e, int wanted) { return e.id < wanted; });
    // The end test must come first, as end points behind the array. The id test then turns a near
    // miss, such as entry 13 for the wanted 12, into null.
    return it != end && it->id == id ? it->text : nullptr;
}

// The text is returned as stored, with its placeholders unfilled: 62 still contains "%s", and
// 32524 expects a string and two long values, in that order. A tool-bar hint likewise still holds
// both parts around its "\n".
std::string LoadResString(int id)
{
    const char* text = TStringTable::Find(id);
    // The null test is needed because a std::string must not be built from a null pointer.
    return text ? std::string(text) : std::string();
}
