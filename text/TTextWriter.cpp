// The HTML and plain-text writers of TStorageObjectText. The HTML reader reads
// this output back, so its exact form is part of the page format: the order
// of the tags (they need not nest), the escapes and where newlines fall.
//
// The running column counts the characters of the current output line only
// approximately, by the lengths stated for each piece; only blanks in text
// wrap on it (setting 30).

#include "text/TStorageObjectText.h"

#include "document/TStorageObjectAnchor.h"
#include "settings/TAppData.h"

#include <cstring>
#include <ostream>
#include <string>

namespace
{

// The style tags in the order they open; they close in the reverse order.
// TT opens before U although its bit is higher.
struct TStyleTag {
    std::uint32_t bit;
    const char* name;
};

const TStyleTag kStyleTags[] = {
    {csBold, "B"},          {csItalic, "I"},      {csTeletype, "TT"},
    {csUnderline, "U"},     {csStrike, "S"},      {csBig, "BIG"},
    {csSmall, "SMALL"},     {csSub, "SUB"},       {csSup, "SUP"},
    {csEm, "EM"},           {csCite, "CITE"},     {csStrong, "STRONG"},
    {csCode, "CODE"},       {csSamp, "SAMP"},     {csKbd, "KBD"},
    {csVar, "VAR"},         {csDfn, "DFN"},       {csQ, "Q"},
    {csLang, "LANG"},       {csAu, "AU"},         {csPerson, "PERSON"},
    {csAcronym, "ACRONYM"}, {csAbbrev, "ABBREV"}, {csIns, "INS"},
    {csDel, "DEL"},         {csBlink, "BLINK"},
};

// The tag name of a paragraph kind, null for kinds written without one.
const char* ParagraphTagName(int kind)
{
    static const char* const names[] = {"P",  "BLOCKQUOTE", "PRE", "ADDRESS", "H1",
                                        "H2", "H3",         "H4",  "H5",      "H6"};
    return kind >= pkP && kind <= pkH6 ? names[kind - pkP] : nullptr;
}

void OpenTag(std::ostream& out, const char* name, int& column)
{
    out << '<' << name << '>';
    column += int(std::strlen(name)) + 2;
}

void CloseTag(std::ostream& out, const char* name, int& column)
{
    out << "</" << name << '>';
    column += int(std::strlen(name)) + 3;
}

// The opening tag of every bit of `has` that `lacks` lacks, in the open order.
void OpenStyles(std::ostream& out, std::uint32_t has, std::uint32_t lacks, int& column)
{
    for (const TStyleTag& tag : kStyleTags)
        if ((has & tag.bit) != 0 && (lacks & tag.bit) == 0)
            OpenTag(out, tag.name, column);
}

// The closing tag of every bit of `has` that `lacks` lacks, in the close order.
void CloseStyles(std::ostream& out, std::uint32_t has, std::uint32_t lacks, int& column)
{
    for (auto tag = std::rbegin(kStyleTags); tag != std::rend(kStyleTags); ++tag)
        if ((has & tag->bit) != 0 && (lacks & tag->bit) == 0)
            CloseTag(out, tag->name, column);
}

// A size code names a size only with one of its flag bits; any other code
// (which the model never makes) is taken as no FONT SIZE, so that a stray
// value cannot produce a tag without a number.
std::uint8_t WritableSizeCode(std::uint8_t code)
{
    return (code & (fsAbsolute | fsLarger | fsSmaller)) != 0 ? code : std::uint8_t(fsNone);
}

// The SIZE value of a size code: "3", "+2" or "-1".
std::string SizeText(std::uint8_t code)
{
    if (code >= fsAbsolute)
        return std::to_string(code - fsAbsolute);
    if ((code & fsLarger) != 0)
        return "+" + std::to_string(code - fsLarger);
    return "-" + std::to_string(code - fsSmaller);
}

} // namespace

