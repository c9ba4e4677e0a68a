// The page root: the exact bytes of the page skeleton with its document type,
// head, colours, BODY attributes, centring and password comment; the layout
// between the margins; painting with the page colour and the tiled picture;
// the colour commands through a scripted colour dialog; the background picture
// loaded, rebuilt, and copied or converted beside the saved page, with the
// failure, remote, non-regular and symbolic-link cases.
#include "dialogs/ColorDialogCall.h"
#include "document/TManipulationObject.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "platform/Group42Image.h"
#include "platform/MessageBox.h"
#include "platform/TTextStream.h"
#include "settings/TAppData.h"
#include "shell/kvadWindowView.h"
#include "support/TElementTestTree.h"
#include "support/TScriptedDialogs.h"
#include "support/TTestDC.h"
#include "support/TestFiles.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// The exact META line expected of a saved page. The writer adds it unless the stored head already
// holds it, so expectations below build on this constant instead of repeating the text.
const char kGenerator[] = "<META NAME = \"GENERATOR\" CONTENT = \"Quillfen from Tolvane\">";

// A GIF of 2 x 1 pixels: the left one transparent, the right one red.
void MakeTransparentGif(const std::string& path)
{
    // ASSERT_NE leaves only this helper, which is why it returns void; the calling test goes on
    // and fails later, at its own check for the bitmap.
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    // Palette entry 0 is black but marked transparent below, so a black left pixel in a test would
    // mean that the transparency was ignored.
    GifColorType colours[2] = {{0, 0, 0}, {255, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // The extension block written below belongs to GIF89a. The version has to be chosen before the
    // screen description, because giflib writes the file header together with it.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 2, 1, 1, 0, map);
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = 0;
    GifByteType ext[4];
    // The graphics control block applies to the image that follows it, so it must come before the
    // image description. EGifGCBToExtension fills ext and returns its length while the arguments
    // are evaluated, so the bytes are there when EGifPutExtension runs.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
    // With a null colour map the image uses the palette of the screen description.
    EGifPutImageDesc(gif, 0, 0, 2, 1, false, nullptr);
    GifPixelType line[2] = {0, 1};
    EGifPutLine(gif, line, 2);
    EGifCloseFile(gif, &error);
    // giflib keeps its own copy of the palette given to EGifPutScreenDesc, so this one is still
    // ours to free after the file is closed.
    GifFreeMapObject(map);
}

// An element that writes a fixed text and lays itself out as a block of a
// set height in its parent's flow; its paints are counted.
class TBlock : public TStorageObject
{
  public:
    // The block makes one manipulation box that names it as owner, so the box exists before Layout
    // first calls Place. The default kind, ekHR, keeps the page root from treating the block as
    // text, which changes the root's bottom edge.
    TBlock(TStorageObject* parent, kvadWindowView* view, int height, std::string text = "",
           TElementKind kind = ekHR)
        : TStorageObject(parent, view), fHeight(height), fText(std::move(text)), fKind(kind)
    {
        TManipulationObject* box = new TManipulationObject(view);
        box->SetOwner(this);
        fManipulationObjects.push_back(box);
    }
    TElementKind GetKind() override { return fKind; }
    // Writes the text without breaking lines and moves the column on by its length, so a test can
    // add up the columns of several children.
    int WriteHtml(std::ostream& out, const std::string&, int& column) override
    {
        out << fText;
        column += int(fText.size());
        return column;
    }
    // Takes its top from the parent's current y and moves that y down by its own height, so the
    // next child starts where this one ends: at y 15 with height 20 it covers 15 to 35 and returns
    // 35. The parent has to be a TSOLayout, as the page root is.
    int Layout(int left, int right) override
    {
        auto* parent = dynamic_cast<TSOLayout*>(fParent);
        const int top = parent->GetCurrentY();
        Place(left, top, fWidth > 0 ? left + fWidth : right, top + fHeight);
        parent->SetCurrentY(top + fHeight);
        if (fExtendTo > 0)
            parent->ExtendRight(fExtendTo);
        return top + fHeight;
    }
    void Paint(TDC& dc, const TRect& clip) override
    {
        // Counted before the base class draws, so the number tells how often the root called this
        // child, whatever came out on the device.
        ++paints;
        TStorageObject::Paint(dc, clip);
    }
    // Sets the element's rectangle and that of its box together, so that the two agree after each
    // layout.
    void Place(int left, int top, int right, int bottom)
    {
        SetRect(left, top, right, bottom);
        SetBoxRect(TRect(left, top, right, bottom));
    }

    // The settings below are public and not constant, because tests change them after the block is
    // added and then lay the page out again.
    int fHeight;
    int fWidth = 0;    // 0: up to the right edge
    int fExtendTo = 0; // a right x the block reaches beyond the edge
    std::string fText;
    TElementKind fKind;
    int paints = 0;
};

// One message box as the fixture's handler saw it. The handler appends them in the order shown, so
// index 0 is the first box since the list was last cleared.
struct TShownBox {
    std::string text;
    std::string caption;
};

// Gives each test a folder of its own, default settings, a recorder in place of message boxes, and
// a view with a 400 x 300 window. Tests that need a root within a view use Root(); those that only
// write a page make a TStorageObjectMain with null parent and view.
class PageRootTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/quillfen-page-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fDir = std::string(pattern) + "/";
        // Every setting at its default.
        TAppData::LoadFile(fDir + "none.ini");
        // The handler notes each box and answers at once with the default for its type, so no test
        // waits for a user. The earlier handler is kept for TearDown to put back.
        fPrevious = SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned type) {
                boxes.push_back({text, caption});
                return DefaultMessageBoxAnswer(type);
            });
        fView = std::make_unique<kvadWindowView>();
        fView->SetWindow(&window);
    }
    void TearDown() override
    {
        // The view goes first, while its window and the recording handler are still there for
        // anything it does on the way out.
        fView.reset();
        SetMessageBoxHandler(fPrevious);
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that can't be removed does
        // not fail the test.
        fs::remove_all(fDir, ignored);
        TAppData::ResetForTesting();
    }

    // fDir ends in a slash, so a name can be appended directly; the same holds for the folder
    // names that tests hand to the page writer.
    std::string Path(const std::string& name) const { return fDir + name; }
    TStorageObjectMain& Root() { return *fView->GetRoot(); }
    // Appends the child to the root's list, so the order of the Add calls is the order on the
    // page. The returned pointer is for the test to look at; no test deletes it.
    template <class T, class... A> T* Add(A&&... args)
    {
        T* child = new T(&Root(), fView.get(), std::forward<A>(args)...);
        Root().GetChildren().push_back(child);
        return child;
    }

    // Writes to a string stream, where the writer's line ends stay "\n"; a TTextOutStream turns
    // them into "\r\n" in the file. The folder is the one the page is saved in, from which the
    // background link is made relative.
    std::string Write(TStorageObjectMain& root, const std::string& folder = "")
    {
        std::ostringstream out;
        int column = 0;
        root.WriteHtml(out, folder, column);
        return out.str();
    }
    // The page up to the end of BODY's tag.
    std::string BodyTag(TStorageObjectMain& root, const std::string& folder)
    {
        // The whole page is written, so this also copies or converts a background picture into the
        // folder; the copy tests rely on that. The tag ends at the first '>' after "<BODY", so
        // attribute values in these tests must not contain one.
        const std::string page = Write(root, folder);
        const std::size_t start = page.find("<BODY");
        return page.substr(start, page.find('>', start) + 1 - start);
    }

    std::string fDir;
    TMessageBoxHandler fPrevious;
    std::vector<TShownBox> boxes;
    // The layout tests take their numbers from this size. The window is declared before fView and
    // therefore outlives it.
    TElementsTestWindow window{TSize(400, 300)};
    // Made once the settings are loaded: the page root takes its colours then.
    std::unique_ptr<kvadWindowView> fView;
};

