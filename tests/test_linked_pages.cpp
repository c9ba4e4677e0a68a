// Saving a page carries the pages and templates it links to into its folder:
// the files generated and their bytes, the links re-pointed, the links left
// alone, cycles, and names already taken in the folder.
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TFileDialog.h"
#include "platform/TTextStream.h"
#include "reader/Parse.h"
#include "settings/TAppData.h"
#include "shell/kvadViewWidget.h"
#include "view/TLinkedPage.h"
#include "view/kvadWindowView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

const char kHead[] = "<HTML>\r\n\r\n<HEAD>\r\n\r\n<TITLE>\r\n";
const char kGenerator[] = "\r\n</TITLE>\r\n\r\n<META NAME = \"GENERATOR\" CONTENT = \"Quillfen "
                          "from Tolvane\">\r\n</HEAD>\r\n\r\n<BODY>\r\n\r\n";
const char kTail[] = "\r\n</BODY>\r\n\r\n</HTML>\r\n";

// The bytes of a generated page with a title and a body.
std::string PageBytes(const std::string& title, const std::string& body)
{
    return kHead + title + kGenerator + body + kTail;
}

class LinkedPagesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::LoadFile("/nonexistent/quillfen-linked-test.ini");
        char pattern[] = "/tmp/quillfen-linked-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fDir = std::string(pattern) + "/";
        fs::create_directories(fDir + "src");
        fs::create_directories(fDir + "tpl");
        fs::create_directories(fDir + "out");
        fOut = fDir + "out/";
        TLinkedPage::Install();
    }
    void TearDown() override
    {
        TURL::SetLinkedPageMaker(nullptr);
        std::error_code ignored;
        fs::remove_all(fDir, ignored);
        TAppData::ResetForTesting();
    }

    void WriteBytes(const std::string& name, const std::string& bytes)
    {
        std::ofstream(fDir + name, std::ios::binary) << bytes;
    }
    std::string ReadBytes(const std::string& name)
    {
        std::string text;
        std::ifstream in(fDir + name, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return text;
    }
    bool Exists(const std::string& name)
    {
        std::error_code ignored;
        return fs::symlink_status(fDir + name, ignored).type() != fs::file_type::not_found;
    }
    std::vector<std::string> OutNames()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fOut))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The page html, as read from the folder src/, written for the folder
    // out/ (what saving it there writes; the file itself is not written).
    std::string Save(const std::string& html)
    {
        TStorageObjectMain root(nullptr, nullptr);
        std::istringstream in(html);
        Parse reader(in, &root, nullptr, 0);
        reader.SetPageFolder(fDir + "src/");
        reader.ParseContent();
        std::ostringstream out;
        int column = 0;
        root.WriteHtml(out, fOut, column);
        return out.str();
    }
    // The body of what Save writes.
    std::string SavedBody(const std::string& html)
    {
        const std::string page = Save(html);
        const std::size_t start = page.find("\n\n", page.find("<BODY")) + 2;
        return page.substr(start, page.find("\n</BODY>") - start);
    }

    std::string fDir;
    std::string fOut;
};

