#include "reader/PageEncoding.h"

#include "platform/Strings.h"

namespace
{

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool IsCharsetChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

// The charset named after "charset" in one tag's text, or empty.
std::string CharsetOfTag(const std::string& tag)
{
    std::size_t at = 0;
    while ((at = FindNoCase(tag, "charset", at)) != std::string::npos) {
        std::size_t pos = at + 7;
        at = pos;
        while (pos < tag.size() && IsBlank(tag[pos]))
            ++pos;
        if (pos >= tag.size() || tag[pos] != '=')
            continue;
        ++pos;
        while (pos < tag.size() && (IsBlank(tag[pos]) || tag[pos] == '"' || tag[pos] == '\''))
            ++pos;
        std::size_t end = pos;
        while (end < tag.size() && IsCharsetChar(tag[end]))
            ++end;
        if (end > pos)
            return tag.substr(pos, end - pos);
    }
    return std::string();
}

} // namespace

std::string DeclaredCharset(const std::string& page)
{
    std::size_t pos = 0;
    while ((pos = page.find('<', pos)) != std::string::npos) {
        if (page.compare(pos, 4, "<!--") == 0) {
            const std::size_t end = page.find("-->", pos + 4);
            if (end == std::string::npos)
                return std::string();
            pos = end + 3;
            continue;
        }
        const std::size_t end = page.find('>', pos);
        if (end == std::string::npos)
            return std::string();
        const std::size_t start = pos + 1;
        pos = end + 1;
        if (end - start < 5 || !EqualsNoCase(page.substr(start, 4), "META") ||
            !IsBlank(page[start + 4]))
            continue;
        const std::string charset = CharsetOfTag(page.substr(start, end - start));
        if (!charset.empty())
            return charset;
    }
    return std::string();
}

TTextEncoding DetectPageEncoding(const std::string& page, bool& byteOrderMark)
{
    byteOrderMark = page.compare(0, 3, kByteOrderMark) == 0;
    if (byteOrderMark)
        return TTextEncoding::Utf8;
    const std::string charset = DeclaredCharset(page);
    if (!charset.empty())
        return EqualsNoCase(charset, "utf-8") || EqualsNoCase(charset, "utf8")
                   ? TTextEncoding::Utf8
                   : TTextEncoding::CodePage1252;
    bool high = false;
    for (char c : page)
        high = high || static_cast<unsigned char>(c) > 127;
    return high && IsValidUtf8(page) ? TTextEncoding::Utf8 : TTextEncoding::CodePage1252;
}