// --- The page writer ----------------------------------------------------------------

TEST_F(PageRootTest, NewPageWritesTheBareSkeleton)
{
    // The visited-link setting (red) differs from the colour a browser
    // assumes (magenta), so even a new page writes it.
    TStorageObjectMain page(nullptr, nullptr);
    int column = 0;
    std::ostringstream out;
    EXPECT_EQ(page.WriteHtml(out, "", column), 0);
    EXPECT_EQ(out.str(), std::string("<HTML>\n\n<HEAD>\n\n<TITLE>\nUntitled\n</TITLE>\n\n") +
                             kGenerator +
                             "\n</HEAD>\n\n<BODY VLink = \"#FF0000\">\n\n\n</BODY>\n\n</HTML>\n");
    EXPECT_EQ(page.GetKind(), ekMain);
}

// Puts most parts of a page together in one file. The document type moves before <HTML> while the
// rest of the head stays, and the line break inside the title goes. Link blue and visited magenta
// equal their fixed values, so LINK and VLink are missing from the expected tag.
TEST_F(PageRootTest, FullPageBytesInTheFile)
{
    const std::string page = Path("index.htm");
    fView->SetDocPath(page);
    // The companion file has the page's name with the extension psw, found through the view's
    // document path. The answer is split at commas; blanks before a piece go but those after it
    // stay, so " Fido " becomes "Fido ".
    WriteBytes(Path("index.psw"),
               "[Security Data]\r\nQuestion=Your pet?\r\nAnswer=rex, Fido ,spot\r\n");
    TStorageObjectMain& root = Root();
    *root.GetHeadText() = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<META "
                          "NAME=\"Keywords\" CONTENT=\"a\">";
    *root.GetTitle() = "My\r\nPage";
    root.SetBackgroundColor(RGB(192, 192, 192));
    root.SetTextColor(RGB(16, 32, 48));
    root.SetLinkColor(RGB(0, 0, 255));
    root.SetVisitedLinkColor(RGB(255, 0, 255));
    root.SetActiveLinkColor(RGB(0, 255, 0));
    *root.GetExtraAttributes() = "onLoad = \"x()\"";
    root.SetCentered(1);
    auto* anchor = Add<TStorageObjectAnchor>();
    anchor->SetName("top");
    Add<TBlock>(20, "Hello");
    Add<TStorageObjectEOL>();

    // This stream writes "\n" as "\r\n" but leaves a "\r\n" already stored in the head as a single
    // pair. The expected bytes would show a doubled CR otherwise.
    TTextOutStream out(page);
    int column = 0;
    root.WriteHtml(out, fDir, column);
    // The file is read back only after Commit has reported success.
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(ReadBytes(page),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n"
              "<HTML>\r\n\r\n<HEAD>\r\n\r\n<TITLE>\r\nMyPage\r\n</TITLE>\r\n"
              "\r\n<META NAME=\"Keywords\" CONTENT=\"a\">\r\n" +
                  std::string(kGenerator) +
                  "\r\n</HEAD>\r\n\r\n<BODY BGCOLOR = \"#C0C0C0\" TEXT = \"#102030\" ALINK = "
                  "\"#00FF00\" onLoad = \"x()\">\r\n\r\n"
                  "<CENTER><A NAME = \"top\">Hello<BR></CENTER>"
                  "<!-- __d_u_l_k__challenge \"Your pet?\", \"rex\", \"Fido \", \"spot\" -->"
                  "\r\n</BODY>\r\n\r\n</HTML>\r\n");
    // The children's columns run on from 0.
    EXPECT_EQ(column, 15 + 5 + 4);
}