TEST_F(LinkedPagesTest, TemplateAndPageAreCarriedIntoTheFolder)
{
    // The template links to a picture beside it and back to the other page;
    // the other page links to a page that is already in the folder.
    WriteBytes("tpl/news.tpl", "<HTML><HEAD><TITLE>News</TITLE></HEAD><BODY>\r\n"
                               "<P>Read <A HREF=\"../src/other.htm#top\">Other</A> "
                               "<A HREF=\"pics/a.gif\">pic</A></BODY></HTML>\r\n");
    WriteBytes("src/other.htm", "<TITLE>Other</TITLE><P><A HREF=\"Home.HTML\">home</A>");
    WriteBytes("out/Home.HTML", "mine");
    const std::string current = GetCurrentDir();

    EXPECT_EQ(SavedBody("<P><A HREF=\"../tpl/news.tpl\">news</A> <A HREF=\"other.htm\">o</A>"),
              "<P><A HREF = \"news.htm\">news</A> <A HREF = \"other.htm\">o</A>\n</P>\n");

    EXPECT_EQ(OutNames(), (std::vector<std::string>{"Home.HTML", "news.htm", "other.htm"}));
    EXPECT_EQ(ReadBytes("out/news.htm"),
              PageBytes("News", "<P>Read <A HREF = \"other.htm#top\">Other</A> <A HREF = "
                                "\"../tpl/pics/a.gif\">pic</A>\r\n</P>\r\n"));
    EXPECT_EQ(ReadBytes("out/other.htm"),
              PageBytes("Other", "<P><A HREF = \"Home.HTML\">home</A>\r\n</P>\r\n"));
    // Generation never changes the current directory.
    EXPECT_EQ(GetCurrentDir(), current);
    // The user's page of that name is linked to, not replaced.
    EXPECT_EQ(ReadBytes("out/Home.HTML"), "mine");
    // The sources are as they were.
    EXPECT_EQ(ReadBytes("src/other.htm"), "<TITLE>Other</TITLE><P><A HREF=\"Home.HTML\">home</A>");

    // A second save generates nothing: the pages there are linked to as they are.
    WriteBytes("out/news.htm", "edited");
    EXPECT_EQ(SavedBody("<A HREF=\"../tpl/news.tpl\">news</A>"), "<A HREF = \"news.htm\">news</A>");
    EXPECT_EQ(ReadBytes("out/news.htm"), "edited");
}

TEST_F(LinkedPagesTest, TemplateTakesTheHtmlExtensionByTheSetting)
{
    TAppData::Set(sidUseHTMLExtension, 1);
    WriteBytes("tpl/News.TPL", "<P>x");
    EXPECT_EQ(SavedBody("<A HREF=\"../tpl/News.TPL\">n</A>"), "<A HREF = \"News.html\">n</A>");
    EXPECT_EQ(ReadBytes("out/News.html"), PageBytes("Untitled", "<P>x\r\n</P>\r\n"));
}

TEST_F(LinkedPagesTest, OtherLinksAreWrittenAsTheyAre)
{
    WriteBytes("src/notes.txt", "<P>x");
    WriteBytes("src/a.gif", "GIF89a");
    WriteBytes("src/q.htm", "<P>x");
    fs::create_directories(fDir + "src/folder.htm");
    struct Row {
        const char* link;
        const char* written;
    };
    const Row rows[] = {
        {"http://www.example.com/page.htm", "http://www.example.com/page.htm"},
        {"http://www.example.com:8080/page.htm", "http://www.example.com:8080/page.htm"},
        {"file:///tmp/page.htm", "file:///tmp/page.htm"},
        {"notes.txt", "../src/notes.txt"},      // another extension
        {"a.gif", "../src/a.gif"},              // another extension
        {"missing.htm", "../src/missing.htm"},  // nothing to read
        {"folder.htm", "../src/folder.htm"},    // no file
        {"q.htm?x=1", "../src/q.htm?x=1"},      // a query: no page of its own
        {"c:/old/page.htm", "c:/old/page.htm"}, // a drive of another system
        {"#part", "#part"},                     // this page
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(SavedBody(std::string("<A HREF=\"") + row.link + "\">x</A>"),
                  std::string("<A HREF = \"") + row.written + "\">x</A>");
    }
    EXPECT_TRUE(OutNames().empty());
}

TEST_F(LinkedPagesTest, CyclesAreGeneratedOnce)
{
    // Two pages linking to each other, one linking to itself, all read once.
    WriteBytes("src/a.htm", "<A HREF=\"b.htm\">b</A><A HREF=\"a.htm#me\">me</A>");
    WriteBytes("src/b.htm", "<A HREF=\"a.htm\">a</A><A HREF=\"b.htm\">me</A>");
    EXPECT_EQ(SavedBody("<A HREF=\"a.htm\">a</A><A HREF=\"b.htm\">b</A>"),
              "<A HREF = \"a.htm\">a</A><A HREF = \"b.htm\">b</A>");
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"a.htm", "b.htm"}));
    EXPECT_EQ(ReadBytes("out/a.htm"),
              PageBytes("Untitled", "<A HREF = \"b.htm\">b</A><A HREF = \"a.htm#me\">me</A>"));
    EXPECT_EQ(ReadBytes("out/b.htm"),
              PageBytes("Untitled", "<A HREF = \"a.htm\">a</A><A HREF = \"b.htm\">me</A>"));
}

