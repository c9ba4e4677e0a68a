#pragma once
// Which encoding a page file is in, judged as a browser would before reading
// it: a UTF-8 byte-order mark; else the first charset a META tag declares
// (UTF-8, a name of code page 1252 or Latin-1, or another charset, whose
// bytes are kept unconverted); else, when nothing is declared, UTF-8 for
// bytes that are valid UTF-8 and hold a byte above 127, and code page 1252
// for all others.

#include "platform/CodePage1252.h"

#include <cstddef>
#include <string>
#include <string_view>

// The charset a META tag of the page declares ("<META CHARSET=...>" or the
// "charset=" of a CONTENT value), as written; empty when none does. Tags
// inside comments do not count.
[[nodiscard]] std::string DeclaredCharset(std::string_view page);

// The encoding of the page's bytes; byteOrderMark tells whether they start
// with the UTF-8 byte-order mark (EF BB BF), which is then no text.
[[nodiscard]] TTextEncoding DetectPageEncoding(std::string_view page, bool& byteOrderMark);

// DetectPageEncoding for a page handed over in pieces as it is written,
// without holding it: Finish answers what DetectPageEncoding answers for
// all the pieces put together. Only the bytes of a tag or comment not yet
// ended are kept, and none once a charset was found.
class TPageEncodingScan
{
  public:
    void Add(const char* bytes, std::size_t count);
    [[nodiscard]] TTextEncoding Finish(bool& byteOrderMark) const;

  private:
    // Where the charset scan is: looking for the next comment or tag that
    // may be META; at a "<" that opens one; inside a comment; inside such
    // a tag; inside a tag that another tag's "<" stands in; done.
    enum class TStep { Seek, Opening, Comment, Tag, OtherTag, Found };
    std::size_t ScanCharset(std::string_view text);
    void AddUtf8(const char* bytes, std::size_t count);

    std::string fStart;    // the page's first three bytes, for the byte-order mark
    std::string fTail;     // the bytes from the first the charset scan has not passed
    std::size_t fFrom = 0; // in fTail: where the search for the current step's end goes on
    TStep fStep = TStep::Seek;
    // While seeking: whether the last "<" passed has no ">" after it.
    bool fInTag = false;
    std::string fCharset;
    bool fHighByte = false;
    bool fValidUtf8 = true; // so far, fCarry aside
    std::string fCarry;     // a UTF-8 sequence whose last bytes are still to come
};

// A UTF-8 page's bytes as the code page 1252 text the model holds. A
// character the code page lacks, and each byte of a malformed sequence (as
// U+FFFD, which a browser shows for it), stays in its place in a form that
// is that character where it stands: a decimal character reference in the
// page's text and attribute values, a JavaScript escape ("\u03B1") inside a
// script and a CSS escape ("\3B1 ") inside a style sheet, where references
// are not read. A script of another language keeps references.
[[nodiscard]] std::string DecodeUtf8Page(std::string_view page);