// Checks how the head is taken apart. A document type is moved to the front only when its '>' is
// found, and what stood around it keeps its own line breaks. The generator line is looked for
// without regard to case, and text after the known words does not matter: "quillfen from tolvane
// 2" still counts, so no second line is added.
TEST_F(PageRootTest, HeadAndTitleEdgeCases)
{
    struct Case {
        const char* what;
        const char* title;
        const char* head;
        std::string written; // from the start of the page to "</HEAD>"
    };
    const std::string gen = kGenerator;
    const Case cases[] = {
        {"document type without '>' stays in HEAD", "T", "<!DOCTYPE HTML",
         "<HTML>\n\n<HEAD>\n\n<TITLE>\nT\n</TITLE>\n<!DOCTYPE HTML\n" + gen + "\n</HEAD>"},
        {"document type in any case, then the rest of the head", "T",
         "<!doctype html>\r\n<BASE HREF=\"x\">",
         "<!doctype html>\n<HTML>\n\n<HEAD>\n\n<TITLE>\nT\n</TITLE>\n\r\n<BASE HREF=\"x\">\n" +
             gen + "\n</HEAD>"},
        {"document type after other entries moves to the front", "T", "<META X>\r\n<!DOCTYPE A>",
         "<!DOCTYPE A>\n<HTML>\n\n<HEAD>\n\n<TITLE>\nT\n</TITLE>\n<META X>\r\n\n" + gen +
             "\n</HEAD>"},
        {"generator already there in other case, after its blank line", "T",
         "<meta name = \"generator\" content = \"quillfen from tolvane 2\">",
         "<HTML>\n\n<HEAD>\n\n<TITLE>\nT\n</TITLE>\n\n"
         "<meta name = \"generator\" content = \"quillfen from tolvane 2\">\n</HEAD>"},
        {"generator after other head text", "T",
         "<META X>\r\n<META NAME = \"GENERATOR\" CONTENT = \"Quillfen from Tolvane\">",
         "<HTML>\n\n<HEAD>\n\n<TITLE>\nT\n</TITLE>\n<META X>\r\n" + gen + "\n</HEAD>"},
        {"title on one line, nothing escaped", "a\r\nb\n<c>&", "",
         "<HTML>\n\n<HEAD>\n\n<TITLE>\nab<c>&\n</TITLE>\n\n" + gen + "\n</HEAD>"},
    };
    for (const Case& c : cases) {
        TStorageObjectMain page(nullptr, nullptr);
        *page.GetTitle() = c.title;
        *page.GetHeadText() = c.head;
        const std::string first = Write(page);
        // The 7 is the length of "</HEAD>", so the compared text includes that tag.
        EXPECT_EQ(first.substr(0, first.find("</HEAD>") + 7), c.written) << c.what;
        // Writing leaves the stored head as it was, so every save is the same.
        EXPECT_EQ(*page.GetHeadText(), c.head) << c.what;
        EXPECT_EQ(Write(page), first) << c.what;
    }
}

// Each colour is compared with a fixed value of its own, not with the current setting. Blue links
// and magenta visited links are left out in the first tag because they equal those values.
TEST_F(PageRootTest, ColoursAreLeftOutOnlyAtTheirFixedValues)
{
    // A page made while the settings hold other colours writes them.
    TAppData::SetColor(sidBackgroundColor, RGB(255, 255, 224));
    TAppData::SetColor(sidTextColor, RGB(1, 2, 3));
    TAppData::SetColor(sidLinkColor, RGB(0, 0, 255));
    TAppData::SetColor(sidVLinkColor, RGB(255, 0, 255));
    // A page takes its colours from the settings when it is made, so the SetColor calls have to
    // come before this line.
    TStorageObjectMain page(nullptr, nullptr);
    EXPECT_EQ(BodyTag(page, ""), "<BODY BGCOLOR = \"#FFFFE0\" TEXT = \"#010203\">");

    // White, what a browser shows without BGCOLOR, is left out even while the
    // setting says another colour.
    page.SetBackgroundColor(RGB(255, 255, 255));
    page.SetTextColor(RGB(0, 0, 0));
    // Written as two hex digits a channel: 171, 205, 239 gives #ABCDEF. Black is left out as text
    // colour but written for visited links, whose fixed value is magenta.
    page.SetLinkColor(RGB(171, 205, 239));
    page.SetVisitedLinkColor(RGB(0, 0, 0));
    page.SetActiveLinkColor(RGB(255, 0, 1));
    EXPECT_EQ(BodyTag(page, ""),
              "<BODY LINK = \"#ABCDEF\" VLink = \"#000000\" ALINK = \"#FF0001\">");

    // A user who picks light grey gets it written.
    page.SetBackgroundColor(RGB(192, 192, 192));
    EXPECT_EQ(BodyTag(page, ""), "<BODY BGCOLOR = \"#C0C0C0\" LINK = \"#ABCDEF\" VLink = "
                                 "\"#000000\" ALINK = \"#FF0001\">");
}

// The grey 192, 192, 192 in the settings stands for "no colour chosen": a new page shows white and
// writes no BGCOLOR. Another colour, such as 0, 0, 128, is both shown and written. The same grey
// set on the page itself is written, as the test above checks.
TEST_F(PageRootTest, TheSettingsDefaultBackgroundMakesPagesThatSetNoColour)
{
    struct Case {
        const char* what;
        COLORREF setting;
        COLORREF shown;
        const char* body;
    };
    const Case cases[] = {
        // What every saved settings file holds unless the user changed it.
        {"the settings' own default", RGB(192, 192, 192), RGB(255, 255, 255), "<BODY>"},
        {"white", RGB(255, 255, 255), RGB(255, 255, 255), "<BODY>"},
        {"a colour of the user's", RGB(0, 0, 128), RGB(0, 0, 128), "<BODY BGCOLOR = \"#000080\">"},
    };
    // With the visited-link setting at its fixed value no VLink is written, so the expected tags
    // differ only in BGCOLOR.
    TAppData::SetColor(sidVLinkColor, TStorageObjectMain::kDefaultVisitedLinkColor);
    for (const Case& c : cases) {
        TAppData::SetColor(sidBackgroundColor, c.setting);
        TStorageObjectMain page(nullptr, nullptr);
        EXPECT_EQ(page.GetBackgroundColor(), c.shown) << c.what;
        EXPECT_EQ(BodyTag(page, ""), c.body) << c.what;
        // The setting itself stays as it was, so the file keeps its value.
        COLORREF kept = 0;
        TAppData::GetColor(sidBackgroundColor, kept);
        EXPECT_EQ(kept, c.setting) << c.what;
    }
}

