#pragma once
// The clipboard jar as the text element sees it: a copy of a text's
// characters with their formats, and a paste of them (or of plain text) into
// a text. The application's jar implements it.

#include "settings/TCharData.h"
#include "text/TCharDataArray.h"

#include <string>
#include <vector>

class TStorageObjectText;

class TTextJar
{
  public:
    using TCharDataArray = ::TCharDataArray;

    virtual ~TTextJar() = default;
    // Inserts the clipboard's text at position of text and one new record per
    // character into formats (the text element's string and format array),
    // for element's view and with element as parent. False when the clipboard
    // cannot be opened or holds no text (nothing changes then).
    virtual bool Paste(TTextChars& text, TCharDataArray& formats, unsigned position,
                       const TCharData& current, TStorageObjectText* element) = 0;
    // Puts characters start up to end - 1 on the clipboard and keeps their
    // formats. False when the clipboard cannot be opened.
    virtual bool Copy(const TTextChars& text, TCharDataArray& formats, int start, int end) = 0;
};
