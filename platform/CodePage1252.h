#pragma once
// Code page 1252 and Unicode. The model holds text as code page 1252 bytes;
// these conversions are used only at the edges (drawing, typed keys, dialogs,
// the clipboard, file names shown).
//
// The five codes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control characters of the same number and back, so that every
// byte survives a round trip through Unicode.

#include <streambuf>
#include <string>
#include <string_view>

// The encodings a page file may be in: code page 1252 (or ISO Latin-1, which
// it contains), UTF-8, or another charset that the program does not decode
// (Shift_JIS, KOI8-R, ISO-8859-2...), whose bytes the model keeps as they
// stand, to be written back as they stand.
enum class TTextEncoding { CodePage1252, Utf8, Unconverted };

// Answered by UnicodeToCodePage1252 for a character the code page lacks.
constexpr int kNoCharacter = -1;

// The Unicode code point of one code page 1252 byte.
char32_t CodePage1252ToUnicode(unsigned char byte);
inline char32_t CodePage1252ToUnicode(char byte)
{
    return CodePage1252ToUnicode(static_cast<unsigned char>(byte));
}

// The byte (0 to 255) that stands for the code point, or kNoCharacter.
int UnicodeToCodePage1252(char32_t codePoint);

// Code page 1252 bytes to UTF-8.
std::string CodePage1252ToUtf8(const std::string& text);

// UTF-8 to code page 1252. Each character the code page lacks, and each byte of
// a malformed UTF-8 sequence, becomes `replacement`; *complete (when given) is
// set to false when that happened, true otherwise.
std::string Utf8ToCodePage1252(const std::string& utf8, bool* complete = nullptr,
                               char replacement = '?');

// The code point of the UTF-8 sequence at text[pos], moving pos past it; for
// a malformed sequence kNoCharacter, and pos moves by one byte.
long NextUtf8CodePoint(std::string_view text, std::size_t& pos);

// Whether text is well-formed UTF-8 (no overlong form, no surrogate, nothing
// above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// A stream buffer that takes code page 1252 bytes and hands their UTF-8 form
// to another buffer (not owned), so that a writer of the model's text can put
// out a UTF-8 file unchanged. A failure of the other buffer is a failure here.
class TUtf8OutBuffer : public std::streambuf
{
  public:
    explicit TUtf8OutBuffer(std::streambuf* target) : fTarget(target) {}

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize count) override;
    int sync() override;

  private:
    std::streambuf* fTarget;
};
