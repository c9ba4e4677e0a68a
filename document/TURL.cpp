#include "document/TURL.h"

#include "platform/Paths.h"
#include "platform/Strings.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>

namespace
{

TLinkedPageMaker* gLinkedPageMaker = nullptr;

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A scheme name: a letter, then letters, digits, "+", "-" or ".". One letter
// alone is a drive of an old page ("c://"), not a scheme.
bool IsSchemeName(const std::string& text, std::size_t length)
{
    if (length < 2 || !IsAsciiLetter(text[0]))
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        const char c = text[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// "c:/...", "c|/..." or "c:" alone: a drive-letter path of a page made on
// another system. Such links are kept as written: there is no drive to resolve
// them against.
bool IsDrivePath(const std::string& path)
{
    return path.size() >= 2 && IsAsciiLetter(path[0]) && (path[1] == ':' || path[1] == '|') &&
           (path.size() == 2 || path[2] == '/');
}

// "//host/path": a link to another host by the page's own scheme, which a
// browser never takes for a local path. It is kept as written.
bool IsNetworkPath(const std::string& path)
{
    return path.size() >= 2 && path[0] == '/' && path[1] == '/';
}

bool TakesWholeRest(const std::string& scheme)
{
    const std::string_view name(scheme);
    return name == "mailto" || name == "news";
}

// The lower case of c as ToLower1252 gives it, without a call for the
// letters and marks a host or scheme is written in.
char LowerOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    return static_cast<unsigned char>(c) < 0x80 ? c : ToLower1252(c);
}

// The full form of a local path against baseFolder, or the path as it was
// when none can be made. Only the part before a query or fragment is a file
// path; the rest rides along unchanged.
std::string FullPath(const std::string& path, const std::string& baseFolder)
{
    // A page reads thousands of links: the file part is found and joined to
    // the folder in one string, without copies of its pieces.
    std::size_t end = 0;
    while (end < path.size() && path[end] != '?' && path[end] != '#')
        ++end;
    if (end == 0)
        return path; // "?x" belongs to the page, not to its folder
    const std::string_view file(path.data(), end);
    if (path[0] != '/' && !IsAbsolutePath(baseFolder))
        return path;
    std::string full = NormalizePath(JoinPath(baseFolder, file));
    full.append(path, end, std::string::npos);
    if (full.size() >= PATH_MAX)
        return path;
    return full;
}

} // namespace

TURL::TURL() : fAbsolute(0) {}

TURL::TURL(const char* text) : fPath(text ? text : ""), fAbsolute(0) {}

TURL::~TURL() = default;

TLinkedPageMaker* TURL::SetLinkedPageMaker(TLinkedPageMaker* maker)
{
    return std::exchange(gLinkedPageMaker, maker);
}

bool TURL::SplitScheme(std::string& text)
{
    const std::size_t separator = text.find("://");
    if (separator != std::string::npos && IsSchemeName(text, separator)) {
        fScheme = text.substr(0, separator);
        text.erase(0, separator + 3);
    } else if (StartsWithNoCase(text, "mailto:")) {
        fScheme = text.substr(0, 6);
        text.erase(0, 7);
    } else if (StartsWithNoCase(text, "news:")) {
        fScheme = text.substr(0, 4);
        text.erase(0, 5);
    } else {
        return false;
    }
    return true;
}

bool TURL::SplitHost(std::string& text)
{
    // Without two dots the text names no host the way pages write them
    // ("http://server/x"), and all of it stays in the path.
    if (text.find('/') == std::string::npos)
        return false;
    if (std::count(text.begin(), text.end(), '.') < 2)
        return false;
    std::size_t end = 0;
    while (end < text.size() && text[end] != '/' && text[end] != ':')
        ++end;
    fHost.assign(text, 0, end);
    // The two digits of a percent escape keep their case: the writer makes
    // "%3E" of a ">" and must read it back the same.
    for (std::size_t i = 0; i < fHost.size(); ++i) {
        if (fHost[i] == '%')
            i += 2;
        else
            fHost[i] = LowerOf(fHost[i]);
    }
    text.erase(0, end);
    return true;
}

bool TURL::SplitPort(std::string& text)
{
    if (text.empty() || text[0] != ':')
        return false;
    const std::size_t slash = text.find('/', 1);
    if (slash == std::string::npos)
        return false;
    fPort = text.substr(1, slash - 1);
    text.erase(0, slash + 1);
    return true;
}

int TURL::SetText(const std::string& linkText, const std::string& baseFolder)
{
    fScheme.clear();
    fHost.clear();
    fPort.clear();
    fPath.clear();

    std::string text = linkText;
    for (char& c : text)
        if (c == '\\')
            c = '/';

    SplitScheme(text);
    if (!fScheme.empty()) {
        fAbsolute = 1;
        for (char& c : fScheme)
            c = LowerOf(c);
    }
    if (TakesWholeRest(fScheme)) {
        fHost = text;
        return 1;
    }
    if (!fScheme.empty() && SplitHost(text))
        SplitPort(text);
    // The "/" between host and path is written back by GetRelativeText; with
    // no host ("file:///home/x") the "/" is the root of the path and stays.
    if (!fHost.empty() && !text.empty() && text[0] == '/')
        text.erase(0, 1);
    // Every trailing "/" goes, not only the last: one left would go at the
    // next reading, and the link would change at every save.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    fPath = std::move(text);

    if (!fAbsolute && !fPath.empty() && fPath[0] != '#' && !IsDrivePath(fPath) &&
        !IsNetworkPath(fPath))
        fPath = FullPath(fPath, baseFolder);
    return 1;
}

int TURL::SetPageText(const std::string& linkText, const std::string& baseFolder)
{
    SetText(linkText, baseFolder);
    // Only a link that starts with a separator can name a site's root; the
    // others need no copy of their text.
    if (fAbsolute || linkText.empty() || (linkText[0] != '/' && linkText[0] != '\\'))
        return 1;
    std::string text = linkText;
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (fAbsolute || text.empty() || text[0] != '/' || IsNetworkPath(text))
        return 1;
    const std::string file = text.substr(0, text.find_first_of("?#"));
    if (!FileExists(file)) {
        fPath = text;
        fAbsolute = 1;
    }
    return 1;
}

int TURL::GetRelativeText(std::string& out, const std::string& folder) const
{
    out.clear();
    if (!fScheme.empty()) {
        out += fScheme;
        out += TakesWholeRest(fScheme) ? ":" : "://";
    }
    if (!fHost.empty()) {
        out += fHost;
        if (TakesWholeRest(fScheme))
            return 1;
        if (!fPort.empty()) {
            out += ':';
            out += fPort;
        }
        out += '/';
    }

    if (fPath.empty() || fPath[0] == '#') {
        out += fPath;
        return 1;
    }

    // The path is written as it stands unless it is made relative to the
    // page's folder; a link is written at every save, so the path is copied
    // only then.
    const std::size_t pathStart = out.size();
    if (!fAbsolute && IsAbsolutePath(fPath) && !IsNetworkPath(fPath) && IsAbsolutePath(folder)) {
        std::string pageFolder = folder;
        if (pageFolder.back() != '/')
            pageFolder += '/';
        std::string p = fPath;
        if (StartsWithNoCase(p, pageFolder)) {
            p.erase(0, pageFolder.size());
        } else {
            // Up to the last folder both paths share, then one "../" for each
            // folder of the page's that the link does not share.
            const std::size_t shorter = std::min(p.size(), pageFolder.size());
            std::size_t differ = 0;
            while (differ < shorter && ToLower1252(p[differ]) == ToLower1252(pageFolder[differ]))
                ++differ;
            const std::size_t shared = p.rfind('/', differ == 0 ? 0 : differ - 1);
            std::string folderRest = pageFolder.substr(shared + 1);
            p.erase(0, shared + 1);
            std::string up;
            for (char c : folderRest)
                if (c == '/')
                    up += "../";
            p = up + p;
        }
        out += p;
    } else {
        out += fPath;
    }

    // An http link to a folder written without its final "/" gets it back;
    // a dot, a query or a fragment says that the path names no folder.
    if (fScheme == "http" && std::none_of(out.begin() + std::ptrdiff_t(pathStart), out.end(),
                                          [](char c) { return c == '.' || c == '?' || c == '#'; }))
        out += "/";
    return 1;
}

int TURL::WriteValue(std::ostream& out, const std::string& pageFolder, int& column)
{
    if (gLinkedPageMaker != nullptr) {
        // The page linked to is made for the path without its fragment.
        std::string fragment;
        const std::size_t hash = fPath.rfind('#');
        if (hash != std::string::npos) {
            fragment = fPath.substr(hash);
            fPath.erase(hash);
        }
        MakeLinkedPage(pageFolder);
        fPath += fragment;
    }

    // Links are written as they were read (a page's "&amp;" stays "&amp;"), so
    // no entity escaping applies; only what would break the attribute is
    // percent-encoded. A page writes thousands of links: the text is made in
    // one buffer kept from one to the next.
    static thread_local std::string text;
    GetRelativeText(text, pageFolder);
    std::size_t written = 0;
    std::size_t from = 0;
    std::streambuf* buffer = out.good() ? out.rdbuf() : nullptr;
    auto put = [&](const char* bytes, std::size_t count) {
        written += count;
        if (buffer != nullptr && count != 0 &&
            buffer->sputn(bytes, std::streamsize(count)) != std::streamsize(count)) {
            out.setstate(std::ios::badbit);
            buffer = nullptr;
        }
    };
    // The string's bytes and size in locals: the puts between would make
    // the compiler read both again for every byte.
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    for (std::size_t at = 0; at < size; ++at)
        if (bytes[at] == '"' || bytes[at] == '>') {
            put(bytes + from, at - from);
            put(bytes[at] == '"' ? "%22" : "%3E", 3);
            from = at + 1;
        }
    put(text.data() + from, text.size() - from);
    column += int(written);
    return column;
}

void TURL::MakeLinkedPage(const std::string& pageFolder)
{
    if (gLinkedPageMaker != nullptr)
        gLinkedPageMaker->MakeLinkedPage(*this, pageFolder);
}

bool TURL::SetPath(const std::string& path)
{
    fPath = path;
    return !fPath.empty();
}

bool TURL::SetMailtoAddress(const std::string& address)
{
    fHost = address;
    return !fHost.empty();
}

bool TURL::SetNewsGroup(const std::string& group)
{
    fHost = group;
    return !fHost.empty();
}

int TURL::SetAbsolute(int absolute)
{
    fAbsolute = absolute;
    return fAbsolute;
}