// After TakeColorsFromPage what counts is whether a colour was set, not its value. Magenta for
// visited links is then written, though a new page leaves it out. The call comes before the
// setters, as those mark the colours that belong to the page.
TEST_F(PageRootTest, APageReadWritesTheColoursItSetAndNoOthers)
{
    TStorageObjectMain page(nullptr, nullptr);
    page.TakeColorsFromPage();
    // The settings' colours are for new pages: none is written for a page
    // that set none.
    EXPECT_EQ(BodyTag(page, ""), "<BODY>");
    // A colour the page set stays, even at the browser's own default.
    page.SetBackgroundColor(RGB(192, 192, 192));
    page.SetVisitedLinkColor(RGB(255, 0, 255));
    EXPECT_EQ(BodyTag(page, ""), "<BODY BGCOLOR = \"#C0C0C0\" VLink = \"#FF00FF\">");

    // A colour chosen with its command is the page's too.
    TElementsTestWindow w(TSize(400, 300));
    kvadWindowView v;
    v.SetWindow(&w);
    TStorageObjectMain& root = *v.GetRoot();
    root.TakeColorsFromPage();
    {
        TScriptedDialogs script;
        // Enters black and presses OK. Black is the value at which a new page leaves TEXT out, so
        // its appearance in the tag shows that the command marked the colour as the page's own.
        script.Then([](TDialogControls& d) {
            d.SetControlText(kColorRedEdit, "0");
            d.SetControlText(kColorGreenEdit, "0");
            d.SetControlText(kColorBlueEdit, "0");
            return d.Press(1);
        });
        root.CmTextColor();
    }
    EXPECT_EQ(BodyTag(root, ""), "<BODY TEXT = \"#000000\">");
    v.SetWindow(nullptr);
}

// A double quote, a backslash or two hyphens in a row, in question or answer, refuse the whole
// comment: the result is empty and the flag is set. The first two would disturb the quoted
// strings, and "--" could end the HTML comment early. A comma at the end of the answer yields one
// more, empty piece: "a,b," gives "a", "b", "".
TEST_F(PageRootTest, PasswordComment)
{
    struct Case {
        const char* what;
        const char* file; // null: no companion file
        const char* comment;
        bool refused;
    };
    const Case cases[] = {
        {"no file", nullptr, "", false},
        {"both empty", "[Security Data]\nQuestion=\nAnswer=\n", "", false},
        {"question without answer", "[Security Data]\nQuestion=Who?\n",
         "<!-- __d_u_l_k__challenge \"Who?\",  -->", false},
        {"answer ending in a comma and blanks", "[Security Data]\nQuestion=Q\nAnswer=a,  \n",
         "<!-- __d_u_l_k__challenge \"Q\", \"a\", \"\" -->", false},
        {"answer ending in a comma", "[Security Data]\nQuestion=Q\nAnswer=a,b,\n",
         "<!-- __d_u_l_k__challenge \"Q\", \"a\", \"b\", \"\" -->", false},
        {"answer without question", "[Security Data]\nAnswer=x\n",
         "<!-- __d_u_l_k__challenge \"\", \"x\" -->", false},
        {"single hyphens are fine", "[Security Data]\nQuestion=a-b?\nAnswer=-x-\n",
         "<!-- __d_u_l_k__challenge \"a-b?\", \"-x-\" -->", false},
        {"double quote in the question", "[Security Data]\nQuestion=say \"hi\"\nAnswer=x\n", "",
         true},
        {"backslash in the answer", "[Security Data]\nQuestion=Q\nAnswer=a\\b\n", "", true},
        {"comment end in the question", "[Security Data]\nQuestion=Q --> <b>\nAnswer=x\n", "",
         true},
        {"double hyphen in the answer", "[Security Data]\nQuestion=Q\nAnswer=a--b\n", "", true},
    };
    for (const Case& c : cases) {
        std::remove(Path("p.psw").c_str());
        if (c.file != nullptr)
            WriteBytes(Path("p.psw"), c.file);
        // Starts at the opposite of the expected value, so the test fails if the function leaves
        // the flag untouched.
        bool refused = !c.refused;
        EXPECT_EQ(TStorageObjectMain::PasswordComment(Path("p.html"), refused), c.comment)
            << c.what;
        EXPECT_EQ(refused, c.refused) << c.what;
    }

    // A question comes back with up to 1022 characters, an answer with up to
    // 254: what the page-password dialog stores and shows.
    WriteBytes(Path("p.psw"), "[Security Data]\nQuestion=" + std::string(1100, 'q') +
                                  "\nAnswer=" + std::string(300, 'a') + "\n");
    bool refused = true;
    // The 1100 characters of the question are cut to 1022 and the 300 of the answer to 254; the
    // rest is dropped without a refusal being expected.
    EXPECT_EQ(TStorageObjectMain::PasswordComment(Path("p.html"), refused),
              "<!-- __d_u_l_k__challenge \"" + std::string(1022, 'q') + "\", \"" +
                  std::string(254, 'a') + "\" -->");

    // A companion that is not a regular file is not read (a pipe would block).
    std::remove(Path("p.psw").c_str());
    ASSERT_EQ(::mkfifo(Path("p.psw").c_str(), 0600), 0);
    EXPECT_EQ(TStorageObjectMain::PasswordComment(Path("p.html"), refused), "");
    // A page without a path has no companion file.
    EXPECT_EQ(TStorageObjectMain::PasswordComment("", refused), "");
}

