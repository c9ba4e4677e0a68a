#include "document/TURL.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

TEST(URL, SetTextSplitsTheLink)
{
    struct Row {
        const char* text;
        const char* base; // folder of the page the link belongs to
        const char* scheme;
        const char* host;
        const char* port;
        const char* path;
        int absolute;
    };
    const Row rows[] = {
        // scheme, host with two dots, port, folder and page, fragment
        {"HTTP://WWW.Example.COM:8080/Docs/Page.htm#Part2", "/site/", "http", "www.example.com",
         "8080", "Docs/Page.htm#Part2", 1},
        // fewer than two dots: no host, all of the rest is the path
        {"http://server/folder", "/site/", "http", "", "", "server/folder", 1},
        {"http://www.x.com/dir/", "/site/", "http", "www.x.com", "", "dir", 1},
        {"ftp://ftp.x.org:21", "/site/", "ftp", "", "", "ftp.x.org:21", 1},
        // mail and news keep the whole rest, in its case
        {"MAILTO:Jane.Doe@Example.com", "/site/", "mailto", "Jane.Doe@Example.com", "", "", 1},
        {"mailto:", "/site/", "mailto", "", "", "", 1},
        {"news:comp.lang.c++", "/site/", "news", "comp.lang.c++", "", "", 1},
        // no host: the "/" is the root of the path
        {"file:///home/Ann/a.htm", "/site/", "file", "", "", "/home/Ann/a.htm", 1},
        // a scheme only at the start of the text
        {"page.htm?next=http://a.b.c/", "/site/", "", "", "", "/site/page.htm?next=http://a.b.c",
         0},
        {"go/mailto:me", "/site/", "", "", "", "/site/go/mailto:me", 0},
        // local paths made full against the page's folder, case kept
        {"Pics\\A.gif", "/site/", "", "", "", "/site/Pics/A.gif", 0},
        {"../up/./b.gif", "/site/sub/", "", "", "", "/site/up/b.gif", 0},
        {"a//b/../c.htm#Sec", "/site/", "", "", "", "/site/a/c.htm#Sec", 0},
        {"pics/", "/site/", "", "", "", "/site/pics", 0},
        {"/elsewhere/x.htm", "/site/", "", "", "", "/elsewhere/x.htm", 0},
        // without a page folder a relative path stays as written
        {"pics/a.gif", "", "", "", "", "pics/a.gif", 0},
        // fragments and drive-letter paths are kept as written
        {"#Top", "/site/", "", "", "", "#Top", 0},
        {"c:\\site\\x.gif", "/site/", "", "", "", "c:/site/x.gif", 0},
        {"d|/x/c.gif", "/site/", "", "", "", "d|/x/c.gif", 0},
        // so is a link to another host by the page's scheme
        {"//cdn.example.com/lib/x.js", "/site/", "", "", "", "//cdn.example.com/lib/x.js", 0},
        {"", "/site/", "", "", "", "", 0},
    };
    for (const Row& row : rows) {
        TURL link;
        EXPECT_EQ(link.SetText(row.text, row.base), 1);
        EXPECT_EQ(*link.GetScheme(), row.scheme) << row.text;
        EXPECT_EQ(*link.GetHost(), row.host) << row.text;
        EXPECT_EQ(*link.GetPort(), row.port) << row.text;
        EXPECT_EQ(*link.GetPath(), row.path) << row.text;
        EXPECT_EQ(link.IsAbsolute(), row.absolute) << row.text;
    }
}

TEST(URL, SetTextReplacesTheWholeLinkButKeepsTheFlag)
{
    TURL link;
    link.SetText("http://www.a.com:80/x.htm", "/site/");
    link.SetText("news:alt.test", "/site/");
    EXPECT_EQ(*link.GetScheme(), "news");
    EXPECT_EQ(*link.GetHost(), "alt.test");
    EXPECT_EQ(*link.GetPort(), "");
    EXPECT_EQ(*link.GetPath(), "");

    // An absolute link (set so by the URL dialog) is never made full.
    TURL typed;
    typed.SetAbsolute(1);
    typed.SetText("pics/a.gif", "/site/");
    EXPECT_EQ(*typed.GetPath(), "pics/a.gif");
}

