/*
 * Keeps the program's settings in one in-memory state and moves them between that state and a
 * sectioned key file. Two constant item tables drive both directions: loading walks them to fill
 * maps keyed by setting id, and saving walks them in the same order to write the maps back, with
 * the custom colours between the tables and the recent files last. The getters and setters check
 * the id and then work on the state without touching the file, so a Get before loading or setting
 * answers 0. The current directory matters too: loading notes it before moving to the saved one,
 * and saving records it before going back.
 */
#include "settings/TAppData.h"

#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TProfile.h"

#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>

namespace
{

// How a word setting is kept in the file.
enum class TWords {
    // For rows that hold no word. In a Copy row it also tells SaveItem to write the value as a
    // number.
    None,
    ImageAlignment,
    RuleFill,
    RuleAlignment,
    RowWidthType,
    ListBullet,
    FormMethod
};

// The kind picks the branch in both LoadItem and SaveItem and so decides which map of the state
// holds the value; a new kind needs a case in each. FindIntItem indexes Int and Word rows alone,
// which keeps a row of another kind from answering Get or Set.
enum class TKind {
    Int,            // decimal text
    Word,           // an upper-case word
    Face,           // a face name, at most 31 characters
    Text,           // a string as it is held
    Colour,         // RRGGBB
    LastDirectory,  // the current directory
    ParagraphBreak, // a string with its control characters escaped
    Copy,           // written with the encoding of another setting, never read
};

// "TABLES" "Spacing" is kept like a setting but answers to no id.
constexpr int kTableSpacing = -305;

// One row ties a key of the file to a setting id. The rows are filled by position, so a field
// added in the middle shifts the values that follow it in each row of both tables.
struct TItem {
    const char* section;
    const char* key;
    TKind kind;
    int id;
    int defaultValue;        // Int and Word
    const char* defaultText; // Face, Text, Colour, ParagraphBreak
    TWords words;
    std::size_t buffer; // read buffer with its terminating zero; 0 for no limit
};

// Paths are not cut at the Windows path limit: a cut path names another file.
constexpr std::size_t kPathBuffer = PATH_MAX;
// A program setting is a path, quoted as the launch splits it, with any
// arguments after it: longer than any one path may be, and never cut.
constexpr std::size_t kProgramBuffer = 0;

// clang-format off
// Sections before the custom-colour arrays, in file order.
const TItem kHeadItems[] = {
    {"Font Data", "font size", TKind::Int, sidFontSize, -16, nullptr, TWords::None, 0},
    {"Font Data", "fixed font name", TKind::Face, sidFixedFontName, 0, "Courier New", TWords::None, 32},
    {"Font Data", "prop font name", TKind::Face, sidPropFontName, 0, "Times New Roman", TWords::None, 32},
    {"Window Data", "location x", TKind::Int, sidWindowLocationX, 0, nullptr, TWords::None, 0},
    {"Window Data", "location y", TKind::Int, sidWindowLocationY, 0, nullptr, TWords::None, 0},
    {"Window Data", "size x", TKind::Int, sidWindowSizeX, 650, nullptr, TWords::None, 0},
    {"Window Data", "size y", TKind::Int, sidWindowSizeY, 400, nullptr, TWords::None, 0},
    {"VK Data", "location x", TKind::Int, sidVKLocationX, -1, nullptr, TWords::None, 0},
    {"VK Data", "location y", TKind::Int, sidVKLocationY, -1, nullptr, TWords::None, 0},
    {"Colors", "Background", TKind::Colour, sidBackgroundColor, 0, "C0C0C0", TWords::None, 20},
    {"Colors", "Text", TKind::Colour, sidTextColor, 0, "000000", TWords::None, 20},
    {"Colors", "Link", TKind::Colour, sidLinkColor, 0, "0000FF", TWords::None, 20},
    {"Colors", "VLink", TKind::Colour, sidVLinkColor, 0, "FF0000", TWords::None, 20},
    {"Colors", "Blink", TKind::Colour, sidBlinkColor, 0, "FF0000", TWords::None, 20},
    {"Colors", "Target", TKind::Colour, sidTargetColor, 0, "FF00FF", TWords::None, 20},
};

// The custom-colour arrays in file order; the index is the array's place in fCustom.
const char* const kCustomSections[6] = {
    "Background Custom Array", "Text Custom Array", "Blink Custom Array",
    "Link Custom Array",       "VLink Custom Array", "Target Custom Array",
};

// Sections after the custom-colour arrays, in file order; "Preferences" in the
// order Save writes it.
const TItem kTailItems[] = {
    {"IMAGES", "LR Margin", TKind::Int, sidImageLRMargin, 1, nullptr, TWords::None, 0},
    {"IMAGES", "TB Margin", TKind::Int, sidImageTBMargin, 1, nullptr, TWords::None, 0},
    {"IMAGES", "Alignment", TKind::Word, sidImageAlignment, 3, nullptr, TWords::ImageAlignment, 20},
    {"IMAGES", "Border", TKind::Int, sidImageBorder, 1, nullptr, TWords::None, 0},
    {"IMAGES", "Width", TKind::Int, sidImageWidth, 1, nullptr, TWords::None, 0},
    {"IMAGES", "Height", TKind::Int, sidImageHeight, 1, nullptr, TWords::None, 0},
    {"RULES", "Thickness", TKind::Int, sidRuleThickness, 1, nullptr, TWords::None, 0},
    {"RULES", "Length", TKind::Int, sidRuleLength, 1, nullptr, TWords::None, 0},
    {"RULES", "Fill", TKind::Word, sidRuleFill, 1, nullptr, TWords::RuleFill, 20},
    {"RULES", "Alignment", TKind::Word, sidRuleAlignment, 4, nullptr, TWords::RuleAlignment, 20},
    {"TABLES", "Rows", TKind::Int, sidTableRows, 2, nullptr, TWords::None, 0},
    {"TABLES", "Cols", TKind::Int, sidTableCols, 2, nullptr, TWords::None, 0},
    {"TABLES", "Row Width", TKind::Int, sidTableRowWidth, 100, nullptr, TWords::None, 0},
    {"TABLES", "Border", TKind::Int, sidTableBorder, 1, nullptr, TWords::None, 0},
    {"TABLES", "Row Width Type", TKind::Word, sidTableRowWidthType, 1, nullptr, TWords::RowWidthType, 20},
    {"TABLES", "Spacing", TKind::Int, kTableSpacing, 1, nullptr, TWords::None, 0},
    {"TABLES", "Centered", TKind::Int, sidTableCentered, 0, nullptr, TWords::None, 0},
    {"LISTS", "Bullit", TKind::Word, sidListBullet, 0, nullptr, TWords::ListBullet, 20},
    {"LISTS", "Start", TKind::Int, sidListStart, 1, nullptr, TWords::None, 0},
    {"LISTS", "Capitalize", TKind::Int, sidListCapitalize, 1, nullptr, TWords::None, 0},
    {"LISTS", "Centered", TKind::Int, sidListCentered, 0, nullptr, TWords::None, 0},
    {"FORMS", "EncType", TKind::Text, sidFormEncType, 0, "", TWords::None, 256},
    {"FORMS", "Method", TKind::Word, sidFormMethod, 2, nullptr, TWords::FormMethod, 20},
    {"FORMS", "Action", TKind::Text, sidFormAction, 0, "", TWords::None, 256},
    {"Preferences", "Notify on delete", TKind::Int, sidNotifyOnDelete, 1, nullptr, TWords::None, 0},
    {"Preferences", "Netscape center", TKind::Int, sidNetscapeCenter, 1, nullptr, TWords::None, 0},
    {"Preferences", "Level 3 center", TKind::Int, sidLevel3Center, 0, nullptr, TWords::None, 0},
    {"Preferences", "Maximize child", TKind::Int, sidMaximizeChild, 1, nullptr, TWords::None, 0},
    {"Preferences", "Right Margin", TKind::Int, sidRightMargin, 15, nullptr, TWords::None, 0},
    {"Preferences", "Left Margin", TKind::Int, sidLeftMargin, 15, nullptr, TWords::None, 0},
    {"Preferences", "Top Margin", TKind::Int, sidTopMargin, 15, nullptr, TWords::None, 0},
    {"Preferences", "Bottom Margin", TKind::Int, sidBottomMargin, 15, nullptr, TWords::None, 0},
    {"Preferences", "Show EOL", TKind::Int, sidShowEOL, 1, nullptr, TWords::None, 0},
    {"Preferences", "Combine Styles", TKind::Int, sidCombineStyles, 1, nullptr, TWords::None, 0},
    {"Preferences", "List Margin", TKind::Int, sidListMargin, 15, nullptr, TWords::None, 0},
    {"Preferences", "Use End P", TKind::Int, sidUseEndP, 1, nullptr, TWords::None, 0},
    {"Preferences", "Close LI", TKind::Int, sidCloseLI, 1, nullptr, TWords::None, 0},
    {"Preferences", "Show Rect", TKind::Int, sidShowRect, 1, nullptr, TWords::None, 0},
    {"Preferences", "File Line", TKind::Int, sidFileLine, 80, nullptr, TWords::None, 0},
    {"Preferences", "Tab Size", TKind::Int, sidTabSize, 8, nullptr, TWords::None, 0},
    {"Preferences", "Auto Save", TKind::Int, sidAutoSave, 1, nullptr, TWords::None, 0},
    {"Preferences", "Use ISO Set", TKind::Int, sidUseISOSet, 1, nullptr, TWords::None, 0},
    {"Preferences", "Table Rows", TKind::Copy, sidTableRows, 0, nullptr, TWords::None, 0},
    {"Preferences", "Table Cols", TKind::Copy, sidTableCols, 0, nullptr, TWords::None, 0},
    {"Preferences", "Table Row Width", TKind::Copy, sidTableRowWidth, 0, nullptr, TWords::None, 0},
    {"Preferences", "Table Row Width Type", TKind::Copy, sidTableRowWidthType, 0, nullptr, TWords::RowWidthType, 0},
    {"Preferences", "Table Border", TKind::Copy, sidTableBorder, 0, nullptr, TWords::None, 0},
    {"Preferences", "Table Spacing", TKind::Copy, kTableSpacing, 0, nullptr, TWords::None, 0},
    {"Preferences", "Expand Step", TKind::Int, sidExpandStep, 20, nullptr, TWords::None, 0},
    {"Preferences", "Use Win4 GUI", TKind::Int, sidUseWin4GUI, 0, nullptr, TWords::None, 0},
    {"Preferences", "Use Anchor Dialog", TKind::Int, sidUseAnchorDialog, 1, nullptr, TWords::None, 0},
    {"Preferences", "Use Table Dialog", TKind::Int, sidUseTableDialog, 1, nullptr, TWords::None, 0},
    {"Preferences", "Parse Tables", TKind::Int, sidParseTables, 1, nullptr, TWords::None, 0},
    {"Preferences", "Use Tool Tips", TKind::Int, sidUseToolTips, 1, nullptr, TWords::None, 0},
    {"Preferences", "New TextBlock", TKind::Int, sidNewTextBlock, 0, nullptr, TWords::None, 0},
    {"Preferences", "Last Directory", TKind::LastDirectory, 0, 0, "", TWords::None, kPathBuffer},
    {"Preferences", "Browser", TKind::Text, sidBrowser, 0, "", TWords::None, kProgramBuffer},
    // No Windows editor is assumed: an empty setting makes the launch ask for one.
    {"Preferences", "Text editor", TKind::Text, sidTextEditor, 0, "", TWords::None, kProgramBuffer},
    {"Preferences", "Default DocType", TKind::Text, sidDefaultDocType, 0, "", TWords::None, 257},
    {"Preferences", "Counter", TKind::Text, sidCounter, 0, "#####", TWords::None, 257},
    {"Preferences", "Guest Book", TKind::Text, sidGuestBook, 0, "#####", TWords::None, 257},
    {"Preferences", "E-Mail Form", TKind::Text, sidEMailForm, 0, "#####", TWords::None, 257},
    {"Preferences", "Font Cache Size", TKind::Int, sidFontCacheSize, 12, nullptr, TWords::None, 0},
    {"Preferences", "Open Maximized", TKind::Int, sidOpenMaximized, 1, nullptr, TWords::None, 0},
    {"Preferences", "Use DDB", TKind::Int, sidUseDDB, 0, nullptr, TWords::None, 0},
    {"Preferences", "Use Palette Relative Color", TKind::Int, sidUsePaletteRelativeColor, 0, nullptr, TWords::None, 0},
    {"Preferences", "Convert Image Files", TKind::Int, sidConvertImageFiles, 1, nullptr, TWords::None, 0},
    {"Preferences", "Default Selector Size", TKind::Int, sidDefaultSelectorSize, 3, nullptr, TWords::None, 0},
    {"Preferences", "Use HTML Extension", TKind::Int, sidUseHTMLExtension, 0, nullptr, TWords::None, 0},
    {"Preferences", "Paragraph break", TKind::ParagraphBreak, sidParagraphBreak, 0, "\\N\\N", TWords::None, 257},
};

// clang-format on

const char* const kRecentSection = "Last used";

// The item that holds an int or word setting id, or null.
const TItem* FindIntItem(int id)
{
    // Turns away 0, the id of the "Last Directory" row, and negative ids such as kTableSpacing,
    // which does get into the index but must not be reachable by a caller's id.
    if (id <= 0)
        return nullptr;
    // Elements read settings as they are made and laid out, thousands of
    // times for a long page: the first item of each id is indexed once.
    static const std::unordered_map<int, const TItem*> index = [] {
        std::unordered_map<int, const TItem*> items;
        // A generic lambda, because the two tables are arrays of different lengths and the range
        // loop needs the array type. emplace leaves an id that is already there alone, so the
        // earlier row wins. The stored pointers stay good because the tables are constants with
        // static lifetime.
        auto add = [&items](const auto& table) {
            for (const TItem& item : table)
                if (item.kind == TKind::Int || item.kind == TKind::Word)
                    items.emplace(item.id, &item);
        };
        add(kHeadItems);
        add(kTailItems);
        return items;
    }();
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

// This list is kept by hand and must match the Text and ParagraphBreak rows of the tables. A text
// setting added there but not here would be loaded and saved, yet GetString would leave the
// caller's text unchanged and SetString would ignore it.
bool IsTextId(int id)
{
    switch (id) {
    case sidParagraphBreak:
    case sidBrowser:
    case sidTextEditor:
    case sidDefaultDocType:
    case sidCounter:
    case sidGuestBook:
    case sidEMailForm:
    case sidFormEncType:
    case sidFormAction:
        return true;
    default:
        return false;
    }
}

// Faces are told apart from the other texts because GetString and SetString apply a length limit
// to them.
bool IsFaceId(int id)
{
    return id == sidFixedFontName || id == sidPropFontName;
}

// Maps a word from the file, in either letter case, to the number the program uses. An unknown
// word gets the last value of its chain, which in each set equals the default in kTailItems:
// "diagonal" as a rule alignment reads as 4, the same as "left".
int ReadWord(TWords words, const std::string& word)
{
    auto is = [&word](const char* w) { return EqualsNoCase(word, w); };
    switch (words) {
    case TWords::ImageAlignment:
        return is("top") ? 1 : is("middle") ? 2 : 3;
    case TWords::RuleFill:
        return is("solid") ? 2 : 1;
    case TWords::RuleAlignment:
        return is("center") ? 10 : is("right") ? 5 : 4;
    case TWords::RowWidthType:
        return is("PERCENT") ? 2 : 1;
    case TWords::ListBullet:
        return is("SQUARE")       ? 1
               : is("ALPHABETIC") ? 2
               : is("ROMAN")      ? 3
               : is("ARABIC")     ? 4
               : is("NONE")       ? 5
                                  : 0;
    case TWords::FormMethod:
        return is("GET") ? 1 : 2;
    case TWords::None:
        break;
    }
    return 0;
}

// The inverse of ReadWord: the two switches must agree, or a setting changes when it is saved and
// loaded again. A number outside the set goes out as the fallback word, so a rule fill of 7 is
// written as "ENGRAVED" and comes back as 1. The result is a literal, so the caller has nothing to
// free.
const char* WriteWord(TWords words, int value)
{
    switch (words) {
    case TWords::ImageAlignment:
        return value == 1 ? "TOP" : value == 2 ? "MIDDLE" : "BOTTOM";
    case TWords::RuleFill:
        return value == 2 ? "SOLID" : "ENGRAVED";
    case TWords::RuleAlignment:
        return value == 5 ? "RIGHT" : value == 10 ? "CENTER" : "LEFT";
    case TWords::RowWidthType:
        return value == 2 ? "PERCENT" : "NUMERIC";
    case TWords::ListBullet:
        switch (value) {
        case 1:
            return "SQUARE";
        case 2:
            return "ALPHABETIC";
        case 3:
            return "ROMAN";
        case 4:
            return "ARABIC";
        case 5:
            return "NONE";
        default:
            return "CIRCLE";
        }
    case TWords::FormMethod:
        return value == 1 ? "GET" : "POST";
    case TWords::None:
        break;
    }
    return "";
}

// The control characters of the paragraph break and the letters that stand
// for them in the file.
struct TEscape {
    char character;
    char letter;
};
// The space is in the table although it is no control character, so a break of a newline and a
// space is written as "\N\S". Letters must be capitals, since UnescapeBreak compares them with an
// upper-cased character, and each may appear just once.
const TEscape kEscapes[] = {
    {'\a', 'A'}, {'\b', 'B'}, {'\t', 'T'}, {'\n', 'N'},
    {'\v', 'V'}, {'\f', 'F'}, {'\r', 'R'}, {' ', 'S'},
};

// Makes a break fit on the single line a key has: a carriage return and a newline become the four
// characters "\R\N". Characters without an entry in kEscapes are copied unchanged.
std::string EscapeBreak(const std::string& text)
{
    std::string out;
    for (char c : text) {
        bool escaped = false;
        for (const TEscape& e : kEscapes)
            if (e.character == c) {
                out += '\\';
                out += e.letter;
                escaped = true;
                break;
            }
        if (!escaped)
            out += c;
    }
    return out;
}

// A backslash before an unknown letter, and a final backslash, stay as they
// are; the character after such a backslash is looked at in its own right.
std::string UnescapeBreak(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Either case of the letter is accepted, so a small n after the backslash works like "\N".
        const char letter = ToUpper1252(text[i + 1]);
        const TEscape* found = nullptr;
        for (const TEscape& e : kEscapes)
            if (e.letter == letter)
                found = &e;
        if (found) {
            out += found->character;
            // Steps over the letter too, since both characters are used up. The other branch steps
            // over the backslash alone, so two backslashes followed by N give one backslash and a
            // newline.
            ++i;
        } else {
            out += '\\';
        }
    }
    return out;
}

// The value of a hexadecimal digit, or -1. Small letters are not digits here, so the caller must
// convert the text to capitals first.
int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// The one process-wide instance.
struct TAppDataState {
    // The directory that was current when LoadFile began. Empty before that, in which case Save
    // does not change directory.
    std::string startDirectory;
    // Empty until LoadFile or Save fills it; Save takes an empty path as the sign to use the
    // default file.
    std::string settingsPath;
    // Holds Int and Word settings alike, words as their numbers, and also the table spacing under
    // its negative id.
    std::map<int, int> ints;
    // Faces, texts and the paragraph break, the last one with its real control characters rather
    // than the escaped form of the file.
    std::map<int, std::string> strings;
    std::map<int, COLORREF> colors;
    // The first index follows kCustomSections and CustomIndex, so those three must keep the same
    // order. The entries start as zero, which is black.
    COLORREF custom[6][TAppData::kCustomColorCount] = {};
    // Owning pointers, null for an empty slot. The one extra place is where AddRecentFile parks
    // the entry it pushes out and from which RemoveRecentFile brings it back.
    std::unique_ptr<std::string> recent[TAppData::kRecentFileCount + 1];
};

namespace
{

// Built on the first call and kept until the program ends, so no initialisation order has to be
// arranged with other static objects.
TAppDataState& State()
{
    static TAppDataState state;
    return state;
}

// No separator is added, so ConfigFolder() has to end with one.
std::string DefaultSettingsPath()
{
    return ConfigFolder() + "quillfen.ini";
}

// Reads one row into the state. The last directory goes to the caller instead, because moving
// there has to wait until the rest of the file has been used.
void LoadItem(TProfileFile& file, const TItem& item, std::string& lastDirectory)
{
    TAppDataState& s = State();
    switch (item.kind) {
    case TKind::Int:
        s.ints[item.id] = file.GetInt(item.section, item.key, item.defaultValue);
        break;
    case TKind::Word:
        // The numeric default is first turned into its word, so a missing key takes the same way
        // as a present one: for the rule alignment, 4 becomes "LEFT", which ReadWord turns back
        // into 4.
        s.ints[item.id] = ReadWord(
            item.words, file.GetString(item.section, item.key,
                                       WriteWord(item.words, item.defaultValue), item.buffer));
        break;
    case TKind::Face:
    case TKind::Text:
        s.strings[item.id] = file.GetString(item.section, item.key, item.defaultText, item.buffer);
        break;
    case TKind::Colour:
        s.colors[item.id] = TAppData::ParseColor(
            file.GetString(item.section, item.key, item.defaultText, item.buffer));
        break;
    case TKind::LastDirectory:
        lastDirectory = file.GetString(item.section, item.key, "", item.buffer);
        break;
    case TKind::ParagraphBreak: {
        // An empty entry counts like a missing one. Both take the default in its escaped form,
        // "\N\N", which UnescapeBreak then turns into two newlines.
        std::string text = file.GetString(item.section, item.key, "", item.buffer);
        if (text.empty())
            text = item.defaultText;
        s.strings[item.id] = UnescapeBreak(text);
        break;
    }
    // Nothing to read: the setting with this id is loaded through its own row, and the copy merely
    // follows it at the next save.
    case TKind::Copy:
        break;
    }
}

// A value the file cannot hold (one with a line break) removes its key, so
// that the next load gives the default instead of a stale value.
void WriteOrRemove(TProfileFile& file, const char* section, const std::string& key,
                   const std::string& value)
{
    if (!file.WriteString(section, key, value))
        file.DeleteKey(section, key);
}

// Writes one row from the state. Text that a user or caller may have set goes through
// WriteOrRemove, while numbers, fixed words and formatted colours cannot contain a line break and
// are written directly.
void SaveItem(TProfileFile& file, const TItem& item, const std::string& currentDirectory)
{
    TAppDataState& s = State();
    switch (item.kind) {
    case TKind::Int:
        file.WriteInt(item.section, item.key, s.ints[item.id]);
        break;
    case TKind::Word:
        file.WriteString(item.section, item.key, WriteWord(item.words, s.ints[item.id]));
        break;
    case TKind::Copy:
        // The value comes from the map entry of the original setting, so both keys agree after a
        // save. The row type of a table is written as "PERCENT" or "NUMERIC", the other copies as
        // decimal text.
        if (item.words != TWords::None)
            file.WriteString(item.section, item.key, WriteWord(item.words, s.ints[item.id]));
        else
            file.WriteInt(item.section, item.key, s.ints[item.id]);
        break;
    case TKind::Face:
    case TKind::Text:
        WriteOrRemove(file, item.section, item.key, s.strings[item.id]);
        break;
    case TKind::Colour: {
        std::string text;
        TAppData::FormatColor(s.colors[item.id], text);
        file.WriteString(item.section, item.key, text);
        break;
    }
    case TKind::LastDirectory:
        WriteOrRemove(file, item.section, item.key, currentDirectory);
        break;
    case TKind::ParagraphBreak:
        // Needs no WriteOrRemove, since escaping has already replaced the line breaks that could
        // not be stored.
        file.WriteString(item.section, item.key, EscapeBreak(s.strings[item.id]));
        break;
    }
}

// Two digits with a leading zero: entry 0 has the key "00" and entry 15 the key "15". Loading and
// saving both build their keys here, so they cannot drift apart.
std::string CustomKey(int index)
{
    char key[8];
    std::snprintf(key, sizeof key, "%02i", index);
    return key;
}

// The place in fCustom of a custom-colour array id, or -1.
int CustomIndex(int id)
{
    switch (id) {
    case sidBackgroundCustomArray:
        return 0;
    case sidTextCustomArray:
        return 1;
    case sidBlinkColor:
    case sidBlinkCustomArray:
        return 2;
    case sidLinkCustomArray:
        return 3;
    // Both ids lead to the same array, so custom colours edited under one of them appear under the
    // other.
    case sidVLinkCustomArray:
    case sidALinkCustomArray:
        return 4;
    case sidTargetCustomArray:
        return 5;
    default:
        return -1;
    }
}

} // namespace

void TAppData::Load(const std::string& modulePath)
{
    (void)modulePath;
    LoadFile(DefaultSettingsPath());
}

// Fills the state from the file in the order of the tables, then rebuilds the recent-file list,
// and changes the directory last.
void TAppData::LoadFile(const std::string& settingsPath)
{
    TAppDataState& s = State();
    s.settingsPath = settingsPath;
    // Must be taken before the directory change at the end, or Save would return to the wrong
    // place.
    s.startDirectory = GetCurrentDir();

    TProfileFile file(settingsPath);
    std::string lastDirectory;
    for (const TItem& item : kHeadItems)
        LoadItem(file, item, lastDirectory);
    // The limit of 7 is six digits and the terminating zero. A missing entry becomes black.
    for (int a = 0; a < 6; ++a)
        for (int i = 0; i < kCustomColorCount; ++i)
            s.custom[a][i] =
                ParseColor(file.GetString(kCustomSections[a], CustomKey(i), "000000", 7));
    for (const TItem& item : kTailItems)
        LoadItem(file, item, lastDirectory);

    // Files that are gone close up the list; a path listed twice is kept once.
    for (auto& slot : s.recent)
        slot.reset();
    // Counts the slots in use, so accepted files are packed from slot 0. If "File 2" is gone and
    // "File 4" repeats "File 1", then files 1 and 3 land in slots 0 and 1, with 5 and 6 after them
    // when they exist. The next Save writes the shortened list and removes the keys left over.
    int filled = 0;
    for (int n = 1; n <= kRecentFileCount; ++n) {
        std::string path =
            file.GetString(kRecentSection, "File " + std::to_string(n), "", kPathBuffer);
        if (path.empty() || !IsRegularFile(path))
            continue;
        bool listed = false;
        for (int i = 0; i < filled; ++i)
            listed = listed || EqualsNoCase(*s.recent[i], path);
        if (!listed)
            s.recent[filled++] = std::make_unique<std::string>(path);
    }

    // Comes last so that a relative path in the recent list is tested against the start directory.
    // A folder that no longer exists leaves the current directory as it is.
    if (IsDirectory(lastDirectory))
        SetCurrentDir(lastDirectory);
}

bool TAppData::Save()
{
    TAppDataState& s = State();
    // The default path is stored, not just used, so SettingsPath() reports it from then on.
    if (s.settingsPath.empty())
        s.settingsPath = DefaultSettingsPath();
    // Has to be read before the switch below, because this is the value that goes into "Last
    // Directory". Going back to the start directory then makes a relative settings path name the
    // same file it named in LoadFile.
    const std::string currentDirectory = GetCurrentDir();
    if (!s.startDirectory.empty())
        SetCurrentDir(s.startDirectory);

    // An empty folder part means the file lies in the current directory, so there is nothing to
    // create. When the folder cannot be made, the function gives up before the file is opened,
    // with the start directory already current.
    const std::string folder = FolderOf(s.settingsPath);
    if (!folder.empty() && !MakeFolders(folder))
        return false;

    // Keeps whatever else the file holds; written once, at the end.
    TProfileFile file(s.settingsPath);
    for (const TItem& item : kHeadItems)
        SaveItem(file, item, currentDirectory);
    for (int a = 0; a < 6; ++a)
        for (int i = 0; i < kCustomColorCount; ++i) {
            std::string text;
            FormatColor(s.custom[a][i], text);
            file.WriteString(kCustomSections[a], CustomKey(i), text);
        }
    for (const TItem& item : kTailItems)
        SaveItem(file, item, currentDirectory);
    // An empty slot removes its key, so that no stale entry comes back at the next load.
    for (int n = 1; n <= kRecentFileCount; ++n) {
        // Slot 0 is stored as "File 1" and slot 5 as "File 6". The pushed-out entry in slot 6 is
        // not saved.
        const std::string key = "File " + std::to_string(n);
        if (s.recent[n - 1])
            WriteOrRemove(file, kRecentSection, key, *s.recent[n - 1]);
        else
            file.DeleteKey(kRecentSection, key);
    }
    return file.Flush();
}

const std::string& TAppData::SettingsPath()
{
    return State().settingsPath;
}

// The table decides whether the id is an int or word setting, and the map supplies its value. The
// lookup uses find, so asking for a setting that has no value yet does not create an entry.
int TAppData::Get(int id)
{
    const TItem* item = FindIntItem(id);
    if (!item)
        return 0;
    auto found = State().ints.find(id);
    return found == State().ints.end() ? 0 : found->second;
}

int TAppData::Get(int id, int& value)
{
    value = Get(id);
    return value;
}

// The value is stored without a range check, so a number that no word stands for is visible
// through Get until a save and load replaces it with the fallback of its set.
void TAppData::Set(int id, int value)
{
    if (id == sidTableBorder || !FindIntItem(id))
        return;
    State().ints[id] = value;
}

// A setting that has not been loaded gives empty text. For a face, at most the first 32 characters
// of the caller's text are replaced, so the caller should pass a string that is empty or no longer
// than that.
void TAppData::GetString(int id, std::string& text)
{
    if (IsTextId(id))
        text = State().strings[id];
    else if (IsFaceId(id))
        text.replace(0, 32, State().strings[id]);
}

// A face is cut to 31 characters, the same length that the read buffer of 32 allows when loading.
// Other texts are kept whole here; the limits of their rows apply when the file is read.
void TAppData::SetString(int id, const std::string& text)
{
    if (IsTextId(id))
        State().strings[id] = text;
    else if (IsFaceId(id))
        State().strings[id] = text.substr(0, 31);
}

void TAppData::GetColor(int id, COLORREF& color)
{
    // The alias has no entry of its own in the colour map, so it is redirected before the switch.
    if (id == sidVLinkColorAlias)
        id = sidVLinkColor;
    switch (id) {
    case sidBackgroundColor:
    case sidTextColor:
    case sidLinkColor:
    case sidVLinkColor:
    case sidBlinkColor:
    case sidTargetColor:
        color = State().colors[id];
        break;
    default:
        break;
    }
}

void TAppData::SetColor(int id, COLORREF color)
{
    switch (id) {
    case sidBackgroundColor:
    case sidTextColor:
    case sidLinkColor:
    case sidVLinkColor:
    case sidBlinkColor:
    case sidTargetColor:
        State().colors[id] = color;
        break;
    default:
        break;
    }
}

// Hands out the state's own array, so what the colour dialog changes there is saved by the next
// Save without any setter call. The storage belongs to the static state and must not be freed.
void TAppData::GetCustomColors(int id, COLORREF*& colors)
{
    const int index = CustomIndex(id);
    if (index >= 0)
        colors = State().custom[index];
}

const std::string* TAppData::GetRecentFile(int index)
{
    if (index < 0 || index >= kRecentFileCount)
        return nullptr;
    return State().recent[index].get();
}

// Path is taken by value, so a caller may pass the text of an entry already in the list: the copy
// survives when that entry's slot is cleared below.
void TAppData::AddRecentFile(std::string path)
{
    if (path.empty())
        return;
    auto& recent = State().recent;
    // With a, b, c in the list, adding b finds it in slot 1, moves a down into that slot and gives
    // b, a, c; the entries behind it stay put. A new path keeps this start value, so the whole
    // list moves down and the entry of slot 5 ends up in slot 6.
    int from = kRecentFileCount; // slot 6: dropped, everything moves down
    for (int i = 0; i < kRecentFileCount; ++i)
        if (recent[i] && EqualsNoCase(*recent[i], path)) {
            from = i;
            break;
        }
    recent[from].reset();
    for (int i = from; i > 0; --i)
        recent[i] = std::move(recent[i - 1]);
    recent[0] = std::make_unique<std::string>(std::move(path));
}

// From a full list a to f with g in slot 6, removing index 2 leaves a, b, d, e, f, g and an empty
// slot 6. The loop may read slot i + 1 at its last step because the array has one place more than
// the list.
void TAppData::RemoveRecentFile(int index)
{
    if (index < 0 || index >= kRecentFileCount)
        return;
    auto& recent = State().recent;
    for (int i = index; i < kRecentFileCount; ++i)
        recent[i] = std::move(recent[i + 1]);
    recent[kRecentFileCount].reset();
}

// Takes three pairs of digits in the order red, green, blue. Text that ends early leaves the
// remaining parts at 0, so "FF" alone gives pure red, and anything after the sixth digit is
// ignored.
COLORREF TAppData::ParseColor(const std::string& text)
{
    const std::string upper = ToUpper1252(text);
    std::size_t pos = 0;
    while (pos < upper.size() && (upper[pos] == '#' || upper[pos] == '\'' || upper[pos] == '"'))
        ++pos;
    int parts[3];
    for (int& part : parts) {
        // The position is checked before each access, since pos moves on by 2 per part even past
        // the end of a short text. A first character that is no digit counts as 0.
        const int high = pos < upper.size() ? HexValue((unsigned char)upper[pos]) : -1;
        part = high < 0 ? 0 : high << 4;
        if (pos + 1 < upper.size()) {
            const unsigned char low = (unsigned char)upper[pos + 1];
            // HexValue gives -1 for the characters between '9' and 'A', so they are caught before
            // the sum and clear the part: "F:" gives 0. Other characters that are no digits add
            // nothing, so "FG" gives 240.
            if (low > '9' && low < 'A')
                part = 0;
            else if (low >= '0' && low <= 'F')
                part += HexValue(low);
        }
        pos += 2;
    }
    // A COLORREF has red in its lowest byte, the reverse of the reading order of the text:
    // "0000FF" is blue and becomes 0xFF0000.
    return COLORREF(parts[0]) | (COLORREF(parts[1]) << 8) | (COLORREF(parts[2]) << 16);
}

// Writes the form ParseColor reads, so a colour survives saving and loading. Each part is one byte
// and thus two digits, and the buffer holds those six with the terminating zero.
void TAppData::FormatColor(COLORREF color, std::string& text)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    text = buffer;
}

int TAppData::WindowsGeneration()
{
    return 2;
}

// Also forgets the settings path and the start directory, so a Save straight after this goes to
// the default file; a test should load a file of its own first. Pointers from GetRecentFile become
// invalid, and the process's current directory is not put back.
void TAppData::ResetForTesting()
{
    State() = TAppDataState();
}