TEST_F(PageRootTest, RefusedPasswordCommentWarnsAndLeavesThePageWithoutIt)
{
    fView->SetDocPath(Path("index.htm"));
    WriteBytes(Path("index.psw"), "[Security Data]\nQuestion=x\" --><script>\nAnswer=y\n");
    const std::string page = Write(Root(), fDir);
    // The page has no other comment, so the missing "<!--" shows that nothing of the password
    // comment was written, not even its start.
    EXPECT_EQ(page.find("<!--"), std::string::npos);
    EXPECT_NE(page.find(">\n\n\n</BODY>"), std::string::npos);
    ASSERT_EQ(boxes.size(), 1u);
    // The warning names the companion file, not the page, since that is where the refused text
    // stands.
    EXPECT_NE(boxes[0].text.find(Path("index.psw")), std::string::npos);
    EXPECT_EQ(boxes[0].caption, "Warning!");
}

// --- Layout and painting ------------------------------------------------------------

TEST_F(PageRootTest, EmptyPageLaysOutItsTailAtTheTop)
{
    // Margins 15 each; client 400 x 300.
    TStorageObjectMain& root = Root();
    // An empty page has height 0, not the height of its margins. The left and right strips start
    // under the top one at 15 and are as high as the window, so they end at 315. The root's
    // rectangle lies 1 outside the side and top margins, 14 to 386, and ends at 300 - 15 = 285.
    EXPECT_EQ(root.Layout(15, 385), 0);
    EXPECT_EQ(root.GetTail()->GetRect(), TRect(0, 0, 400, 300));
    EXPECT_EQ(root.GetMarginStrip(0)->GetRect(), TRect(0, 0, 400, 15));
    EXPECT_EQ(root.GetMarginStrip(1)->GetRect(), TRect(0, 15, 15, 315));
    EXPECT_EQ(root.GetMarginStrip(2)->GetRect(), TRect(385, 15, 400, 315));
    EXPECT_EQ(root.GetRect(), TRect(14, 14, 386, 285));
    EXPECT_EQ(fView->GetDocHeight(), 0);
}

// The first child starts at the top margin: 15 + 20 + 30 = 65. The tail begins there and is one
// window high, to 365. The root's right edge is the widest point plus 1, so 451, and its bottom is
// 300 - 15 + 2 = 287 because the last child is text.
TEST_F(PageRootTest, ChildrenFlowFromTheTopMargin)
{
    TStorageObjectMain& root = Root();
    TBlock* a = Add<TBlock>(20);
    TBlock* b = Add<TBlock>(30, "", ekText);
    b->fExtendTo = 450;
    EXPECT_EQ(root.Layout(15, 385), 65);
    EXPECT_EQ(a->GetRect(), TRect(15, 15, 385, 35));
    EXPECT_EQ(b->GetRect(), TRect(15, 35, 385, 65));
    EXPECT_EQ(root.GetTail()->GetRect(), TRect(0, 65, 400, 365));
    // Content beyond the right edge widens the right strip to it.
    EXPECT_EQ(root.GetMarginStrip(2)->GetRect(), TRect(385, 15, 450, 315));
    // The bottom is the client height less the bottom margin, 2 more after text.
    EXPECT_EQ(root.GetRect(), TRect(14, 14, 451, 287));
    EXPECT_EQ(fView->GetDocHeight(), 65);

    // A page taller than the window ends 2 above its last line.
    b->fHeight = 400;
    b->fKind = ekHR;
    // Now 15 + 20 + 400 = 435, past the window's 300, so the bottom follows the content: 435 - 2 =
    // 433. The root is laid out again from the start; nothing is left of the earlier positions.
    EXPECT_EQ(root.Layout(15, 385), 435);
    EXPECT_EQ(root.GetRect().bottom, 433);
}

// After layout the blocks lie at y 15, 35, 55, 75 and 475. A child beside the clip must be passed
// over without ending the loop, while the loop may end at the first one below it.
TEST_F(PageRootTest, PaintsEveryChildThatMeetsTheClipAndStopsBelowIt)
{
    TStorageObjectMain& root = Root();
    TBlock* wide = Add<TBlock>(20);
    TBlock* narrow = Add<TBlock>(20);
    narrow->fWidth = 30;
    TBlock* after = Add<TBlock>(20);
    TBlock* below = Add<TBlock>(400);
    TBlock* further = Add<TBlock>(20);
    root.Layout(15, 385);

    // The clip lies right of the narrow block: the block after it still paints.
    TTestDC dc(400, 300);
    // The narrow block reaches from x 15 to 45 and misses the clip, which begins at 100. The block
    // at 75 starts below the clip's bottom of 60.
    root.Paint(dc, TRect(100, 0, 400, 60));
    EXPECT_EQ(wide->paints, 1);
    EXPECT_EQ(narrow->paints, 0);
    EXPECT_EQ(after->paints, 1);
    EXPECT_EQ(below->paints, 0);
    EXPECT_EQ(further->paints, 0);

    // The block from 75 to 475 surrounds this clip from top to bottom, so neither of its edges
    // lies inside; it still has to be painted. The counters are not reset, so its 1 comes from
    // this call alone.
    root.Paint(dc, TRect(0, 100, 400, 200));
    EXPECT_EQ(below->paints, 1);
    EXPECT_EQ(further->paints, 0);
}

TEST_F(PageRootTest, PaintsThePageColourAndTheTiledPicture)
{
    TStorageObjectMain& root = Root();
    root.SetBackgroundColor(RGB(10, 20, 30));
    root.Layout(15, 385);
    TTestDC plain(400, 300);
    root.Paint(plain, TRect(0, 0, 400, 300));
    EXPECT_EQ(plain.DevicePixel(5, 5), RGB(10, 20, 30));
    EXPECT_EQ(plain.DevicePixel(200, 150), RGB(10, 20, 30));

    // A 3 x 2 picture, every pixel its own colour, tiled from the page's origin.
    const std::string picture = Path("tile.bmp");
    // Each of the six pixels has its own colour, so a tile shifted by a single pixel gives a wrong
    // value at the points below.
    WriteBytes(picture, MakeBmp(3, 2, [](int x, int y) { return RGB(x * 80, y * 200, 7); }));
    root.GetBackgroundUrl()->SetText(picture, "");
    root.BuildBackground();
    root.SetShowBackground(1);
    ASSERT_NE(root.GetBackgroundBitmap(), nullptr);
    TTestDC tiled(400, 300);
    root.Paint(tiled, TRect(0, 0, 400, 300));
    // The points lie in the top strip, the left strip and the page between the margins, so the
    // tiling must run on across them and not start anew in each. For (200, 151), 200 % 3 = 2 and
    // 151 % 2 = 1 give RGB(160, 200, 7).
    for (const TPoint p : {TPoint(0, 0), TPoint(7, 3), TPoint(2, 17), TPoint(200, 151)})
        EXPECT_EQ(tiled.DevicePixel(p.x, p.y), RGB((p.x % 3) * 80, (p.y % 2) * 200, 7))
            << p.x << "," << p.y;
    EXPECT_TRUE(boxes.empty());
}