int TStorageObjectText::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    if (fParagraphKind == pkRawHtml) {
        // The string is HTML the reader kept: the sentinel blank goes too.
        out << fText << '\n';
        column += GetLength();
        return column;
    }

    const bool entities = TAppData::Get(sidUseISOSet) != 0;
    const int fileLine = TAppData::Get(sidFileLine);
    const std::uint32_t implied = ImpliedStyleOf(fParagraphKind);

    if (fCentered)
        out << "<CENTER>";
    WriteParagraphTag(out, column, 1);

    TStorageObjectAnchor* openLink = nullptr;
    std::uint8_t openSize = fsNone;
    std::uint32_t runningStyle = implied;

    const int last = GetLength() - 1; // the sentinel is never written
    for (int i = 0; i < last; ++i) {
        const TCharData& data = fCharData[i];
        // Tables of 256 entries are indexed by the byte as unsigned.
        const unsigned char c = static_cast<unsigned char>(fText[i]);

        if (openLink != nullptr && data.fLink != openLink) {
            out << "</A>";
            column += 4;
            openLink = nullptr;
        }
        if (data.fLink != nullptr && openLink == nullptr) {
            data.fLink->WriteHtml(out, pageFolder, column);
            openLink = data.fLink;
        }
        const std::uint8_t size = WritableSizeCode(data.fSizeCode);
        if (size != fsNone && size != openSize) {
            if (openSize != fsNone)
                out << "</FONT>";
            out << "<FONT SIZE = \"" << SizeText(size) << "\">";
            column += 25;
            openSize = size;
        }

        if (data.fStyle != runningStyle) {
            OpenStyles(out, data.fStyle, runningStyle, column);
            CloseStyles(out, runningStyle, data.fStyle, column);
            runningStyle = data.fStyle;
        }

        if (size == fsNone && openSize != fsNone) {
            out << "</FONT>";
            column += 7;
            openSize = fsNone;
        }
        // An inline element stands inside its character's format, so that it
        // reads back with that format.
        if (data.fObject != nullptr)
            data.fObject->WriteHtml(out, pageFolder, column);

        if (c >= 161 && entities) {
            out << LatinEntity(c);
        } else if (c == 13 || c == 27) {
            // The line break or the inline element wrote itself above.
        } else if (const char* reference = MarkupReference(char(c))) {
            out << reference;
            column += int(std::strlen(reference));
        } else if (c == ' ' && column >= fileLine && fParagraphKind != pkPre) {
            out << '\n';
            column = 0;
        } else {
            out << static_cast<char>(c);
            column += 1;
        }
    }

    if ((runningStyle & ~implied) != 0)
        CloseStyles(out, runningStyle, 0, column);
    if (openLink != nullptr) {
        out << "</A>";
        column += 4;
    }
    if (openSize != fsNone) {
        out << "</FONT>";
        column += 7;
    }
    if (fParagraphKind != pkPlain && fParagraphKind != pkPre)
        out << '\n';
    WriteParagraphTag(out, column, 2);
    if (fParagraphKind != pkPlain) {
        out << '\n';
        column = 0;
    }
    if (fCentered)
        out << "</CENTER>";
    return column;
}

int TStorageObjectText::WriteParagraphTag(std::ostream& out, int& column, int part)
{
    const char* name = ParagraphTagName(fParagraphKind);
    if (name == nullptr)
        return column;
    if (part == 2 && fParagraphKind == pkP && TAppData::Get(sidUseEndP) == 0)
        return column;
    out << '<';
    column += 1;
    if (part == 2) {
        out << '/';
        column += 1;
    }
    out << name;
    column += int(std::strlen(name));
    if (part == 1 && fExtraAttributes != nullptr && !fExtraAttributes->empty()) {
        // Attribute text kept as the reader met it: written as it stands.
        out << ' ' << *fExtraAttributes;
        column += int(fExtraAttributes->size()) + 1;
    }
    out << '>';
    column += 1;
    return column;
}

int TStorageObjectText::WritePlainText(std::ostream& out, int& column)
{
    const int fileLine = TAppData::Get(sidFileLine);
    const int last = GetLength() - 1;
    for (int i = 0; i < last; ++i) {
        const char c = fText[i];
        TStorageObject* object = fCharData[i].fObject;
        if (column >= fileLine && c == ' ') {
            // Preformatted text wraps here too.
            out << '\n';
            column = 0;
        } else if (object != nullptr && object->GetKind() == ekEOL) {
            out << '\n';
            column = 0;
        } else if (object != nullptr && object->GetKind() != ekAnchor) {
            // Images and form inputs leave no trace in the text-only form.
        } else {
            out << c;
            column += 1;
        }
    }
    out << '\n';
    column = 0;
    return 0;
}
