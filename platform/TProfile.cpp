/*
 * Keeps an ini file as a list of raw text lines and scans them again for every lookup, so there is
 * no parsed copy to keep in step with the text. A read goes through FindSection, FindKey and
 * SplitEntry before quotes are stripped; a write checks the names, changes or inserts a line and
 * sets fModified, and Flush puts the lines on disk. Line indexes hold only until the next insert
 * or erase. TProfile forwards to a shared TProfileFile or, given a path alone, builds a temporary
 * one for each call.
 */
#include "platform/TProfile.h"

#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TTextStream.h"

#include <climits>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The section name of a header line ("[ name ]"), or false for another line.
bool HeaderName(const std::string& line, std::string& name)
{
    const std::string text = Trim(line);
    if (text.empty() || text[0] != '[')
        return false;
    const std::size_t close = text.find(']');
    // A header without its ']' still counts and takes the rest of the line as its name. Text after
    // the first ']' is ignored, so "[ a ] x" gives "a".
    name = Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// Key and raw value of an entry line; false for blank lines and comments.
bool SplitEntry(const std::string& line, std::string& key, std::string& value)
{
    const std::string text = Trim(line);
    if (text.empty() || text[0] == ';')
        return false;
    const std::size_t equals = text.find('=');
    // A line without '=' is a key with an empty value: HasKey finds it, while GetInt answers the
    // default. Otherwise the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
    if (equals == std::string::npos) {
        key = text;
        value.clear();
    } else {
        key = Trim(text.substr(0, equals));
        value = Trim(text.substr(equals + 1));
    }
    return true;
}

std::string StripQuotes(const std::string& value)
{
    // The length check keeps a lone quote character from counting as both ends of a pair.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

std::string Cut(const std::string& text, std::size_t bufferSize)
{
    // One place of the buffer belongs to the terminating zero: "abcdef" with a bufferSize of 4
    // comes back as "abc".
    if (bufferSize == 0 || text.size() < bufferSize)
        return text;
    return text.substr(0, bufferSize - 1);
}

// The value as an entry holds it so that it reads back as it is: blanks at
// either end would be taken as the blanks around the value, and a value in
// a pair of quotes would lose them, so such a value is put in quotes itself.
std::string EntryValue(const std::string& value)
{
    const bool blankEnds = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    // StripQuotes takes off only the outer pair, so the value 'x' stored as "'x'" reads back with
    // its own quotes.
    if (blankEnds || StripQuotes(value) != value)
        return "\"" + value + "\"";
    return value;
}

bool HasLineBreak(const std::string& text)
{
    return text.find('\n') != std::string::npos || text.find('\r') != std::string::npos;
}

} // namespace

TProfileFile::TProfileFile(const std::string& path) : fPath(path)
{
    Reload();
}

void TProfileFile::Reload()
{
    fLines.clear();
    fModified = false;
    std::string text;
    fExists = TTextInStream::ReadFile(fPath, text);
    // A byte-order mark that an editor put in front is no part of the first line.
    std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        fLines.push_back(text.substr(pos, end - pos));
        // Stepping past the line end means a final '\n' adds no empty line: "a\n" and "a\nb" give
        // one and two lines.
        pos = end + 1;
    }
}

int TProfileFile::FindSection(const std::string& section) const
{
    const std::string wanted = Trim(section);
    std::string name;
    for (std::size_t i = 0; i < fLines.size(); ++i)
        if (HeaderName(fLines[i], name) && EqualsNoCase(name, wanted))
            return int(i);
    return -1;
}

int TProfileFile::FindKey(int header, const std::string& key) const
{
    const std::string wanted = Trim(key);
    std::string name, value;
    for (std::size_t i = std::size_t(header) + 1; i < fLines.size(); ++i) {
        // The header test must come before SplitEntry, which would take "[next]" for a key; it
        // also keeps the search from running into the following section.
        if (HeaderName(fLines[i], name))
            break;
        if (SplitEntry(fLines[i], name, value) && EqualsNoCase(name, wanted))
            return int(i);
    }
    return -1;
}

// Comments count as content here, but trailing blank lines do not, so the gap before the next
// header stays below the new key. With "[A]", "x=1", "", "[B]" and header 0 the answer is 2.
int TProfileFile::SectionInsertPoint(int header) const
{
    int point = header + 1;
    std::string name;
    for (std::size_t i = std::size_t(header) + 1; i < fLines.size(); ++i) {
        if (HeaderName(fLines[i], name))
            break;
        if (!Trim(fLines[i]).empty())
            point = int(i) + 1;
    }
    return point;
}

std::string TProfileFile::GetString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize) const
{
    const int header = FindSection(section);
    // A missing section must not reach FindKey: -1 converted to size_t plus 1 wraps to 0, and the
    // scan would pick up keys standing before the first header.
    const int line = header < 0 ? -1 : FindKey(header, key);
    if (line < 0)
        return Cut(defaultValue, bufferSize);
    std::string name, value;
    SplitEntry(fLines[std::size_t(line)], name, value);
    return Cut(StripQuotes(value), bufferSize);
}