// --- Colour commands ------------------------------------------------------------------

TEST_F(PageRootTest, ColourCommandsRunTheColourDialog)
{
    // Each row pairs a command with the getter for its colour and the settings array for its
    // custom colours. Only the background needs the window erased, as the other colours leave the
    // page's ground as it is.
    struct Case {
        const char* what;
        void (TStorageObjectMain::*command)();
        COLORREF (TStorageObjectMain::*get)();
        int customArray;
        bool erases;
    };
    const Case cases[] = {
        {"background", &TStorageObjectMain::CmBackgroundColor,
         &TStorageObjectMain::GetBackgroundColor, sidBackgroundCustomArray, true},
        {"text", &TStorageObjectMain::CmTextColor, &TStorageObjectMain::GetTextColor,
         sidTextCustomArray, false},
        {"link", &TStorageObjectMain::CmLinkColor, &TStorageObjectMain::GetLinkColor,
         sidLinkCustomArray, false},
        {"visited link", &TStorageObjectMain::CmVisitedLinkColor,
         &TStorageObjectMain::GetVisitedLinkColor, sidVLinkCustomArray, false},
        {"active link", &TStorageObjectMain::CmActiveLinkColor,
         &TStorageObjectMain::GetActiveLinkColor, sidALinkCustomArray, false},
        {"target", &TStorageObjectMain::CmTargetColor, &TStorageObjectMain::GetTargetColor,
         sidTargetCustomArray, false},
        {"blink", &TStorageObjectMain::CmBlinkColor, &TStorageObjectMain::GetBlinkColor,
         sidBlinkCustomArray, false},
    };
    for (const Case& c : cases) {
        // A new window and view for each command, so that the log is empty and the page unmodified
        // before the dialog first opens.
        TElementsTestWindow w(TSize(400, 300));
        kvadWindowView v;
        v.SetWindow(&w);
        TStorageObjectMain& root = *v.GetRoot();
        const COLORREF before = (root.*c.get)();

        // Cancel changes nothing, not even after the colour was edited.
        {
            TScriptedDialogs script;
            script.Then([](TDialogControls& d) {
                d.SetControlText(kColorRedEdit, "1");
                return d.Press(2);
            });
            (root.*c.command)();
            EXPECT_EQ(script.Shown(), std::vector<int>{kColorDialogId}) << c.what;
        }
        EXPECT_EQ((root.*c.get)(), before) << c.what;
        EXPECT_FALSE(v.IsModified()) << c.what;
        EXPECT_TRUE(w.log.empty()) << c.what;

        std::string shown;
        {
            TScriptedDialogs script;
            script.Then([&](TDialogControls& d) {
                // Read before the fields are overwritten, to check that the dialog opens with the
                // page's present colour.
                shown = d.GetControlText(kColorRedEdit) + " " + d.GetControlText(kColorGreenEdit) +
                        " " + d.GetControlText(kColorBlueEdit);
                d.SetControlText(kColorRedEdit, "10");
                d.SetControlText(kColorGreenEdit, "20");
                d.SetControlText(kColorBlueEdit, "30");
                // Custom fields take six hex digits, red first, so "123456" in the fourth field
                // becomes RGB(0x12, 0x34, 0x56) at index 3.
                d.SetControlText(kColorCustomFirst + 3, "123456");
                return d.Press(1);
            });
            (root.*c.command)();
        }
        EXPECT_EQ(shown, std::to_string(GetRValue(before)) + " " +
                             std::to_string(GetGValue(before)) + " " +
                             std::to_string(GetBValue(before)))
            << c.what;
        EXPECT_EQ((root.*c.get)(), RGB(10, 20, 30)) << c.what;
        EXPECT_TRUE(v.IsModified()) << c.what;
        // The dialog's custom colours land in the settings' array.
        COLORREF* custom = nullptr;
        TAppData::GetCustomColors(c.customArray, custom);
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom[3], RGB(0x12, 0x34, 0x56)) << c.what;
        EXPECT_EQ(w.log, (std::vector<std::string>{c.erases ? "Invalidate erase" : "Invalidate",
                                                   "UpdateWindow"}))
            << c.what;
        v.SetWindow(nullptr);
        // The background command also passes the colour on to the view, which holds it with
        // 0x02000000 added to the RGB value.
        if (c.command == &TStorageObjectMain::CmBackgroundColor) {
            EXPECT_EQ(v.GetBackgroundColor(), RGB(10, 20, 30) | 0x02000000u);
        }
    }
    // New pages take the blink colour chosen last.
    COLORREF blink = 0;
    TAppData::GetColor(sidBlinkColor, blink);
    EXPECT_EQ(blink, RGB(10, 20, 30));
}

