// The document layer: the three templates and their order, matching a file
// to a template by its name, documents made with their views, and what
// happens when a page's window really closes.
#include "platform/TTextStream.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"
#include "view/TDocManager.h"
#include "view/TDocTemplate.h"
#include "view/TFileDocument.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

// Pointer identity matters here: GetDocTemplate hands out references, and the manager built from
// these pointers must answer MatchTemplate with the same addresses. The order follows the index,
// which decides which template is tried first.
std::vector<const TDocTemplate*> ProgramTemplates()
{
    std::vector<const TDocTemplate*> templates;
    for (int i = 0; i < kvadApp::kDocTemplateCount; ++i)
        templates.push_back(&kvadApp::GetDocTemplate(i));
    return templates;
}

// Takes every view it is offered, as the application's page windows do.
class TTakingClient : public TDocManagerClient
{
  public:
    // Moving out of the reference empties the caller's pointer, which is how the caller can tell
    // the view was taken. Both vectors grow together, so fViews[i] is the view of fDocuments[i];
    // the views are owned here, the documents are not.
    void AttachView(TFileDocument& document, std::unique_ptr<kvadWindowView>& view) override
    {
        fDocuments.push_back(&document);
        fViews.push_back(std::move(view));
    }
    std::vector<TFileDocument*> fDocuments;
    std::vector<std::unique_ptr<kvadWindowView>> fViews;
};

// Google Test builds a fresh fixture for each test, so fManager starts without documents. The
// recent files live in TAppData's static state instead, hence the reset on both sides of a test.
class DocManager : public ::testing::Test
{
  protected:
    void SetUp() override { TAppData::ResetForTesting(); }
    void TearDown() override { TAppData::ResetForTesting(); }
    TDocManager fManager{true, ProgramTemplates()};
};

} // namespace

TEST(DocTemplates, ThreeTemplatesInTheirOrder)
{
    // The first description speaks of *.html while its filter is *.htm. Matching goes by the
    // filter, so index.html finds no template.
    struct Row {
        const char* description;
        const char* filter;
        const char* defaultExt;
    } rows[] = {
        {"HTML files (*.html)", "*.htm", "HTML"},
        {"Template files (*.tpl)", "*.tpl", "TPL"},
        {"Text files (*.txt)", "*.txt", "TXT"},
    };
    // The loop below runs to a fixed 3 and indexes both the rows and the templates, so a different
    // count has to stop the test here.
    ASSERT_EQ(kvadApp::kDocTemplateCount, 3);
    for (int i = 0; i < 3; ++i) {
        const TDocTemplate& t = kvadApp::GetDocTemplate(i);
        EXPECT_EQ(t.GetDescription(), rows[i].description) << i;
        EXPECT_EQ(t.GetFileFilter(), rows[i].filter) << i;
        EXPECT_EQ(t.GetDefaultExt(), rows[i].defaultExt) << i;
        EXPECT_EQ(t.GetDirectory(), "") << i;
        EXPECT_EQ(t.GetFlags(), unsigned(dtAutoDelete | dtUpdateDir)) << i;
    }
}

// The filter is held against the last path component alone: "/pages.htm/readme" is judged as
// "readme". The whole name has to fit, so "a.htm.bak" fails because nothing in "*.htm" can take
// ".bak".
TEST_F(DocManager, MatchTemplatePicksTheFirstWhoseFilterTakesTheName)
{
    struct Row {
        const char* path;
        int templateIndex; // -1: none
    } rows[] = {
        {"/pages/index.htm", 0},   {"/pages/INDEX.HTM", 0}, // case is ignored
        {"/pages/index.html", -1},                          // "*.htm" does not take ".html"
        {"/pages/form.tpl", 1},    {"/pages/notes.txt", 2},
        {"/pages/notes.TXT", 2},   {"/pages.htm/readme", -1}, // only the file's own name counts
        {"/pages/htm", -1},        {"/pages/a.htm.bak", -1},
    };
    for (const Row& row : rows) {
        const TDocTemplate* expected =
            row.templateIndex < 0 ? nullptr : &kvadApp::GetDocTemplate(row.templateIndex);
        EXPECT_EQ(fManager.MatchTemplate(row.path), expected) << row.path;
    }
}