TEST_F(LinkedPagesTest, LongChainsStopAtTheDepthBound)
{
    // p0 links p1, p1 links p2, ...: the pages beyond the bound are not
    // generated, and the deepest generated page keeps its link to the source.
    const int count = TLinkedPage::kMaxDepth + 5;
    for (int i = 0; i < count; ++i)
        WriteBytes("src/p" + std::to_string(i) + ".htm",
                   "<A HREF=\"p" + std::to_string(i + 1) + ".htm\">n</A>");
    EXPECT_EQ(SavedBody("<A HREF=\"p0.htm\">n</A>"), "<A HREF = \"p0.htm\">n</A>");
    EXPECT_EQ(OutNames().size(), std::size_t(TLinkedPage::kMaxDepth));
    const std::string last = "out/p" + std::to_string(TLinkedPage::kMaxDepth - 1) + ".htm";
    EXPECT_EQ(ReadBytes(last),
              PageBytes("Untitled", "<A HREF = \"../src/p" +
                                        std::to_string(TLinkedPage::kMaxDepth) + ".htm\">n</A>"));
}

TEST_F(LinkedPagesTest, TakenNamesAreNeverWrittenThrough)
{
    WriteBytes("src/dangling.htm", "<P>x");
    WriteBytes("src/linked.htm", "<P>x");
    WriteBytes("src/dir.htm", "<P>x");
    WriteBytes("victim.htm", "keep");
    // A dangling link and a link to a file outside the folder take the names.
    ASSERT_EQ(::symlink((fDir + "gone.htm").c_str(), (fOut + "dangling.htm").c_str()), 0);
    ASSERT_EQ(::symlink((fDir + "victim.htm").c_str(), (fOut + "linked.htm").c_str()), 0);
    fs::create_directories(fOut + "dir.htm");

    EXPECT_EQ(SavedBody("<A HREF=\"dangling.htm\">d</A><A HREF=\"linked.htm\">l</A>"
                        "<A HREF=\"dir.htm\">f</A>"),
              "<A HREF = \"../src/dangling.htm\">d</A><A HREF = \"linked.htm\">l</A>"
              "<A HREF = \"../src/dir.htm\">f</A>");
    EXPECT_FALSE(Exists("gone.htm"));
    EXPECT_EQ(ReadBytes("victim.htm"), "keep");
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"dangling.htm", "dir.htm", "linked.htm"}));
}

TEST_F(LinkedPagesTest, GenerateNeverWritesThroughATakenName)
{
    WriteBytes("src/a.htm", "<P>x");
    WriteBytes("out/file.htm", "keep");
    ASSERT_EQ(::symlink((fDir + "gone.htm").c_str(), (fOut + "dangling.htm").c_str()), 0);
    fs::create_directories(fOut + "dir.htm");
    // Each name is taken in its own way; what takes it stays as it was.
    for (const char* name : {"file.htm", "dangling.htm", "dir.htm"})
        EXPECT_FALSE(TLinkedPage::Generate(fDir + "src/a.htm", fOut + name, fOut)) << name;
    EXPECT_EQ(ReadBytes("out/file.htm"), "keep");
    EXPECT_FALSE(Exists("gone.htm"));
    EXPECT_TRUE(fs::is_empty(fOut + "dir.htm"));
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"dangling.htm", "dir.htm", "file.htm"}));
    // A free name is written.
    EXPECT_TRUE(TLinkedPage::Generate(fDir + "src/a.htm", fOut + "a.htm", fOut));
    EXPECT_EQ(ReadBytes("out/a.htm"), PageBytes("Untitled", "<P>x\r\n</P>\r\n"));
}

