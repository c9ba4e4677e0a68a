// Find, replace and the spelling word walk of a text element. The view drives
// them through the page root, whose containers hand them to their children in
// order; here they run over the element's own characters.

#include "text/TStorageObjectText.h"

#include "platform/FindReplaceFlags.h"
#include "platform/Strings.h"

#include <algorithm>

int SearchHitFlag = 0;
int SpellWordFlag = 0;

namespace
{

// Letters of the spelling walk: ASCII only, so a character above 127 splits a word.
bool IsSpellLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first occurrence of what in text at or after from, in case or not.
std::size_t FindIn(const TTextChars& text, const std::string& what, std::size_t from,
                   bool matchCase)
{
    if (from > text.size())
        return std::string::npos;
    return matchCase ? text.find(what, from) : FindNoCase(text, what, from);
}

bool StartsWith(const TTextChars& text, const std::string& prefix, bool matchCase)
{
    if (matchCase)
        return text.compare(0, prefix.size(), prefix) == 0;
    return StartsWithNoCase(text, 0, prefix);
}

} // namespace

std::string& TStorageObjectText::EndOfWalk()
{
    static std::string endOfWalk;
    return endOfWalk;
}

bool TStorageObjectText::FindNext(const std::string& findText, unsigned flags)
{
    if (findText.empty()) {
        fSearchPos = 0;
        return false;
    }
    // Selecting the element places the caret, which would move the find
    // position: the search state is kept across it.
    if ((flags & FR_SPELLWALK) == 0) {
        const int selStart = fSelStart;
        const int selEnd = fSelEnd;
        const int caret = fCaret;
        const int searchPos = fSearchPos;
        Select();
        fSelStart = selStart;
        fSelEnd = selEnd;
        fCaret = caret;
        fSearchPos = searchPos;
    }
    // Case is chosen per search (FR_MATCHCASE); there is no process-wide
    // switch to set and put back.
    const bool matchCase = (flags & FR_MATCHCASE) != 0;
    const int last = GetLength() - 1; // the sentinel

    ClearSelectedBit(0, GetLength());
    // An edit since the last search may have left the position past the end.
    fSearchPos = std::clamp(fSearchPos, 0, last);
    fSelStart = fSelEnd = fCaret = fSearchPos;
    RepaintLines();

    bool found = false;
    if ((flags & FR_WHOLEWORD) == 0) {
        const std::size_t pos = FindIn(fText, findText, std::size_t(fCaret), matchCase);
        if (pos != std::string::npos) {
            fSelStart = int(pos);
            // A search text ending in a blank may match the sentinel; the
            // selection and the caret stay before it.
            fSelEnd = fCaret = std::min(int(pos + findText.size()), last);
            found = true;
        }
    } else if (findText.size() >= 3) {
        // findText is " word ". The element's start stands for the blank
        // before a word that begins it; the sentinel is the blank after a
        // word that ends it.
        const std::string word = findText.substr(1, findText.size() - 2);
        const int wordLength = int(word.size());
        if (fCaret == 0 && wordLength < GetLength() && StartsWith(fText, word, matchCase) &&
            fText[wordLength] == ' ') {
            fSelStart = 0;
            fSelEnd = fCaret = wordLength;
            found = true;
        } else {
            const std::size_t pos = FindIn(fText, findText, std::size_t(fCaret), matchCase);
            if (pos != std::string::npos) {
                fSelStart = int(pos) + 1;
                fSelEnd = fCaret = int(pos + findText.size()) - 1;
                found = true;
            }
        }
    }

    if (!found) {
        fSearchPos = 0;
        return false;
    }
    SearchHitFlag = 1;
    SetSelectedBit(fSelStart, fSelEnd);
    RepaintLines();
    MoveCaretTo(fCaret, 1);
    // The caret placing makes the end of the match the next find position.
    fSearchPos = fCaret;
    return true;
}