// A star takes any run of characters, the empty one included, so ".htm" fits "*.htm". A question
// mark takes exactly one: for "a.tpl" against "a?.tpl" it uses up the dot, and "tpl" is left to
// face ".tpl".
TEST(Wildcards, StarAndQuestionMark)
{
    struct Row {
        const char* name;
        const char* pattern;
        bool match;
    } rows[] = {
        {"a.htm", "*.htm", true},
        {"a.htmx", "*.htm", false},
        {".htm", "*.htm", true},
        {"ab.tpl", "a?.tpl", true},
        {"a.tpl", "a?.tpl", false},
        {"x", "*", true},
        {"", "*", true},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MatchesWildcard(row.name, row.pattern), row.match)
            << row.name << " " << row.pattern;
}

TEST_F(DocManager, AnOpenFileMatchesNoTemplate)
{
    // Opened as Index.htm and asked for as index.htm: the comparison of open paths ignores case. A
    // null from MatchTemplate can therefore mean either that no filter fits or that the file is
    // already open.
    fManager.CreateDoc(kvadApp::GetDocTemplate(0), "/pages/Index.htm", 0);
    EXPECT_EQ(fManager.MatchTemplate("/pages/index.htm"), nullptr);
    EXPECT_EQ(fManager.MatchTemplate("/pages/other.htm"), &kvadApp::GetDocTemplate(0));
    // Untitled pages are never the same file as anything.
    fManager.CreateDoc(kvadApp::GetDocTemplate(0), "", dtNewDoc);
    EXPECT_EQ(fManager.FindDocument(""), nullptr);
}

// With dtNewDoc the path passed to CreateDoc is dropped, so the document starts with an empty path
// and the title "Untitled".
TEST_F(DocManager, ANewDocumentHasNoPathAndItsViewGoesToTheClient)
{
    TTakingClient client;
    fManager.SetClient(&client);
    TFileDocument* document =
        fManager.CreateDoc(kvadApp::GetDocTemplate(0), "/ignored.htm", dtNewDoc);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetDocPath(), "");
    EXPECT_EQ(document->GetTitle(), "Untitled");
    EXPECT_EQ(&document->GetTemplate(), &kvadApp::GetDocTemplate(0));
    ASSERT_EQ(client.fViews.size(), 1u);
    // The client owns the view after AttachView, yet the document still lists it through a plain
    // pointer, and the manager can find the document from the view.
    EXPECT_EQ(document->GetFirstView(), client.fViews[0].get());
    EXPECT_EQ(fManager.DocumentOf(client.fViews[0].get()), document);
}

TEST_F(DocManager, TheViewKeepsThePathWhileItShowsTheDocument)
{
    TTakingClient client;
    fManager.SetClient(&client);
    TFileDocument* document = fManager.CreateDoc(kvadApp::GetDocTemplate(0), "/p/a.htm", 0);
    kvadWindowView* view = client.fViews[0].get();
    EXPECT_EQ(view->GetDocPath(), "/p/a.htm");
    EXPECT_EQ(document->GetTitle(), "a.htm");
    // Save As changes the path in the view; the manager finds the page under it.
    view->SetDocPath("/p/b.htm");
    // Nothing was called on the document or the manager, yet both answer with the new path,
    // because an attached view is the place where the path is kept.
    EXPECT_EQ(document->GetDocPath(), "/p/b.htm");
    EXPECT_EQ(fManager.FindDocument("/p/b.htm"), document);
    EXPECT_EQ(fManager.FindDocument("/p/a.htm"), nullptr);
}

TEST_F(DocManager, AClosedWindowPutsItsPageFirstInTheRecentFilesAndDeletesTheDocument)
{
    TTakingClient client;
    fManager.SetClient(&client);
    TAppData::AddRecentFile("/p/old.htm");
    fManager.CreateDoc(kvadApp::GetDocTemplate(0), "/p/a.htm", dtAutoDelete);
    fManager.CreateDoc(kvadApp::GetDocTemplate(0), "", dtNewDoc | dtAutoDelete);
    ASSERT_EQ(fManager.GetDocuments().size(), 2u);

    // ViewClosed gets a plain pointer while the client still owns the view, so the view outlives
    // the call. The document does not: client.fDocuments[0] must not be used from here on.
    fManager.ViewClosed(client.fViews[0].get());
    ASSERT_NE(TAppData::GetRecentFile(0), nullptr);
    EXPECT_EQ(*TAppData::GetRecentFile(0), "/p/a.htm");
    EXPECT_EQ(*TAppData::GetRecentFile(1), "/p/old.htm");
    EXPECT_EQ(fManager.GetDocuments().size(), 1u);

    // An untitled page leaves the list as it was.
    fManager.ViewClosed(client.fViews[1].get());
    // The list still holds a.htm and old.htm, so index 2 lies past its end and gives null. An
    // empty path added by mistake would have pushed a.htm off index 0.
    EXPECT_EQ(*TAppData::GetRecentFile(0), "/p/a.htm");
    EXPECT_EQ(TAppData::GetRecentFile(2), nullptr);
    EXPECT_TRUE(fManager.GetDocuments().empty());
}

