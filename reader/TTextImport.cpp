#include "reader/TTextImport.h"

#include "document/TSOLayout.h"
#include "document/TStorageObjectEOL.h"
#include "platform/Strings.h"
#include "reader/Parse.h"
#include "settings/TAppData.h"
#include "settings/TCharData.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"

#include <deque>
#include <istream>

namespace
{

constexpr int kEndOfInput = -1;

// The next byte of source as 0 to 255, or kEndOfInput: a byte 255 is a
// character like any other.
int NextChar(std::istream& source)
{
    std::streambuf* buffer = source.rdbuf();
    if (!buffer)
        return kEndOfInput;
    const auto c = buffer->sbumpc();
    if (std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof()))
        return kEndOfInput;
    return int(std::istream::traits_type::to_char_type(c)) & 0xFF;
}

bool IsWhiteSpace(int c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// An ESC stands for an inline element in the text model and a NUL ends C
// strings: neither can be a character of text, so both come in as blanks.
bool CannotBeText(int c)
{
    return c == 27 || c == 0;
}

} // namespace

TTextImport::TTextImport(std::istream& source, TSOLayout* target, TViewServices* view)
    : fSource(source), fTarget(target), fView(view)
{
    TAppData::GetString(sidParagraphBreak, fBreak);
}

void TTextImport::StartParagraph()
{
    fCurrent = new TStorageObjectText(fTarget, fView, pkP);
    fTarget->GetChildren().push_back(fCurrent);
}

void TTextImport::Insert(int c, bool lineBreaks)
{
    if (c == '\n' && lineBreaks) {
        // The break belongs to its character from here on.
        auto* lineBreak = new TStorageObjectEOL(fCurrent, fView);
        fCurrent->AppendChar('\r', TCharData(lineBreak));
        return;
    }
    fCurrent->AppendChar(IsWhiteSpace(c) || CannotBeText(c) ? ' ' : char(c), TCharData());
}

void TTextImport::ImportText()
{
    if (!fTarget)
        return;
    StartParagraph();
    int count = 0;

    // The window holds the next N characters of the input (the end mark
    // included once the input is used up); N is the length of the break. An
    // empty break is never met, so only the length limit cuts paragraphs.
    const std::size_t width = fBreak.empty() ? 1 : fBreak.size();
    std::deque<int> window;
    auto fill = [&] {
        window.clear();
        for (std::size_t i = 0; i < width; ++i)
            window.push_back(NextChar(fSource));
    };
    auto holdsBreak = [&] {
        if (fBreak.empty())
            return false;
        for (std::size_t i = 0; i < width; ++i)
            if (window[i] == kEndOfInput || ToLower1252(char(window[i])) != ToLower1252(fBreak[i]))
                return false;
        return true;
    };

    fill();
    for (;;) {
        if (holdsBreak()) {
            // The break is dropped: the window is refilled past it, and what
            // comes in is not taken for a break before its first character.
            StartParagraph();
            fill();
            count = 0;
        } else if (count >= kParagraphLimit) {
            StartParagraph();
            count = 0;
        }
        const int c = window.front();
        if (c == kEndOfInput)
            return;
        Insert(c, true);
        window.pop_front();
        const int next = NextChar(fSource);
        window.push_back(next);
        ++count;
        if (next == kEndOfInput)
            break;
    }
    // What is left before the end of the input is too short to be a break;
    // its white space, line feeds included, becomes blanks.
    for (int c : window) {
        if (c == kEndOfInput)
            break;
        Insert(c, false);
    }
}

void Parse::ImportText()
{
    // Straight from the stream: nothing has been put back before an import.
    TTextImport(fSource, fTarget, fView).ImportText();
}
