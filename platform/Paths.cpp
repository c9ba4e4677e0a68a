/*
 * Handles paths in two ways: as plain text, cut at the last '/' and the last dot, and by asking
 * the system about what a path names. The text functions share two helpers that find where the
 * name and its extension begin, so FolderOf and FileNameOf joined give back the path unchanged.
 * The functions that ask the system report failure as false or an empty string. ConfigFolder only
 * composes a path from the environment or the user's password entry, and creates nothing.
 */
#include "platform/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Position where the last component begins.
std::size_t NameStart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Position of the extension's dot in path, or npos.
std::size_t ExtensionDot(const std::string& path)
{
    const std::size_t start = NameStart(path);
    const std::size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder, and one at its very start marks a hidden file. In
    // "/a.b/c" the dot is at 2 and the name starts at 5, so there is no extension.
    if (dot == std::string::npos || dot <= start)
        return std::string::npos;
    return dot;
}

} // namespace

std::string FolderOf(const std::string& path)
{
    return path.substr(0, NameStart(path));
}

std::string FileNameOf(const std::string& path)
{
    return path.substr(NameStart(path));
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t start = NameStart(path);
    const std::size_t dot = ExtensionDot(path);
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string ExtensionOf(const std::string& path)
{
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    const std::size_t dot = ExtensionDot(path);
    std::string result = dot == std::string::npos ? path : path.substr(0, dot);
    if (!extension.empty()) {
        if (extension[0] != '.')
            result += '.';
        result += extension;
    }
    return result;
}

std::string JoinPath(const std::string& folder, std::string_view name)
{
    // An empty name is not caught here: JoinPath("/a", "") goes on to give "/a/", which turns a
    // path into its folder form.
    if (folder.empty() || (!name.empty() && name[0] == '/'))
        return std::string(name);
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined = folder;
    if (joined.back() != '/')
        joined += '/';
    joined.append(name);
    return joined;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

namespace
{

// Whether a full path has no empty, "." or ".." folder between its first and
// last "/": such a path is its own normal form. Nearly every link a page holds
// is one, and taking it apart and joining it again costs a string for each of
// its folders.
bool IsNormalFullPath(const std::string& path)
{
    // Relative paths take the long way, as their ".." may have to stay. A single '/' at the end
    // passes, since the loop stops once start reaches the size: "/a/" is normal, "/a//" is not.
    if (!IsAbsolutePath(path))
        return false;
    const std::size_t size = path.size();
    std::size_t start = 1;
    while (start < size) {
        std::size_t end = start;
        while (end < size && path[end] != '/')
            ++end;
        const std::size_t length = end - start;
        // An empty folder before the path's end is a "//".
        if (length == 0)
            return false;
        // Only the exact names "." and ".." count; ".profile" and "..." are ordinary names.
        if (path[start] == '.' && (length == 1 || (length == 2 && path[start + 1] == '.')))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::string NormalizePath(const std::string& path)
{
    if (IsNormalFullPath(path))
        return path;
    const bool absolute = IsAbsolutePath(path);
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(pos, slash - pos);
        if (part == "..") {
            // A ".." removes the name before it, but never another ".." that was kept. "a/../../b"
            // drops "a", keeps the second ".." and gives "../b"; in "/../b" there is nothing to
            // remove, so the ".." is dropped and "/b" remains.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += '/';
        result += parts[i];
    }
    const bool trailing = !path.empty() && path.back() == '/';
    // Without the check on parts, "/../" would come out as "//".
    if (trailing && !parts.empty())
        result += '/';
    // A relative path that cancels out, such as "a/..", must still name the current folder,
    // because an empty string would name nothing. An empty path stays empty.
    if (result.empty() && !path.empty())
        result = ".";
    return result;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSymbolicLink(const std::string& path)
{
    struct stat st;
    // lstat looks at the link itself, so a link whose target is gone still answers true here,
    // while FileExists answers false for it.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::string path = folder;
    // Stops at one character so that "/" survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (IsDirectory(path))
        return true;
    // Create each missing component from the top down.
    std::size_t pos = 1;
    // For "/a/b" this makes "/a", then "/a/b"; starting the search at 1 skips the root. EEXIST is
    // no failure, as the parents usually exist and another process may create one in the meantime.
    // It is also what a plain file in the way gives, so the closing IsDirectory decides the
    // answer.
    while (true) {
        const std::size_t slash = path.find('/', pos);
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    return IsDirectory(path);
}

std::string GetCurrentDir()
{
    std::vector<char> buffer(PATH_MAX + 1);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return std::string();
    return std::string(buffer.data());
}

bool SetCurrentDir(const std::string& folder)
{
    return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

std::string ProgramPath()
{
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink writes no terminating zero, so the string is built from the count it returns.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return std::string();
    return std::string(buffer.data(), std::size_t(n));
}

std::string ConfigFolder()
{
    // The XDG base-directory rules ignore a relative XDG_CONFIG_HOME.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return JoinPath(xdg, "quillfen/");
    // HOME counts only when absolute; otherwise the password entry of the real user is asked, and
    // "/" is the last resort, giving "/.config/quillfen/".
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/')
        home = env;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        home = user->pw_dir;
    if (home.empty())
        home = "/";
    return JoinPath(JoinPath(home, ".config"), "quillfen/");
}