TEST_F(DocManager, ADocumentNotDeletedWithItsLastViewStaysWithItsPath)
{
    // Drops create documents with no further flags, yet the template's own
    // flags delete them with their last view.
    TDocTemplate keeping("Keep (*.htm)", "*.htm", "", "HTML", 0);
    // The fixture's manager will not do, since the program's templates carry dtAutoDelete. The
    // manager stores the address of keeping, so keeping is declared first and destroyed last.
    TDocManager manager(true, {&keeping});
    TTakingClient client;
    manager.SetClient(&client);
    TFileDocument* document = manager.CreateDoc(keeping, "/p/k.htm", 0);
    // The rename is made in the view alone. For the document to answer with it after the view has
    // gone, closing must hand the path over; otherwise it would fall back to /p/k.htm.
    client.fViews[0]->SetDocPath("/p/renamed.htm");
    manager.ViewClosed(client.fViews[0].get());
    ASSERT_EQ(manager.GetDocuments().size(), 1u);
    EXPECT_TRUE(document->GetViews().empty());
    EXPECT_EQ(document->GetDocPath(), "/p/renamed.htm");
}

TEST_F(DocManager, WithoutAClientTheViewStaysWithTheDocument)
{
    TFileDocument* document = fManager.CreateDoc(kvadApp::GetDocTemplate(2), "/p/n.txt", 0);
    ASSERT_NE(document->GetFirstView(), nullptr);
    EXPECT_EQ(document->GetFirstView()->GetDocPath(), "/p/n.txt");
    // CreateDoc was given no flags, so it is the template's dtAutoDelete that removes the document
    // here.
    fManager.ViewClosed(document->GetFirstView());
    EXPECT_TRUE(fManager.GetDocuments().empty());
}

TEST_F(DocManager, StreamsReadAndWriteTheFileInTextMode)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/quillfen-doc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/page.htm";
    // Without a path there is no file to open, so an untitled document gives null for both
    // directions instead of a stream in a failed state.
    TFileDocument* untitled = fManager.CreateDoc(kvadApp::GetDocTemplate(0), "", dtNewDoc);
    EXPECT_EQ(untitled->InStream(), nullptr);
    EXPECT_EQ(untitled->OutStream(), nullptr);

    TFileDocument* document = fManager.CreateDoc(kvadApp::GetDocTemplate(0), path, 0);
    EXPECT_EQ(document->InStream(), nullptr) << "no file yet";
    {
        std::unique_ptr<TTextOutStream> out = document->OutStream();
        ASSERT_NE(out, nullptr);
        // The view positions a fresh stream at its start before writing.
        out->seekp(0);
        ASSERT_TRUE(out->good());
        *out << "<HTML>\n</HTML>\n";
        ASSERT_TRUE(out->Commit());
    }
    {
        // A stream that failed on the way drops what follows and must not
        // report success (the old file stays as it was).
        std::unique_ptr<TTextOutStream> out = document->OutStream();
        *out << "lost";
        // Seeking to 0 on a fresh stream is accepted, but seeking after text has been written puts
        // the stream into a failed state, which Commit then reports as false.
        out->seekp(2);
        *out << "more";
        EXPECT_FALSE(out->Commit());
    }
    // Opened in binary so that the line ends show as they are on disk. The expected bytes prove
    // two things: each "\n" was written as CR LF, and the failed second stream left the committed
    // file alone.
    std::ifstream raw(path, std::ios::binary);
    std::stringstream bytes;
    bytes << raw.rdbuf();
    EXPECT_EQ(bytes.str(), "<HTML>\r\n</HTML>\r\n");
    std::unique_ptr<TTextInStream> in = document->InStream();
    ASSERT_NE(in, nullptr);
    std::string line;
    // std::getline strips just the "\n", so a line without a trailing "\r" shows that InStream
    // turned CR LF back into a single newline.
    std::getline(*in, line);
    EXPECT_EQ(line, "<HTML>");
    (void)std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}
