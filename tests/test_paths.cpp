/*
 * Checks how paths are split, joined and given new extensions, where the settings folder lies, and
 * what is reported about files, folders and the current directory. The first test works on plain
 * strings, the second changes an environment variable and puts it back, and the third uses the
 * running test program itself as a file known to exist.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Paths, Parts)
{
    struct Row {
        const char* path;
        const char* folder;
        const char* name;
        const char* base;
        const char* extension;
    };
    // In each row folder plus name gives the path again, and base plus extension gives the name.
    // The last dot splits, so "x.tar.gz" becomes "x.tar" and ".gz", but a dot that starts the name
    // does not.
    const Row rows[] = {
        {"/a/b/c.htm", "/a/b/", "c.htm", "c", ".htm"},
        {"c.htm", "", "c.htm", "c", ".htm"},
        {"/c", "/", "c", "c", ""},
        {"/a.b/c", "/a.b/", "c", "c", ""}, // a dot in a folder is no extension
        {"/a/.profile", "/a/", ".profile", ".profile", ""},
        {"/a/x.tar.gz", "/a/", "x.tar.gz", "x.tar", ".gz"},
        {"/a/b/", "/a/b/", "", "", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FolderOf(row.path), row.folder) << row.path;
        EXPECT_EQ(FileNameOf(row.path), row.name) << row.path;
        EXPECT_EQ(BaseNameOf(row.path), row.base) << row.path;
        EXPECT_EQ(ExtensionOf(row.path), row.extension) << row.path;
    }
    EXPECT_EQ(ReplaceExtension("/a/index.htm", ".psw"), "/a/index.psw");
    // The extension may come without its dot; the result is the same.
    EXPECT_EQ(ReplaceExtension("/a/index", "psw"), "/a/index.psw");
    EXPECT_EQ(ReplaceExtension("/a.d/index", ".ini"), "/a.d/index.ini");
    EXPECT_EQ(ReplaceExtension("/a/index.htm", ""), "/a/index");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    // A second part that is absolute replaces the first.
    EXPECT_EQ(JoinPath("/a", "/b"), "/b");
}

TEST(Paths, ConfigFolderFollowsXdg)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(ConfigFolder(), "/x/conf/quillfen/");
    setenv("XDG_CONFIG_HOME", "relative", 1); // ignored, as the base directory rules say
    if (const char* home = std::getenv("HOME"); home && home[0] == '/' && home[1]) {
        EXPECT_EQ(ConfigFolder(), std::string(home) + "/.config/quillfen/");
    }
    if (saved)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(Paths, ProgramAndFiles)
{
    const std::string program = ProgramPath();
    EXPECT_EQ(FileNameOf(program), "test_paths");
    EXPECT_TRUE(IsRegularFile(program));
    EXPECT_TRUE(IsDirectory(FolderOf(program)));
    EXPECT_FALSE(IsRegularFile(FolderOf(program)));
    EXPECT_TRUE(FileExists(FolderOf(program)));
    EXPECT_FALSE(FileExists(program + ".none"));
    EXPECT_FALSE(FileExists(""));
    const std::string current = GetCurrentDir();
    // A failed change must leave the current directory as it was.
    EXPECT_FALSE(SetCurrentDir(program + ".none"));
    EXPECT_EQ(GetCurrentDir(), current);
}