TEST_F(LinkedPagesTest, TargetThatCannotBeCreatedLeavesTheLink)
{
    // A "folder" that is a file: no page can be created in it, not even by
    // the superuser.
    WriteBytes("src/a.htm", "<P>x");
    WriteBytes("plain", "file");
    fOut = fDir + "plain/";
    EXPECT_EQ(SavedBody("<A HREF=\"a.htm\">a</A>"), "<A HREF = \"../src/a.htm\">a</A>");
    EXPECT_EQ(ReadBytes("plain"), "file");
}

TEST_F(LinkedPagesTest, TargetOfTable)
{
    struct Row {
        const char* path;
        int htmlExtension;
        const char* target; // under fOut; "" when not handled
    };
    const Row rows[] = {
        {"/t/news.tpl", 0, "news.htm"}, {"/t/news.TPL", 1, "news.html"},
        {"/t/Page.HTM", 0, "Page.HTM"}, {"/t/page.html", 1, "page.html"},
        {"/t/page.shtml", 0, ""},       {"/t/.htm", 0, ""},
        {"relative.htm", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        TAppData::Set(sidUseHTMLExtension, row.htmlExtension);
        TURL link;
        link.SetPath(row.path);
        const std::string expected = *row.target ? fOut + row.target : std::string();
        EXPECT_EQ(TLinkedPage::TargetOf(link, fOut), expected);
    }
    TURL remote;
    remote.SetPath("/t/page.htm");
    *remote.GetPort() = "80";
    EXPECT_EQ(TLinkedPage::TargetOf(remote, fOut), "");
    TURL local;
    local.SetPath("/t/page.htm");
    EXPECT_EQ(TLinkedPage::TargetOf(local, "relative/"), "");
}

TEST_F(LinkedPagesTest, SaveAsCarriesTheLinkedPagesAndKeepsThePageAsEdited)
{
    // The page links to itself and to a page that links back: the copy of
    // the page made on the way is replaced by the page as it is in the view.
    WriteBytes("src/a.htm",
               "<TITLE>Old</TITLE><P><A HREF=\"b.htm\">b</A> <A HREF=\"a.htm#top\">me</A>");
    WriteBytes("src/b.htm", "<A HREF=\"a.htm\">back</A>");
    std::vector<std::string> boxes;
    const TMessageBoxHandler oldBoxes =
        SetMessageBoxHandler([&boxes](const std::string& text, const std::string&, unsigned type) {
            boxes.push_back(text);
            return DefaultMessageBoxAnswer(type);
        });
    const std::string choice = fOut + "a.htm";
    const TFileDialogHandler oldDialogs =
        SetFileDialogHandler([&choice](TFileDialogKind, TOpenSaveData& data) {
            data.fileName = choice;
            return true;
        });
    {
        auto owned = std::make_unique<kvadWindowView>();
        owned->SetDocPath(fDir + "src/a.htm");
        kvadViewWidget widget(std::move(owned));
        widget.resize(400, 300);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        kvadWindowView* view = widget.View();
        *view->GetRoot()->GetTitle() = "Edited";
        view->CmFileSaveAs();
        EXPECT_EQ(view->GetDocPath(), choice);
    }
    SetMessageBoxHandler(oldBoxes);
    SetFileDialogHandler(oldDialogs);

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"a.htm", "b.htm"}));
    EXPECT_EQ(ReadBytes("out/a.htm"),
              PageBytes("Edited",
                        "<P><A HREF = \"b.htm\">b</A> <A HREF = \"a.htm#top\">me</A>\r\n</P>\r\n"));
    EXPECT_EQ(ReadBytes("out/b.htm"), PageBytes("Untitled", "<A HREF = \"a.htm\">back</A>"));
    EXPECT_EQ(ReadBytes("src/b.htm"), "<A HREF=\"a.htm\">back</A>");
}

} // namespace