TEST(URL, RelativeTextAgainstThePageFolder)
{
    struct Row {
        const char* path;
        const char* folder;
        const char* written;
    };
    const Row rows[] = {
        {"/site/pics/a.gif", "/site/", "pics/a.gif"},
        {"/other/b.gif", "/site/", "../other/b.gif"},
        {"/site.gif", "/site/", "../site.gif"},
        {"/Site/Pics/A.GIF", "/site/", "Pics/A.GIF"}, // compared ignoring case, case kept
        {"/sitex/a.htm", "/site/", "../sitex/a.htm"}, // a longer name is another folder
        {"/site/sub2/x.htm", "/site/sub/", "../sub2/x.htm"},
        {"/site/sub/x.htm", "/site/subway/", "../sub/x.htm"},
        {"/x.htm", "/a/b/c/", "../../../x.htm"},
        {"/site", "/site/", "../site"},
        {"/site/a.htm#Sec", "/site/", "a.htm#Sec"},
        {"/site/a.htm", "/site", "a.htm"},            // folder given without its "/"
        {"/site/a.htm", "", "/site/a.htm"},           // no page folder: written full
        {"pics/a.gif", "/site/", "pics/a.gif"},       // never made full
        {"c:/site/x.gif", "/site/", "c:/site/x.gif"}, // drive letters as written
        {"#Top", "/site/", "#Top"},
        {"", "/site/", ""},
    };
    for (const Row& row : rows) {
        TURL link(row.path);
        std::string out = "old";
        EXPECT_EQ(link.GetRelativeText(out, row.folder), 1);
        EXPECT_EQ(out, row.written) << row.path << " against " << row.folder;
    }
}

TEST(URL, LinksReadAsTheyWereGiven)
{
    struct Row {
        const char* text;
        const char* written;
    };
    const Row rows[] = {
        {"HTTP://WWW.Example.COM:8080/Docs/Page.htm#Part2",
         "http://www.example.com:8080/Docs/Page.htm#Part2"},
        {"http://server/folder", "http://server/folder/"}, // a folder gets its "/" back
        {"http://www.x.com/dir/", "http://www.x.com/dir/"},
        {"http://www.x.com/dir#Top", "http://www.x.com/dir#Top"}, // the fragment is not altered
        {"http://www.x.com/cgi/q?Term", "http://www.x.com/cgi/q?Term"},
        {"https://www.x.com/dir", "https://www.x.com/dir"},
        {"mailto:Jane.Doe@Example.com", "mailto:Jane.Doe@Example.com"},
        {"news:comp.lang.c++", "news:comp.lang.c++"},
        {"file:///home/Ann/a.htm", "file:///home/Ann/a.htm"},
        {"Pics\\A.gif", "Pics/A.gif"},
        {"../up/b.gif", "../up/b.gif"},
        {"page.htm?a=1&amp;b=2", "page.htm?a=1&amp;b=2"}, // links are not decoded
        {"#Top", "#Top"},
        {"d|/x/c.gif", "d|/x/c.gif"},
        {"//cdn.example.com/lib/x.js", "//cdn.example.com/lib/x.js"},
        // a percent escape in a host keeps the case of its digits
        {"http://WWW.A%3eB.COM/x.htm", "http://www.a%3eb.com/x.htm"},
        // a host's letters past ASCII are lowered as the charset lowers them
        {"Ftp://WWW.\xC9T\xC9-\x8A.COM/\xC9.htm", "ftp://www.\xE9t\xE9-\x9A.com/\xC9.htm"},
    };
    for (const Row& row : rows) {
        TURL link;
        link.SetText(row.text, "/site/");
        std::string out;
        link.GetRelativeText(out, "/site/");
        EXPECT_EQ(out, row.written) << row.text;
    }
}

TEST(URL, WriteValueLetsTheLinkedPageStepRepointThePath)
{
    struct TRecordingMaker : TLinkedPageMaker {
        std::vector<std::string> seen;
        void MakeLinkedPage(TURL& link, const std::string& folder) override
        {
            seen.push_back(*link.GetPath() + " in " + folder);
            if (*link.GetPath() == "/tpl/news.tpl")
                link.SetPath(folder + "news.htm");
        }
    } maker;
    const std::vector<std::string>& seen = maker.seen;
    TURL::SetLinkedPageMaker(&maker);

    TURL link;
    link.SetText("../tpl/news.tpl#Today", "/site/");
    std::ostringstream out;
    int column = 10;
    EXPECT_EQ(link.WriteValue(out, "/site/", column), 10 + 14);
    EXPECT_EQ(column, 24);
    EXPECT_EQ(out.str(), "news.htm#Today");
    EXPECT_EQ(*link.GetPath(), "/site/news.htm#Today"); // the saved link names the copy
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "/tpl/news.tpl in /site/"); // the step sees the path alone

    TURL::SetLinkedPageMaker(nullptr);
    TURL other;
    other.SetText("/tpl/news.tpl", "/site/");
    std::ostringstream plain;
    int start = 0;
    other.WriteValue(plain, "/site/", start);
    EXPECT_EQ(plain.str(), "../tpl/news.tpl");
}