// Transparent pixels are filled with the page colour when the picture is built, so a new page
// colour needs a new bitmap. Both ways of changing it are tried, the setter and the command, and
// no second call of BuildBackground is made here.
TEST_F(PageRootTest, PageColourChangeRebuildsATransparentBackground)
{
    TStorageObjectMain& root = Root();
    const std::string gif = Path("hole.gif");
    MakeTransparentGif(gif);
    root.GetBackgroundUrl()->SetText(gif, "");
    root.BuildBackground();
    ASSERT_NE(root.GetBackgroundBitmap(), nullptr);
    EXPECT_EQ(root.GetBackgroundBitmap()->Pixel(0, 0), 0xFFFFFFFFu); // the page colour
    // Bitmap pixels have alpha in the top byte and then red, green and blue, while a COLORREF has
    // red in its lowest byte. Red is thus 0xFFFF0000 here, and RGB(0, 0, 255) shows up as
    // 0xFF0000FF.
    EXPECT_EQ(root.GetBackgroundBitmap()->Pixel(1, 0), 0xFFFF0000u);

    root.SetBackgroundColor(RGB(0, 0, 255));
    EXPECT_EQ(root.GetBackgroundBitmap()->Pixel(0, 0), 0xFF0000FFu);

    TScriptedDialogs script;
    script.Then([](TDialogControls& d) {
        d.SetControlText(kColorRedEdit, "0");
        d.SetControlText(kColorGreenEdit, "128");
        d.SetControlText(kColorBlueEdit, "0");
        return d.Press(1);
    });
    root.CmBackgroundColor();
    EXPECT_EQ(root.GetBackgroundBitmap()->Pixel(0, 0), 0xFF008000u);
    EXPECT_EQ(root.GetBackgroundBitmap()->Pixel(1, 0), 0xFFFF0000u);
}

// Whatever the reason, a picture that fails to load turns the display off, leaves no bitmap and
// warns once. A file is judged by its content, not its extension, and a folder counts as an
// unknown format rather than as a file that can't be opened.
TEST_F(PageRootTest, BackgroundThatCannotBeHadWarnsAndHides)
{
    TStorageObjectMain& root = Root();
    WriteBytes(Path("notes.gif"), "just some text");
    ASSERT_TRUE(fs::create_directory(Path("folder.gif")));
    struct Case {
        const char* what;
        std::string link;
        std::string text;
    };
    const Case cases[] = {
        {"missing", Path("none.gif"),
         "The file \"" + Path("none.gif") +
             "\" could not be opened.\rThe background image will not be displayed."},
        {"not a picture", Path("notes.gif"),
         "The file \"" + Path("notes.gif") +
             "\" is not a recognized image format.\rThe background image will not be displayed."},
        {"a folder", Path("folder.gif"),
         "The file \"" + Path("folder.gif") +
             "\" is not a recognized image format.\rThe background image will not be displayed."},
        {"remote", "http://example.com/a.gif",
         "The file \"http://example.com/a.gif\" could not be opened.\rThe background image will "
         "not be displayed."},
    };
    for (const Case& c : cases) {
        boxes.clear();
        root.GetBackgroundUrl()->SetText(c.link, "");
        // Switched on again for each case, because the one before has switched it off.
        root.SetShowBackground(1);
        root.BuildBackground();
        EXPECT_EQ(root.GetShowBackground(), 0) << c.what;
        EXPECT_EQ(root.GetBackgroundBitmap(), nullptr) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, c.text) << c.what;
        EXPECT_EQ(boxes[0].caption, "Warning!") << c.what;
    }

    // An empty link hides the background without a word.
    boxes.clear();
    root.GetBackgroundUrl()->SetPath("");
    root.SetShowBackground(1);
    root.BuildBackground();
    EXPECT_EQ(root.GetShowBackground(), 0);
    EXPECT_TRUE(boxes.empty());
}

// --- The background beside the saved page ------------------------------------------------

class BackgroundCopyTest : public PageRootTest
{
  protected:
    void SetUp() override
    {
        // The base class comes first, since Path needs the temporary folder it makes.
        PageRootTest::SetUp();
        // Source and page folders lie side by side, so a link that is not to a copy has to climb
        // out of the page's folder: "../src/...".
        ASSERT_TRUE(fs::create_directories(Path("src/sub")));
        ASSERT_TRUE(fs::create_directory(Path("site")));
        fSite = Path("site/");
        fBmp = Path("src/sub/pic.bmp");
        // 40 x 25 is exactly the 1000 pixels at which a converted GIF becomes interlaced. The
        // factors keep the channels within a byte: 39 * 6 = 234 and 24 * 10 = 240.
        WriteBytes(fBmp, MakeBmp(40, 25, [](int x, int y) { return RGB(x * 6, y * 10, 99); }));
    }
    // The page as the view saves it: without a view path, in fSite.
    std::string Save(TStorageObjectMain& page) { return BodyTag(page, fSite); }

    std::string fSite;
    std::string fBmp;
};