bool TStorageObjectText::Replace(const std::string& findText, const std::string& replacement,
                                 unsigned flags)
{
    if (findText.empty())
        return false;
    ClearSelectedBit(0, GetLength());
    if (fSelStart == fSelEnd) {
        fSearchPos = 0;
        // The spelling walk's word is selected in the element that holds it;
        // the others are not searched for it.
        if (flags & FR_SPELLWALK)
            return false;
        return FindNext(findText, flags);
    }

    OrderRange(fSelStart, fSelEnd);
    const int last = GetLength() - 1;
    fSelStart = std::clamp(fSelStart, 0, last);
    fSelEnd = std::clamp(fSelEnd, fSelStart, last);
    TCharData format = Record(fSelStart);
    format.fStyle &= ~std::uint32_t(csSelected);
    format.fObject = nullptr;
    format.fVerbatim = false;
    // The new characters stay in the first replaced character's link only
    // when that link goes on covering characters outside the selection;
    // otherwise the deletion removes it and they take none.
    bool linkStays = false;
    if (format.fLink != nullptr)
        for (int i = 0; i < GetLength() && !linkStays; ++i)
            linkStays = (i < fSelStart || i >= fSelEnd) && Record(i).fLink == format.fLink;
    // A selection that holds the whole link (a word that is a link or a
    // target) hands it on to the new text: the old characters let go of it
    // first, so that their deletion keeps it. With no new text it goes.
    const bool inserts = std::any_of(replacement.begin(), replacement.end(),
                                     [](char c) { return c != 13 && c != 27; });
    if (format.fLink != nullptr && !linkStays && inserts) {
        for (int i = fSelStart; i < fSelEnd; ++i)
            if (Record(i).fLink == format.fLink)
                fCharData.Change(std::size_t(i), [](TCharData& data) { data.fLink = nullptr; });
    } else if (!linkStays) {
        format.fLink = nullptr;
    }

    DeleteSelection();
    int at = fSelStart;
    for (char c : replacement) {
        // A line break or an inline element is a character with an element
        // of its own; typed text never makes one.
        if (c == 13 || c == 27)
            continue;
        InsertChar(at, c, format);
        ++at;
    }
    fSpellPos = fCaret = fSelEnd = at;
    fSearchPos = fCaret;
    SetModified();
    if (flags & FR_SPELLWALK) {
        fSelStart = fSelEnd;
        RepaintLines();
        return true;
    }
    return FindNext(findText, flags);
}

bool TStorageObjectText::ReplaceAll(const std::string& findText, const std::string& replacement,
                                    unsigned flags)
{
    if (findText.empty())
        return false;
    fCaret = fSelEnd = fSelStart = 0;
    // Replace moves the spelling walk past each text it puts in; over a whole
    // element that would skip the words between the replacements. The walk
    // position follows the text it stood in instead.
    int spellPos = fSpellPos;
    // The first call only selects the first match; every later one replaces
    // the current match and selects the next. Each search goes on after the
    // text just inserted and never wraps, so the loop ends.
    for (;;) {
        int from = std::min(fSelStart, fSelEnd);
        int to = std::max(fSelStart, fSelEnd);
        const bool replacing = from != to;
        const int lengthBefore = GetLength();
        from = std::clamp(from, 0, lengthBefore - 1);
        to = std::clamp(to, from, lengthBefore - 1);
        bool more;
        if ((flags & FR_SPELLWALK) == 0) {
            more = Replace(findText, replacement, flags);
        } else {
            // Replace does not search on for the walk: the search is made here.
            if (replacing)
                Replace(findText, replacement, flags);
            else
                fSearchPos = 0;
            more = FindNext(findText, flags);
        }
        if (replacing) {
            const int inserted = GetLength() - lengthBefore + (to - from);
            if (to <= spellPos)
                spellPos += inserted - (to - from);
            else if (from < spellPos)
                spellPos = from + inserted;
        }
        if (!more)
            break;
    }
    fSpellPos = spellPos;
    return true;
}

void TStorageObjectText::SetSpellPos(int)
{
    ClearSelectedBit(0, GetLength());
    RepaintLines();
    fSpellPos = 0;
}

bool TStorageObjectText::NextWord(std::string& buffer)
{
    const int length = GetLength();
    if (fCaret > length - 1)
        return false;
    ClearSelectedBit(fSelStart, fSelEnd);
    if (&buffer == &EndOfWalk()) {
        RepaintLines();
        MoveCaretTo(fCaret, 1);
        return false;
    }

    fSpellPos = std::max(fSpellPos, 0);
    while (fSpellPos < length && !IsSpellLetter(fText[fSpellPos]))
        ++fSpellPos;
    if (fSpellPos < length) {
        fCaret = fSearchPos = fSelStart = fSpellPos;
        // A word longer than the buffer is handed out in pieces: the
        // selection is always exactly the word handed out.
        const int limit = std::min(length, fSelStart + kMaxSpellWord);
        while (fSpellPos < limit && (IsSpellLetter(fText[fSpellPos]) || fText[fSpellPos] == 39))
            ++fSpellPos;
        buffer.assign(fText, std::size_t(fSelStart), std::size_t(fSpellPos - fSelStart));
        fSelEnd = fSpellPos;
        SetSelectedBit(fSelStart, fSelEnd);
        RepaintLines();
        MoveCaretTo(fCaret, 1);
        return true;
    }
    RepaintLines();
    fCaret = fSelEnd = fSelStart = 0;
    return false;
}