TEST(URL, WriteValueKeepsTheAttributeWhole)
{
    TURL link;
    link.SetText("http://www.x.com/a\"b>c.htm", "/site/");
    std::ostringstream out;
    int column = 0;
    link.WriteValue(out, "/site/", column);
    EXPECT_EQ(out.str(), "http://www.x.com/a%22b%3Ec.htm");
    EXPECT_EQ(column, 30);
}

TEST(URL, CopiesAreIndependent)
{
    TURL link;
    link.SetText("http://www.a.com:81/x.htm", "/site/");
    TURL copy(link);
    link.SetPath("y.htm");
    EXPECT_EQ(*copy.GetPath(), "x.htm");
    EXPECT_EQ(*copy.GetHost(), "www.a.com");
    EXPECT_EQ(*copy.GetPort(), "81");
    EXPECT_EQ(copy.IsAbsolute(), 1);
}

TEST(URL, NormalizePathByTheTextAlone)
{
    struct Row {
        const char* path;
        const char* normal;
    };
    const Row rows[] = {
        {"/a/./b/../c//d/", "/a/c/d/"},
        {"/../x", "/x"}, // never above the root
        {"/a/..", "/"},
        {"/", "/"},
        {"a/../../b", "../b"}, // a relative path keeps what it cannot take out
        {"./", "."},
        {"", ""},
        // Full paths already normal come back as they are; one empty, "."
        // or ".." folder anywhere, even last, is taken out.
        {"/site/pics/a.gif", "/site/pics/a.gif"},
        {"/a/..b/.c/...", "/a/..b/.c/..."},
        {"/a/b/", "/a/b/"},
        {"/a//", "/a/"},
        {"//a", "/a"},
        {"/a/.", "/a"},
        {"/a/b/..", "/a"},
        {"/a/../", "/"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NormalizePath(row.path), row.normal) << row.path;
}

TEST(URL, LinksAPageWroteFromItsSiteRootStayAsWritten)
{
    // A local file a page names by its full path stays a local link.
    std::string dir = ::testing::TempDir() + "quillfen-url-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    ASSERT_TRUE(MakeFolders(dir + "/pics/"));
    std::ofstream(dir + "/pics/a.gif") << "GIF89a";
    const std::string site = dir + "/site/";
    // The root-relative links below name nothing on this machine.
    ASSERT_FALSE(FileExists("/cgi-bin"));
    ASSERT_FALSE(FileExists("/img"));
    ASSERT_FALSE(FileExists("/club"));

    struct Row {
        std::string text;
        std::string written; // relative to the page's folder
        int absolute;
    };
    const Row rows[] = {
        {"/cgi-bin/join.pl?list=1", "/cgi-bin/join.pl?list=1", 1},
        {"/club/", "/club/", 1}, // its final "/" too
        {"/img/A.gif#Top", "/img/A.gif#Top", 1},
        {"\\img\\b.gif", "/img/b.gif", 1}, // a "\" is a separator
        {dir + "/pics/a.gif", "../pics/a.gif", 0},
        {"../pics/a.gif", "../pics/a.gif", 0},
        {"//cdn.example.com/x.js", "//cdn.example.com/x.js", 0},
        {"http://www.x.com/dir/", "http://www.x.com/dir/", 1},
        {"#Top", "#Top", 0},
    };
    for (const Row& row : rows) {
        TURL link;
        EXPECT_EQ(link.SetPageText(row.text, site), 1);
        EXPECT_EQ(link.IsAbsolute(), row.absolute) << row.text;
        std::ostringstream out;
        int column = 0;
        link.WriteValue(out, site, column);
        EXPECT_EQ(out.str(), row.written) << row.text;
        // Saved into another folder, a root-relative link does not change.
        if (row.absolute) {
            std::string elsewhere;
            link.GetRelativeText(elsewhere, dir + "/other/deeper/");
            EXPECT_EQ(elsewhere, row.written) << row.text;
        }
    }
    std::remove((dir + "/pics/a.gif").c_str());
    ::rmdir((dir + "/pics").c_str());
    ::rmdir(dir.c_str());
}
