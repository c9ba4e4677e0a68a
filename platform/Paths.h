#pragma once
// POSIX path helpers. Paths keep their case; a folder is written with a
// trailing '/'. Nothing here resolves a relative path against the current
// directory unless it says so.

#include <string>
#include <string_view>

// The folder part of path with its trailing '/' ("" when path has no '/').
// "/a/b/c.htm" -> "/a/b/", "c.htm" -> "", "/c" -> "/".
std::string FolderOf(const std::string& path);

// The last component with its extension: "/a/b/c.htm" -> "c.htm".
std::string FileNameOf(const std::string& path);

// The last component without its extension: "/a/b/c.htm" -> "c".
std::string BaseNameOf(const std::string& path);

// The extension of the last component with its dot (".htm"), or "" when it has
// none. A leading dot alone (".profile") is not an extension.
std::string ExtensionOf(const std::string& path);

// path with its extension replaced by extension (given with or without the
// dot; "" removes it): ReplaceExtension("/a/index.htm", ".psw") -> "/a/index.psw".
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// folder + name with exactly one '/' between them; an empty folder gives name,
// an absolute name is returned as it is.
std::string JoinPath(const std::string& folder, std::string_view name);

bool IsAbsolutePath(const std::string& path);

// path with repeated '/' and its "." and ".." components taken out, by the text
// alone (no file is looked at, no symbolic link followed). ".." never climbs
// above the root of an absolute path; a relative path keeps the ".." it cannot
// take out. A trailing '/' stays. "/a/./b/../c//d/" -> "/a/c/d/".
std::string NormalizePath(const std::string& path);

// Anything exists at path (symbolic links followed).
bool FileExists(const std::string& path);
// A regular file exists at path (symbolic links followed).
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
// path itself is a symbolic link.
bool IsSymbolicLink(const std::string& path);

// Creates the folder and every missing parent (mode 0700 for new ones); true
// when the folder exists afterwards.
bool MakeFolders(const std::string& folder);

// The process's current directory, without a trailing '/'; "" when unknown.
std::string GetCurrentDir();
// Makes folder current; false (and nothing changed) when it cannot.
bool SetCurrentDir(const std::string& folder);

// The absolute path of the running program (from /proc/self/exe); "" when unknown.
std::string ProgramPath();

// The per-user configuration folder of the program with a trailing '/':
// $XDG_CONFIG_HOME/quillfen/ when that variable holds an absolute path,
// else $HOME/.config/quillfen/. Not created here.
std::string ConfigFolder();