TEST_F(BackgroundCopyTest, ConvertedToGifBesideThePage)
{
    TStorageObjectMain page(nullptr, nullptr);
    page.GetBackgroundUrl()->SetText(fBmp, "");
    EXPECT_EQ(Save(page), "<BODY BACKGROUND = \"pic.gif\" VLink = \"#FF0000\">");
    // Saving also changes the page's own link, which from now on names the converted file by its
    // full path; the tag holds it relative to the page's folder.
    EXPECT_EQ(*page.GetBackgroundUrl()->GetPath(), fSite + "pic.gif");
    // 40 x 25 is 1000 pixels: interlaced.
    EXPECT_EQ(GifInterlace(fSite + "pic.gif"), 1);
    // The new file takes the picture's name without the folders it came from.
    EXPECT_FALSE(fs::exists(fSite + "sub"));

    // 37 x 27 is 999 pixels: not interlaced.
    TStorageObjectMain small(nullptr, nullptr);
    WriteBytes(Path("src/small.bmp"), MakeBmp(37, 27, [](int, int) { return RGB(1, 2, 3); }));
    small.GetBackgroundUrl()->SetText(Path("src/small.bmp"), "");
    Save(small);
    EXPECT_EQ(GifInterlace(fSite + "small.gif"), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BackgroundCopyTest, CopiedUnlessTheNameIsTaken)
{
    TAppData::Set(sidConvertImageFiles, 0);
    TStorageObjectMain page(nullptr, nullptr);
    page.GetBackgroundUrl()->SetText(fBmp, "");
    EXPECT_EQ(Save(page), "<BODY BACKGROUND = \"pic.bmp\" VLink = \"#FF0000\">");
    EXPECT_EQ(ReadBytes(fSite + "pic.bmp"), ReadBytes(fBmp));

    // A file of that name already there stays, and the link keeps its path.
    TStorageObjectMain other(nullptr, nullptr);
    // The two pictures have the same bytes, so only the name already in use can make this save
    // differ from the one before.
    WriteBytes(Path("src/other.bmp"), ReadBytes(fBmp));
    WriteBytes(fSite + "other.bmp", "mine");
    other.GetBackgroundUrl()->SetText(Path("src/other.bmp"), "");
    EXPECT_EQ(Save(other), "<BODY BACKGROUND = \"../src/other.bmp\" VLink = \"#FF0000\">");
    EXPECT_EQ(ReadBytes(fSite + "other.bmp"), "mine");
    EXPECT_TRUE(boxes.empty());
}

// In both modes a save must leave alone the file that a link in the page's folder points to.
TEST_F(BackgroundCopyTest, NeverWrittenThroughASymbolicLink)
{
    // Copying: a dangling link of the name counts as taken and is left alone.
    TAppData::Set(sidConvertImageFiles, 0);
    fs::create_symlink(Path("victim.bmp"), fSite + "pic.bmp");
    TStorageObjectMain copied(nullptr, nullptr);
    copied.GetBackgroundUrl()->SetText(fBmp, "");
    Save(copied);
    // fs::exists follows links, so it says "no" for a dangling one. A writer that relied on such a
    // check would take the name as free and create this file through the link.
    EXPECT_FALSE(fs::exists(Path("victim.bmp")));
    EXPECT_EQ(*copied.GetBackgroundUrl()->GetPath(), fBmp);

    // Converting: the link is replaced by the new file; what it named stays.
    TAppData::Set(sidConvertImageFiles, 1);
    WriteBytes(Path("victim.gif"), "keep");
    fs::create_symlink(Path("victim.gif"), fSite + "pic.gif");
    TStorageObjectMain converted(nullptr, nullptr);
    converted.GetBackgroundUrl()->SetText(fBmp, "");
    Save(converted);
    EXPECT_EQ(ReadBytes(Path("victim.gif")), "keep");
    // is_symlink looks at the entry itself, so this shows that the name now holds a file of its
    // own; the interlace check then shows that it is the converted picture.
    EXPECT_FALSE(fs::is_symlink(fSite + "pic.gif"));
    EXPECT_EQ(GifInterlace(fSite + "pic.gif"), 1);
    EXPECT_TRUE(boxes.empty());
}

// When the picture can't be put beside the page, the page is still written, with a link to the
// original, and one warning names the file that could not be made. Both folders lie directly in
// fDir, so the relative link is the same for the two rows.
TEST_F(BackgroundCopyTest, FailureWarnsAndKeepsTheLink)
{
    struct Case {
        const char* what;
        int convert;
        std::string folder;
        std::string bodyTag;
    };
    // A folder in the way of the GIF; a page folder that does not exist.
    ASSERT_TRUE(fs::create_directory(fSite + "pic.gif"));
    const Case cases[] = {
        {"conversion", 1, fSite, "<BODY BACKGROUND = \"../src/sub/pic.bmp\" VLink = \"#FF0000\">"},
        {"copy", 0, Path("gone/"),
         "<BODY BACKGROUND = \"../src/sub/pic.bmp\" VLink = \"#FF0000\">"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        TAppData::Set(sidConvertImageFiles, c.convert);
        TStorageObjectMain page(nullptr, nullptr);
        page.GetBackgroundUrl()->SetText(fBmp, "");
        EXPECT_EQ(BodyTag(page, c.folder), c.bodyTag) << c.what;
        EXPECT_EQ(*page.GetBackgroundUrl()->GetPath(), fBmp) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].caption, "Warning!") << c.what;
        // "pic." without an extension fits the GIF of the conversion as well as the BMP of the
        // copy.
        EXPECT_NE(boxes[0].text.find(c.folder + "pic."), std::string::npos) << c.what;
    }
    // A failed copy does not create the missing page folder.
    EXPECT_FALSE(fs::exists(Path("gone")));
}

// A source that is not a regular local file is just linked: no copy and, unlike a failed write, no
// warning. A remote address is written unchanged, a local path relative to the page's folder.
TEST_F(BackgroundCopyTest, OnlyRegularLocalFilesAreCopied)
{
    ASSERT_EQ(::mkfifo(Path("src/pipe.bmp").c_str(), 0600), 0);
    ASSERT_TRUE(fs::create_directory(Path("src/dir.bmp")));
    struct Case {
        const char* what;
        std::string link;
        std::string value;
    };
    const Case cases[] = {
        {"remote", "http://example.com/pics/pic.bmp", "http://example.com/pics/pic.bmp"},
        {"pipe", Path("src/pipe.bmp"), "../src/pipe.bmp"},
        {"folder", Path("src/dir.bmp"), "../src/dir.bmp"},
        {"missing", Path("src/none.bmp"), "../src/none.bmp"},
    };
    for (const Case& c : cases) {
        // Both modes are tried, because converting and copying each have to leave such a source
        // unopened; reading the pipe would wait for a writer.
        for (int convert : {0, 1}) {
            TAppData::Set(sidConvertImageFiles, convert);
            TStorageObjectMain page(nullptr, nullptr);
            page.GetBackgroundUrl()->SetText(c.link, "");
            EXPECT_EQ(Save(page), "<BODY BACKGROUND = \"" + c.value + "\" VLink = \"#FF0000\">")
                << c.what;
        }
    }
    // Checked once after the eight saves, so it covers each source in both modes.
    EXPECT_TRUE(fs::is_empty(fSite));
    EXPECT_TRUE(boxes.empty());
}

} // namespace