int TProfileFile::GetInt(const std::string& section, const std::string& key, int defaultValue) const
{
    const int header = FindSection(section);
    const int line = header < 0 ? -1 : FindKey(header, key);
    if (line < 0)
        return defaultValue;
    std::string name, value;
    SplitEntry(fLines[std::size_t(line)], name, value);
    return ParseInt(StripQuotes(value), defaultValue);
}

bool TProfileFile::HasKey(const std::string& section, const std::string& key) const
{
    const int header = FindSection(section);
    return header >= 0 && FindKey(header, key) >= 0;
}

int TProfileFile::ParseInt(const std::string& text, int defaultValue)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i == text.size())
        return defaultValue;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // Too many digits saturate instead of wrapping round.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 on each digit keeps the long long from overflowing and leaves
        // room for INT_MIN: "-99999999999" gives -2147483648, while the same digits without the
        // sign are cut to 2147483647 below.
        if (value > 1LL + INT_MAX)
            value = 1LL + INT_MAX;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return int(value);
}

bool TProfileFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value)
{
    const std::string sectionName = Trim(section);
    const std::string keyName = Trim(key);
    // A key starting with '[' or ';' would be read back as a header or a comment, and a line break
    // would split the entry into several lines at the next load.
    if (sectionName.empty() || keyName.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || sectionName.find(']') != std::string::npos ||
        keyName.find('=') != std::string::npos || keyName[0] == '[' || keyName[0] == ';')
        return false;
    const std::string entry = keyName + "=" + EntryValue(value);
    int header = FindSection(sectionName);
    if (header < 0) {
        fLines.push_back("[" + sectionName + "]");
        fLines.push_back(entry);
        fModified = true;
        return true;
    }
    const int line = FindKey(header, keyName);
    if (line >= 0) {
        // The whole line is compared, so "a = 1" is rewritten as "a=1" and marks the file modified
        // even though the value is the same.
        if (fLines[std::size_t(line)] != entry) {
            fLines[std::size_t(line)] = entry;
            fModified = true;
        }
        return true;
    }
    fLines.insert(fLines.begin() + SectionInsertPoint(header), entry);
    fModified = true;
    return true;
}

bool TProfileFile::WriteInt(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

void TProfileFile::DeleteKey(const std::string& section, const std::string& key)
{
    const int header = FindSection(section);
    const int line = header < 0 ? -1 : FindKey(header, key);
    if (line < 0)
        return;
    // Only the first match goes; a repeated key further down in the section then becomes the one
    // that reads find.
    fLines.erase(fLines.begin() + line);
    fModified = true;
}

bool TProfileFile::Flush()
{
    if (!fModified && fExists)
        return true;
    std::string text;
    for (const std::string& line : fLines) {
        text += line;
        text += '\n';
    }
    // On failure fModified stays as it was, so changes still pending are tried again by the next
    // Flush.
    if (!TTextOutStream::WriteFile(fPath, text))
        return false;
    fModified = false;
    fExists = true;
    return true;
}

// fFile stays null in the path-only constructor below, and that is how each method tells the two
// modes apart.
TProfile::TProfile(const std::string& section, TProfileFile& file) : fSection(section), fFile(&file)
{
}

TProfile::TProfile(const std::string& section, const std::string& path)
    : fSection(section), fPath(path)
{
}

std::string TProfile::GetString(const std::string& key, const std::string& defaultValue,
                                std::size_t bufferSize) const
{
    if (fFile)
        return fFile->GetString(fSection, key, defaultValue, bufferSize);
    return TProfileFile(fPath).GetString(fSection, key, defaultValue, bufferSize);
}

int TProfile::GetInt(const std::string& key, int defaultValue) const
{
    if (fFile)
        return fFile->GetInt(fSection, key, defaultValue);
    return TProfileFile(fPath).GetInt(fSection, key, defaultValue);
}

bool TProfile::WriteString(const std::string& key, const std::string& value)
{
    if (fFile)
        return fFile->WriteString(fSection, key, value);
    TProfileFile file(fPath);
    // A rejected value stops before Flush, so the file on disk is not touched.
    return file.WriteString(fSection, key, value) && file.Flush();
}

bool TProfile::WriteInt(const std::string& key, int value)
{
    return WriteString(key, std::to_string(value));
}

bool TProfile::DeleteKey(const std::string& key)
{
    if (fFile) {
        fFile->DeleteKey(fSection, key);
        return true;
    }
    TProfileFile file(fPath);
    file.DeleteKey(fSection, key);
    // Deleting a key that is not there counts as success and skips Flush, which would otherwise
    // create a missing file.
    return !file.IsModified() || file.Flush();
}
