// The image element: the writer's exact bytes and columns for a table of
// attribute sets; real small pictures read in pieces; the stand-ins and their
// warnings; the box size, the picture's place and the frame painted on the
// test device; copying or converting beside the saved page with the failure
// cases; the page counter's count; the properties seam, the commands, the
// context menu and the resize tracker.
#include "document/TStorageObjectImage.h"

#include "document/TAppServices.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "platform/Group42Image.h"
#include "platform/MessageBox.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "settings/TCharData.h"
#include "support/TElementTestTree.h"
#include "support/TTestDC.h"
#include "support/TTestElementDialogs.h"
#include "support/TTestElementMenus.h"
#include "support/TTestTrackSources.h"
#include "support/TestFiles.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <deque>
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

// A GIF made by the image library's own writer from a BMP.
void MakeGif(const std::string& path, int width, int height, COLORREF colour)
{
    // The BMP stays in memory and goes to the reader whole, so no source file is left in the
    // folder. An ASSERT that fails here leaves just this helper; the calling test runs on and
    // fails later at the picture that was not written.
    const std::string bmp = SolidBmp(width, height, colour);
    Group42Image picture;
    picture.ReadImage(reinterpret_cast<const unsigned char*>(bmp.data()), unsigned(bmp.size()));
    ASSERT_TRUE(picture.IsDone());
    picture.SetType(G42Gif);
    ASSERT_TRUE(picture.WriteFile(path, G42Gif, 0));
}

// One box as the handler in SetUp saw it. The box type is not kept, since the handler has already
// used it to choose its answer.
struct TShownBox {
    std::string text;
    std::string caption;
};

// A status bar that keeps its texts.
class TRecordingStatusBar : public TTipStatusBar
{
  public:
    // Texts are appended rather than replaced, so a test can check their number and order as well
    // as the last one.
    void SetText(const std::string& text) override { texts.push_back(text); }
    std::string GetText() const override { return texts.empty() ? "" : texts.back(); }
    // Hints are dropped: the resize tests count the entries of texts exactly, and a hint among
    // them would shift the indexes.
    void SetHintText(const std::string&) override {}
    std::vector<std::string> texts;
};

// A queue of scripted messages for the resize tracker.
class TScriptedMessages : public TTrackMessageSource
{
  public:
    // The queue is taken by value and used up by Take. The placed pointer is borrowed and must
    // outlive this source, which is why Script passes the address of a fixture member.
    explicit TScriptedMessages(std::deque<TTrackMessage> messages, TPoint* placed)
        : fMessages(std::move(messages)), fPlaced(placed)
    {
    }
    // A false return means that no more messages will come. The tracker treats that as a cancel,
    // so a script without an ending message stands for a window that closed during the drag.
    bool Take(TTrackMessage& message) override
    {
        if (fMessages.empty())
            return false;
        message = fMessages.front();
        fMessages.pop_front();
        return true;
    }
    // Records where the tracker wants the pointer instead of moving it, so the test can compare
    // the starting corner.
    void PlacePointer(const TPoint& p) override { *fPlaced = p; }

  private:
    std::deque<TTrackMessage> fMessages;
    TPoint* fPlaced;
};

// Builds a pointer move in client coordinates; flags carries kShift and kControl, which the
// tracker reads with the move itself and not from a key message.
TTrackMessage Move(int x, int y, unsigned flags = 0)
{
    TTrackMessage m;
    m.kind = TTrackMessage::tkMouseMove;
    m.point = TPoint(x, y);
    m.flags = flags;
    return m;
}

// A key press carries no point, so an accepting key such as Return keeps the rectangle of the last
// move.
TTrackMessage Key(unsigned key)
{
    TTrackMessage m;
    m.kind = TTrackMessage::tkKeyDown;
    m.key = key;
    return m;
}

// The point is left at its default on purpose of no test: the accepted size comes from the last
// move before the release, as the drag to (180, 200) shows further down.
TTrackMessage ButtonUp()
{
    TTrackMessage m;
    m.kind = TTrackMessage::tkLButtonUp;
    return m;
}

// Gives each test a fresh temporary folder, fresh settings, a view with one text in it and a
// message box handler that records instead of asking. The folders site and pics lie side by side,
// so a page saved in site reaches an original picture as "../pics/name". Tests add images through
// NewImage, write them through Write and then look at the bytes, the files and the recorded boxes.
class ImageElementTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so they are reset before the test as well
        // as after it; values left by an earlier test would change what new images and the writer
        // do.
        TAppData::ResetForTesting();
        char pattern[] = "/tmp/quillfen-image-XXXXXX";
        // mkdtemp writes the real name over the X characters, so the pattern must be a writable
        // array and fDir can be filled in after the call, not before.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // The closing slash lets the tests form paths by plain concatenation.
        fDir = std::string(pattern) + "/";
        fs::create_directory(fDir + "site");
        fs::create_directory(fDir + "pics");
        // Nothing creates a file of this name in the new folder, so no stored settings are read
        // from it.
        TAppData::LoadFile(fDir + "none.ini");
        // The handler answers at once with the default for the box type, so code that warns goes
        // on as if the user had pressed the default button. The previous handler is kept for
        // TearDown, because this one captures the fixture.
        fPrevious = SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned type) {
                boxes.push_back({text, caption});
                return DefaultMessageBoxAnswer(type);
            });
        fView = std::make_unique<kvadWindowView>();
        fView->SetWindow(&window);
        // The fixture has no delete for the text: it goes into the root's list of children, and
        // fText is just a borrowed pointer to it while the view lives.
        fText = new TStorageObjectText(fView->GetRoot(), fView.get(), 1);
        fView->GetRoot()->GetChildren().push_back(fText);
    }
    void TearDown() override
    {
        // The images go before the view. They point to the view and to the text in it, and a page
        // counter is counted off in its view when it is destroyed, which needs a view that still
        // exists.
        fImages.clear();
        fView.reset();
        SetMessageBoxHandler(fPrevious);
        // These three hooks are static, and the tests set lambdas that capture their own locals by
        // reference. A hook left in place would reach into a finished test's stack from the next
        // one.
        TTestElementDialogs::SetSheetRunner(nullptr);
        TTestElementMenus::SetImageMenuTracker(nullptr);
        TTestTrackSources::SetOpener(nullptr);
        // With an error code the removal does not throw, so a folder that cannot be cleaned up
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(fDir, ignored);
        TAppData::ResetForTesting();
    }

    // An image in the page's text; the test owns it (it is on no character).
    TStorageObjectImage& NewImage(bool withView = true)
    {
        fImages.push_back(
            std::make_unique<TStorageObjectImage>(fText, withView ? fView.get() : nullptr));
        return *fImages.back();
    }
    std::string Write(TStorageObjectImage& image, const std::string& folder, int* column = nullptr)
    {
        // The column starts at 0 for each call, so the value handed back is what this one tag
        // added.
        std::ostringstream out;
        int c = 0;
        image.WriteHtml(out, folder, c);
        if (column != nullptr)
            *column = c;
        return out.str();
    }

    std::string Site() const { return fDir + "site/"; }
    std::string Pics() const { return fDir + "pics/"; }

    std::string fDir;
    TMessageBoxHandler fPrevious;
    std::vector<TShownBox> boxes;
    TElementsTestWindow window{TSize(400, 300)};
    std::unique_ptr<kvadWindowView> fView;
    TStorageObjectText* fText = nullptr;
    std::vector<std::unique_ptr<TStorageObjectImage>> fImages;
};

// --- The writer -----------------------------------------------------------------------------

TEST_F(ImageElementTest, WriterBytesAndColumnsForATableOfAttributeSets)
{
    // A case is one change applied to a new image and the exact tag expected from it; what names
    // the case when a check fails.
    struct TCase {
        const char* what;
        std::function<void(TStorageObjectImage&)> set;
        const char* bytes;
    };
    const std::vector<TCase> cases = {
        {"a new image: no SRC, nothing else", [](TStorageObjectImage&) {}, "<IMG>"},
        {"remote SRC",
         [](TStorageObjectImage& i) { i.SetText("http://www.example.com/a.gif", ""); },
         "<IMG SRC = \"http://www.example.com/a.gif\">"},
        {"ALT with its quote, ampersand, less-than and greater-than as references",
         [](TStorageObjectImage& i) { *i.GetAlt() = "a <b> & \"c\""; },
         "<IMG ALT = \"a &lt;b&gt; &amp; &quot;c&quot;\">"},
        {"ALT that looks like references stays text",
         [](TStorageObjectImage& i) { *i.GetAlt() = "&copy; 2024, a &lt; b\xE9"; },
         "<IMG ALT = \"&amp;copy; 2024, a &amp;lt; b\xE9\">"},
        {"ALIGN 1", [](TStorageObjectImage& i) { i.SetAlign(1); }, "<IMG ALIGN = \"TOP\">"},
        {"ALIGN 2", [](TStorageObjectImage& i) { i.SetAlign(2); }, "<IMG ALIGN = \"MIDDLE\">"},
        {"ALIGN 3", [](TStorageObjectImage& i) { i.SetAlign(3); }, "<IMG ALIGN = \"BOTTOM\">"},
        {"ALIGN 4", [](TStorageObjectImage& i) { i.SetAlign(4); }, "<IMG ALIGN = \"LEFT\">"},
        {"ALIGN 5", [](TStorageObjectImage& i) { i.SetAlign(5); }, "<IMG ALIGN = \"RIGHT\">"},
        {"ALIGN 6", [](TStorageObjectImage& i) { i.SetAlign(6); }, "<IMG ALIGN = \"TEXTTOP\">"},
        {"ALIGN 7", [](TStorageObjectImage& i) { i.SetAlign(7); }, "<IMG ALIGN = \"ABSMIDDLE\">"},
        {"ALIGN 8", [](TStorageObjectImage& i) { i.SetAlign(8); }, "<IMG ALIGN = \"BASELINE\">"},
        {"ALIGN 9", [](TStorageObjectImage& i) { i.SetAlign(9); }, "<IMG ALIGN = \"ABSBOTTOM\">"},
        {"ALIGN 0 and 10 write nothing", [](TStorageObjectImage& i) { i.SetAlign(10); }, "<IMG>"},
        {"the numbers in their order, 0 included",
         [](TStorageObjectImage& i) {
             // The setters run in the reverse of the expected order, so the order in the tag is
             // the writer's own and not that of the calls. BORDER 0 must appear, since 0 is a real
             // value here and a negative one means not set.
             i.SetHSpace(5);
             i.SetVSpace(4);
             i.SetHeight(3);
             i.SetWidth(2);
             i.SetBorder(0);
         },
         "<IMG BORDER = \"0\" WIDTH = \"2\" HEIGHT = \"3\" VSPACE = \"4\" HSPACE = \"5\">"},
        {"ISMAP and extra attributes last",
         [](TStorageObjectImage& i) {
             // Setting ISMAP to 0 still writes the word: what counts is that a value was set, as
             // for the numbers. The extra attributes follow as they were given, with nothing
             // escaped.
             i.SetIsMap(0);
             *i.GetExtraAttributes() = "USEMAP = \"#m\" LOWSRC";
         },
         "<IMG ISMAP USEMAP = \"#m\" LOWSRC>"},
        {"everything",
         [](TStorageObjectImage& i) {
             // WIDTH and HEIGHT are left unset here and must be missing between BORDER and VSPACE.
             i.SetText("http://h.example.com/p.gif", "");
             *i.GetAlt() = "Hi";
             i.SetAlign(3);
             i.SetBorder(1);
             i.SetVSpace(1);
             i.SetHSpace(1);
             i.SetIsMap(1);
         },
         "<IMG SRC = \"http://h.example.com/p.gif\" ALT = \"Hi\" ALIGN = \"BOTTOM\" BORDER = \"1\" "
         "VSPACE = \"1\" HSPACE = \"1\" ISMAP>"},
    };
    for (const TCase& c : cases) {
        // No view is needed for writing, and a remote address must pass through without being
        // fetched or warned about; the check on boxes below covers that.
        TStorageObjectImage& image = NewImage(false);
        c.set(image);
        int column = 0;
        EXPECT_EQ(Write(image, Site(), &column), c.bytes) << c.what;
        EXPECT_TRUE(boxes.empty()) << c.what;
    }
}

TEST_F(ImageElementTest, WriterColumnAdvances)
{
    // The expected column is the one after the whole tag when it started at 0.
    struct TCase {
        const char* what;
        std::function<void(TStorageObjectImage&)> set;
        int column;
    };
    // Columns added by ALIGN 1 to 9: the length of the word plus 10, so TOP gives 13 and ABSMIDDLE
    // 19. This is the writer's own count and not the number of bytes, as the text for TOP with its
    // leading space is 14 characters long.
    const int align[] = {13, 16, 16, 14, 15, 17, 19, 18, 19};
    std::vector<TCase> cases = {
        {"bare tag: the closing bracket only", [](TStorageObjectImage&) {}, 1},
        {"ALT: length + 13", [](TStorageObjectImage& i) { *i.GetAlt() = "abc"; }, 1 + 16},
        {"ALT: each reference its own length",
         [](TStorageObjectImage& i) { *i.GetAlt() = "&<>\""; }, 1 + 13 + 5 + 4 + 4 + 6},
        {"each number 15 whatever its digits",
         [](TStorageObjectImage& i) {
             // Five digits and one digit both count 15, so two numbers give 30.
             i.SetBorder(12345);
             i.SetWidth(7);
         },
         1 + 30},
        {"ISMAP 6", [](TStorageObjectImage& i) { i.SetIsMap(3); }, 1 + 6},
        {"extra: length + 1", [](TStorageObjectImage& i) { *i.GetExtraAttributes() = "X"; }, 1 + 2},
        {"SRC: the relative value only",
         [](TStorageObjectImage& i) { i.SetText("http://a.b.c/d.g", ""); }, 1 + 16},
    };
    // The code is captured by value because the lambdas run after this loop has ended; align is
    // indexed from 0, the codes from 1.
    for (int code = 1; code <= 9; ++code)
        cases.push_back(
            {"ALIGN", [code](TStorageObjectImage& i) { i.SetAlign(code); }, 1 + align[code - 1]});
    for (const TCase& c : cases) {
        TStorageObjectImage& image = NewImage(false);
        c.set(image);
        int column = 0;
        // The text is ignored here, as the table test above already checks the bytes.
        Write(image, Site(), &column);
        EXPECT_EQ(column, c.column) << c.what;
    }
    // The column goes on from where the caller left it.
    TStorageObjectImage& image = NewImage(false);
    // A bare tag adds 1 to the 40 passed in. The return value and the reference must agree, since
    // a caller may go on with either.
    std::ostringstream out;
    int column = 40;
    EXPECT_EQ(image.WriteHtml(out, Site(), column), 41);
    EXPECT_EQ(column, 41);
}

// --- Loading, stand-ins and the box ---------------------------------------------------------

TEST_F(ImageElementTest, RealPicturesLoadAndSizeTheBox)
{
    WriteBytes(Pics() + "a.bmp", SolidBmp(10, 6, RGB(0, 0, 255)));
    MakeGif(Pics() + "b.gif", 7, 9, RGB(255, 0, 0));
    // The extent is the whole box with frame and spacing; the natural size is the area of the
    // picture alone, after WIDTH and HEIGHT have had their say.
    struct TCase {
        const char* file;
        std::function<void(TStorageObjectImage&)> set;
        TSize extent;
        TSize natural;
    };
    // An unset border counts as 2 pixels on each side: 10 + 4 by 6 + 4 gives 14 by 10. A negative
    // width is taken as unset and the picture's own 10 is used. A huge width is held to kMaxSide,
    // and the frame is added after that limit.
    const std::vector<TCase> cases = {
        {"a.bmp", [](TStorageObjectImage&) {}, TSize(14, 10), TSize(10, 6)}, // 2-pixel frame
        {"b.gif", [](TStorageObjectImage&) {}, TSize(11, 13), TSize(7, 9)},
        {"a.bmp", [](TStorageObjectImage& i) { i.SetBorder(0); }, TSize(10, 6), TSize(10, 6)},
        {"a.bmp",
         [](TStorageObjectImage& i) {
             // Each margin and the frame count on both sides: 10 + 2 * 3 + 2 * 1 = 18 wide and 6 +
             // 2 * 4 + 2 * 1 = 16 high.
             i.SetBorder(1);
             i.SetHSpace(3);
             i.SetVSpace(4);
         },
         TSize(10 + 6 + 2, 6 + 8 + 2), TSize(10, 6)},
        {"a.bmp",
         [](TStorageObjectImage& i) {
             // WIDTH and HEIGHT replace the picture's own size before the frame is added, so 20 by
             // 30 becomes 24 by 34.
             i.SetWidth(20);
             i.SetHeight(30);
         },
         TSize(24, 34), TSize(20, 30)},
        {"a.bmp", [](TStorageObjectImage& i) { i.SetWidth(-5); }, TSize(14, 10), TSize(10, 6)},
        {"a.bmp", [](TStorageObjectImage& i) { i.SetWidth(2000000000); },
         TSize(Group42Image::kMaxSide + 4, 10), TSize(Group42Image::kMaxSide, 6)},
    };
    for (const TCase& c : cases) {
        TStorageObjectImage& image = NewImage();
        image.SetText(Pics() + c.file, "");
        c.set(image);
        // The extent is asked first because that call reads the picture and works out the natural
        // size; the natural size on its own returns what was last found.
        EXPECT_EQ(image.GetExtent(), c.extent) << c.file;
        EXPECT_EQ(image.GetNaturalSize(), c.natural) << c.file;
        ASSERT_NE(image.GetPiece()->GetPicture(), nullptr) << c.file;
        EXPECT_EQ(image.GetPiece()->GetMask(), nullptr) << c.file;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ImageElementTest, StandInsAndTheirWarnings)
{
    WriteBytes(Pics() + "notes.gif", "this is no picture at all");
    // The first 70 bytes begin like a BMP but end before the 8 by 8 pixels are complete, so the
    // reader starts well and must still report a failure.
    WriteBytes(Pics() + "cut.bmp", SolidBmp(8, 8, RGB(1, 2, 3)).substr(0, 70));
    // The two texts separate a file that could not be opened from one that opened but held no
    // picture. The path stands between the quotes in place of %s.
    const std::string openText =
        "The file \"%s\" could not be opened.\rThis image will be represented by a stand in.";
    const std::string formatText =
        "The file \"%s\" is not a recognized image format.\rThis image will be represented by a "
        "stand in.";
    // Puts the path in place of the first %s; the 2 skips those two characters.
    auto with = [](const std::string& text, const std::string& path) {
        return text.substr(0, text.find("%s")) + path + text.substr(text.find("%s") + 2);
    };
    enum { none, cannotOpen, notAnImage };
    // The view flag chooses whether the image can warn, shown is the bitmap expected in its place,
    // and warning says which text must appear.
    struct TCase {
        std::string src;
        bool view;
        const TPixelImage* shown;
        bool masked;
        int warning;
    };
    // A folder and a device exist, so they get the format text and not the one for opening; a
    // remote address is not fetched and counts as not opened. Without a view the question ball is
    // still chosen, just silently. The counter's source gives its own display, which fills its
    // rectangle and so has no mask.
    const std::vector<TCase> cases = {
        {"", true, &TMOImage::SmilingBall(), true, none},
        {Pics() + "missing.gif", true, &TMOImage::QuestionBall(), true, cannotOpen},
        {Pics() + "notes.gif", true, &TMOImage::QuestionBall(), true, notAnImage},
        {Pics() + "cut.bmp", true, &TMOImage::QuestionBall(), true, notAnImage}, // ends early
        {Pics(), true, &TMOImage::QuestionBall(), true, notAnImage},             // a folder
        {"/dev/zero", true, &TMOImage::QuestionBall(), true, notAnImage},        // never read
        {"http://www.example.com/a.gif", true, &TMOImage::QuestionBall(), true, cannotOpen},
        {Pics() + "missing.gif", false, &TMOImage::QuestionBall(), true, none},
        {"#####", true, &TMOImage::CounterDisplay(), false, none},
    };
    for (const TCase& c : cases) {
        // The boxes are cleared for each case so that the count of one below belongs to this
        // image.
        boxes.clear();
        TStorageObjectImage& image = NewImage(c.view);
        // The empty case leaves the image as it was created, which is the state with no SRC at
        // all.
        if (!c.src.empty())
            image.SetText(c.src, "");
        image.GetPiece()->LoadImage();
        EXPECT_EQ(image.GetPiece()->GetDisplayBitmap(), c.shown) << c.src;
        EXPECT_EQ(image.GetPiece()->GetMask() != nullptr, c.masked) << c.src;
        EXPECT_EQ(image.GetPiece()->GetPicture(), nullptr) << c.src;
        if (c.warning == none) {
            EXPECT_TRUE(boxes.empty()) << c.src;
            continue;
        }
        // A remote address is named as it was typed, a local file by the path the image resolved
        // it to. The search from position 0 is a test for how the text begins.
        const std::string shown = c.src.rfind("http", 0) == 0 ? c.src : *image.GetPath();
        ASSERT_EQ(boxes.size(), 1u) << c.src;
        EXPECT_EQ(boxes[0].text, with(c.warning == cannotOpen ? openText : formatText, shown));
        EXPECT_EQ(boxes[0].caption, "Warning!");
    }
    // The ball's size is also the box of an image without a picture, as the mask test below shows
    // with 32 by 32.
    EXPECT_EQ(TMOImage::SmilingBall().width, 32);
    EXPECT_EQ(TMOImage::SmilingBall().height, 32);
    EXPECT_EQ(TMOImage::CounterDisplay().width, 102);
    EXPECT_EQ(TMOImage::CounterDisplay().height, 32);
    // The disc mask: white (transparent) in the corners, black in the middle.
    EXPECT_EQ(TMOImage::BallMask().Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(TMOImage::BallMask().Pixel(16, 16), 0xFF000000u);
    // The SRC of a picture that cannot be shown is kept and written as it was.
    TStorageObjectImage& image = NewImage();
    // The link is made relative to the page's folder even though the file does not exist, so a
    // failed load cannot lose the user's address.
    image.SetText(Pics() + "missing.gif", "");
    EXPECT_EQ(Write(image, Site()), "<IMG SRC = \"../pics/missing.gif\">");
}

// --- Painting -------------------------------------------------------------------------------

TEST_F(ImageElementTest, PaintPlacesThePictureAndFramesItInTheLinkColour)
{
    WriteBytes(Pics() + "a.bmp", SolidBmp(10, 6, RGB(0, 0, 255)));
    TStorageObjectMain& root = *fView->GetRoot();
    // The four colours all differ, so a frame or background painted with the wrong one shows in
    // the pixel checks.
    root.SetBackgroundColor(RGB(200, 200, 200));
    root.SetTextColor(RGB(1, 1, 1));
    root.SetLinkColor(RGB(2, 2, 2));
    root.SetTargetColor(RGB(3, 3, 3));
    // In this table -1 means that the attribute is not set; frame is the expected colour of the
    // frame.
    struct TCase {
        int linked;
        int border;
        int hspace, vspace;
        COLORREF frame;
    };
    // An image with no link is framed in the text colour. The linked value 2 gives the link
    // colour, while 1 and 3 give the target colour, so the target wins when both apply. With
    // border 0 no frame is drawn and the last colour is not looked at.
    const std::vector<TCase> cases = {
        {0, -1, -1, -1, RGB(1, 1, 1)},
        {1, -1, -1, -1, RGB(3, 3, 3)},
        {2, 3, 2, 1, RGB(2, 2, 2)},
        {3, 1, -1, -1, RGB(3, 3, 3)},
        {0, 0, -1, -1, 0},
    };
    for (const TCase& c : cases) {
        TStorageObjectImage& image = NewImage();
        image.SetText(Pics() + "a.bmp", "");
        image.SetLinked(c.linked);
        image.SetBorder(c.border);
        image.SetHSpace(c.hspace);
        image.SetVSpace(c.vspace);
        // The extent must be asked before the box size is set, since it loads the picture and
        // gives the width that the box takes over.
        const TSize box = image.GetExtent();
        // The text layout gives the box its line's height: 8 more than needed.
        image.SetBoxSize(box.cx, box.cy + 8);
        TTestDC line(200, 60);
        // The current position tells Paint where on the line the image begins, 7 pixels in.
        line.MoveTo(7, 0);
        // An unusual pen is selected so that the check for a black one afterwards proves that
        // Paint changes it.
        line.SelectPen(TPen::Solid(RGB(9, 9, 9), 3));
        image.Paint(line, TRect(100, 50, 300, 110));

        // The piece's rectangle is the line's corner plus the current position: 100 + 7 across and
        // 50 down.
        EXPECT_EQ(image.GetPiece()->GetRect().TopLeft(), TPoint(107, 50));
        const std::vector<TTestDC::TCall> blits = line.CallsNamed("BitBlt");
        ASSERT_FALSE(blits.empty());
        // The last copy is the one that puts the finished box on the line, so it covers the full
        // width and height including the 8 extra pixels. Earlier copies may belong to building the
        // box.
        const TTestDC::TCall& blit = blits.back();
        EXPECT_EQ(blit.surface, 0);
        EXPECT_EQ(std::vector<int>(blit.args.begin(), blit.args.begin() + 4),
                  (std::vector<int>{7, 0, box.cx, box.cy + 8}));
        // The position moves on by the box's width so that what follows on the line starts beside
        // the image.
        EXPECT_EQ(line.GetCurrentPosition(), TPoint(7 + box.cx, 0));
        EXPECT_EQ(line.GetPen(), TPen::Black());

        // The expected corners are worked out from the bottom right, in box coordinates. For the
        // unset case the box is 14 by 10, painted 18 high: x1 = 14 - 2 = 12, y1 = 18 - 2 = 16, x0
        // = 2 and y0 = 10. With border 3, HSPACE 2 and VSPACE 1 it is 20 by 14, painted 22 high,
        // and the corners are (5, 12) and (15, 18).
        const int b = c.border < 0 ? 2 : c.border;
        const int x1 = box.cx - b - (c.hspace < 0 ? 0 : c.hspace);
        const int y1 = box.cy + 8 - b - (c.vspace < 0 ? 0 : c.vspace);
        const int x0 = x1 - 10, y0 = y1 - 6;
        // The picture stands at the bottom right of its spacing.
        EXPECT_EQ(line.DevicePixel(7 + x0, y0), RGB(0, 0, 255));
        EXPECT_EQ(line.DevicePixel(7 + x1 - 1, y1 - 1), RGB(0, 0, 255));
        // The row just above the frame lies in the extra height and must show the page's
        // background, not the picture.
        EXPECT_EQ(line.DevicePixel(7 + x0, y0 - b - 1), RGB(200, 200, 200));
        const std::vector<TTestDC::TCall> frames = line.CallsNamed("Rectangle");
        // The base paints the background with the first rectangle.
        if (c.border == 0) {
            EXPECT_EQ(frames.size(), 1u);
            continue;
        }
        ASSERT_EQ(frames.size(), 2u);
        // The frame's coordinates are relative to the box, so the 7 of the line is not added. In
        // the unset case the rectangle is (0, 8, 14, 18).
        EXPECT_EQ(frames[1].args, (std::vector<int>{x0 - b, y0 - b, x1 + b, y1 + b}));
        // The rectangle is b larger than the picture on each side and an inside frame pen draws
        // within it, so the frame surrounds the picture without covering it. The null brush below
        // keeps the inside from being filled.
        EXPECT_EQ(frames[1].pen, TPen::InsideFrame(c.frame, b));
        EXPECT_TRUE(frames[1].brush.IsNull());
        EXPECT_EQ(line.DevicePixel(7 + x0 - b, y0), c.frame);
    }
}

TEST_F(ImageElementTest, StandInIsDrawnThroughItsMaskAndNothingGoesToAPrinter)
{
    fView->GetRoot()->SetBackgroundColor(RGB(10, 20, 30));
    TStorageObjectImage& image = NewImage();
    image.SetBorder(0);
    const TSize box = image.GetExtent();
    EXPECT_EQ(box, TSize(32, 32));
    image.SetBoxSize(box.cx, box.cy);
    TTestDC line(100, 40);
    image.Paint(line, TRect(0, 0, 100, 40));
    // The ball's corner is transparent: the page colour shows there.
    EXPECT_EQ(line.DevicePixel(0, 0), RGB(10, 20, 30));
    // Inside the disc the ball's yellow must come through, so the mask hides the corners and
    // nothing else at this point.
    EXPECT_EQ(line.DevicePixel(16, 3), RGB(255, 255, 0));

    // The third argument makes this device a printer. Paint must leave out the copy there but
    // still leave the black pen behind as on the screen.
    TTestDC printer(100, 40, true);
    printer.MoveTo(5, 0);
    image.Paint(printer, TRect(0, 0, 100, 40));
    EXPECT_TRUE(printer.CallsNamed("BitBlt").empty());
    EXPECT_EQ(printer.GetPen(), TPen::Black());
}

// --- Beside the saved page ------------------------------------------------------------------

TEST_F(ImageElementTest, NonGifPicturesAreConvertedToGifBesideThePage)
{
    TAppData::Set(sidConvertImageFiles, 1);
    struct TCase {
        int width, height;
        int interlaced;
    };
    // 40 by 25 is 1000 pixels and comes out interlaced; 31 by 32 is 992 and does not. The pair is
    // close in area, so a change in how the writer decides is likely to show here.
    for (const TCase c : {TCase{40, 25, 1}, TCase{31, 32, 0}}) {
        const std::string name = "p" + std::to_string(c.width);
        WriteBytes(Pics() + name + ".bmp", SolidBmp(c.width, c.height, RGB(0, 128, 0)));
        TStorageObjectImage& image = NewImage();
        image.SetText(Pics() + name + ".bmp", "");
        EXPECT_EQ(Write(image, Site()), "<IMG SRC = \"" + name + ".gif\">");
        // Saving moves the image's path to the new GIF, so from then on the image belongs to the
        // page's folder and no longer to the original.
        EXPECT_EQ(*image.GetPath(), Site() + name + ".gif");
        int w = 0, h = 0;
        EXPECT_EQ(GifInterlace(Site() + name + ".gif", &w, &h), c.interlaced);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // Only the converted file is put beside the page, not a copy of the BMP as well.
        EXPECT_FALSE(fs::exists(Site() + name + ".bmp"));
    }
    // The file is written even when one of that name is there.
    WriteBytes(Pics() + "q.bmp", SolidBmp(4, 4, RGB(0, 0, 0)));
    WriteBytes(Site() + "q.gif", "old");
    TStorageObjectImage& image = NewImage();
    image.SetText(Pics() + "q.bmp", "");
    Write(image, Site());
    // The result is that of a small GIF, so the bytes "old" were replaced. A conversion overwrites
    // without a warning, unlike a plain copy, which refuses a different file of the same name.
    EXPECT_EQ(GifInterlace(Site() + "q.gif"), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ImageElementTest, CopiesWithoutConversionAndFindsTheCopyAtTheNextSave)
{
    TAppData::Set(sidConvertImageFiles, 0);
    const std::string bmp = SolidBmp(5, 5, RGB(9, 9, 9));
    WriteBytes(Pics() + "a.bmp", bmp);
    TStorageObjectImage& image = NewImage();
    image.SetText(Pics() + "a.bmp", "");
    EXPECT_EQ(Write(image, Site()), "<IMG SRC = \"a.bmp\">");
    EXPECT_EQ(ReadBytes(Site() + "a.bmp"), bmp);
    // The path now names the copy. That is why the next save has nothing to do and why the change
    // made to the original below goes unnoticed.
    EXPECT_EQ(*image.GetPath(), Site() + "a.bmp");
    // The second save finds the copy and writes nothing.
    WriteBytes(Pics() + "a.bmp", "changed");
    // The original has different bytes by now, so a second copy would show in the comparison that
    // follows.
    EXPECT_EQ(Write(image, Site()), "<IMG SRC = \"a.bmp\">");
    EXPECT_EQ(ReadBytes(Site() + "a.bmp"), bmp);

    // A GIF is always copied, never written again, even with conversion on.
    TAppData::Set(sidConvertImageFiles, 1);
    MakeGif(Pics() + "g.gif", 3, 3, RGB(255, 0, 0));
    // The bytes are kept to prove a plain copy: a GIF decoded and encoded again need not come out
    // identical.
    const std::string gif = ReadBytes(Pics() + "g.gif");
    TStorageObjectImage& other = NewImage();
    other.SetText(Pics() + "g.gif", "");
    EXPECT_EQ(Write(other, Site()), "<IMG SRC = \"g.gif\">");
    EXPECT_EQ(ReadBytes(Site() + "g.gif"), gif);

    // The same picture already beside the page is taken as it is.
    WriteBytes(Site() + "h.gif", gif);
    // Both files hold the same bytes, so there is no conflict and no box. Different bytes under
    // the same name are the first case of the next test.
    WriteBytes(Pics() + "h.gif", gif);
    TStorageObjectImage& same = NewImage();
    same.SetText(Pics() + "h.gif", "");
    EXPECT_EQ(Write(same, Site()), "<IMG SRC = \"h.gif\">");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ImageElementTest, FailuresKeepTheLinkToTheOriginal)
{
    TAppData::Set(sidConvertImageFiles, 0);
    MakeGif(Pics() + "g.gif", 3, 3, RGB(255, 0, 0));
    WriteBytes(Pics() + "a.bmp", SolidBmp(5, 5, RGB(9, 9, 9)));

    // Another file of that name beside the page: nothing changes, the user is told.
    WriteBytes(Site() + "g.gif", "someone else's picture");
    // Conversion is off, so this is the copying path. It compares with the file already there,
    // finds other contents and leaves it alone; the link then leads back to the original.
    TStorageObjectImage& taken = NewImage();
    taken.SetText(Pics() + "g.gif", "");
    EXPECT_EQ(Write(taken, Site()), "<IMG SRC = \"../pics/g.gif\">");
    EXPECT_EQ(ReadBytes(Site() + "g.gif"), "someone else's picture");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(Site() + "g.gif"), std::string::npos);

    // A dangling link of that name is neither written through nor followed.
    boxes.clear();
    const std::string victim = fDir + "victim.bmp";
    // The link's target does not exist, so a check that follows links would call the name free,
    // and a plain open for writing would create the target outside the page's folder. The test
    // looks for that file afterwards.
    fs::create_symlink(victim, Site() + "a.bmp");
    TStorageObjectImage& linked = NewImage();
    linked.SetText(Pics() + "a.bmp", "");
    EXPECT_EQ(Write(linked, Site()), "<IMG SRC = \"../pics/a.bmp\">");
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_EQ(boxes.size(), 1u);

    // A folder that cannot take the file.
    boxes.clear();
    TStorageObjectImage& nowhere = NewImage();
    nowhere.SetText(Pics() + "g.gif", "");
    // This folder is not created, so the copy must fail. The relative link can still be formed, as
    // it depends on the two paths and not on the folder being there.
    const std::string missing = fDir + "gone/";
    EXPECT_EQ(Write(nowhere, missing), "<IMG SRC = \"../pics/g.gif\">");
    // The path changes only after a successful write; after a failure it must still lead to the
    // original, or the next save would look for a file that was not made.
    EXPECT_EQ(*nowhere.GetPath(), Pics() + "g.gif");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Warning!");
    EXPECT_EQ(boxes[0].text, "The image could not be written to \"" + missing +
                                 "g.gif\".\rThe page keeps its link to the original file.");

    // A conversion that cannot be written.
    boxes.clear();
    TAppData::Set(sidConvertImageFiles, 1);
    TStorageObjectImage& convert = NewImage();
    convert.SetText(Pics() + "a.bmp", "");
    // The conversion goes to the same missing folder and fails in the same way, with one box and
    // the link unchanged.
    EXPECT_EQ(Write(convert, missing), "<IMG SRC = \"../pics/a.bmp\">");
    EXPECT_EQ(boxes.size(), 1u);
    // and succeeds later where it can, so the picture's own type was kept.
    boxes.clear();
    // The same image is saved again, now to a folder that exists. The link named a.bmp left there
    // above does not matter, since the new file is a.gif.
    EXPECT_EQ(Write(convert, Site()), "<IMG SRC = \"a.gif\">");
    EXPECT_TRUE(boxes.empty());

    // A picture that cannot be read, a remote one and a device are not copied.
    for (const std::string& src :
         {Pics() + "missing.gif", std::string("http://x.example.com/y.gif"),
          std::string("/dev/zero")}) {
        // These images have a view and could warn, so an empty list shows that saving itself stays
        // quiet about sources it will not copy.
        boxes.clear();
        TStorageObjectImage& image = NewImage();
        image.SetText(src, "");
        // The path is taken after SetText, in the form the image resolved it to, so the comparison
        // is not upset by that step.
        const std::string before = *image.GetPath();
        Write(image, Site());
        EXPECT_EQ(*image.GetPath(), before) << src;
        EXPECT_TRUE(boxes.empty()) << src;
    }
    EXPECT_FALSE(fs::exists(Site() + "missing.gif"));
}

// --- The page counter -----------------------------------------------------------------------

TEST_F(ImageElementTest, TheCounterCountFollowsCounterImages)
{
    {
        // The images live in a block of their own so that their destructors have run before the
        // final count is checked.
        TStorageObjectImage counter(fText, fView.get());
        counter.SetText("#####", "");
        // Setting the source does not count the image; the caller does. Copying, moving to another
        // view and destroying adjust the count on their own, so a caller that forgets this line
        // ends up with a count too low.
        fView->AddCounter(); // as the reader and the insert command do
        TStorageObjectImage plain(fText, fView.get());
        plain.SetText(Pics() + "a.gif", "");
        EXPECT_EQ(fView->GetCounterCount(), 1);
        {
            // The copy counts itself when it is made with a view, and its destructor at the end of
            // the block takes that one off again.
            TStorageObjectImage copy(counter, fView.get());
            EXPECT_EQ(fView->GetCounterCount(), 2);
        }
        EXPECT_EQ(fView->GetCounterCount(), 1);
        // A copy without a view has nowhere to count, so the number must stay at 1.
        TStorageObjectImage unviewed(counter, nullptr);
        EXPECT_EQ(fView->GetCounterCount(), 1);
        // Moved to another page window, it counts there.
        kvadWindowView other;
        // Changing the view takes the counter off the old one and adds it to the new one, and the
        // piece follows its image to the new view.
        counter.SetView(&other);
        EXPECT_EQ(fView->GetCounterCount(), 0);
        EXPECT_EQ(other.GetCounterCount(), 1);
        EXPECT_EQ(counter.GetPiece()->GetView(), &other);
        // The counter must go back before the block ends: other was declared later and is
        // destroyed first, and the counter would be left pointing to it.
        counter.SetView(fView.get());
        EXPECT_EQ(other.GetCounterCount(), 0);
        EXPECT_EQ(fView->GetCounterCount(), 1);
    }
    EXPECT_EQ(fView->GetCounterCount(), 0);
    // The setting decides, without regard to case.
    TAppData::SetString(sidCounter, "Count.Gif");
    {
        TStorageObjectImage counter(fText, fView.get());
        counter.SetText("count.gif", "");
        // The one added here must be taken off by the destructor, which recognises the image as a
        // counter from the setting, although the case differs.
        fView->AddCounter();
        EXPECT_TRUE(counter.IsPageCounter());
    }
    EXPECT_EQ(fView->GetCounterCount(), 0);
}

// --- Inside a text ------------------------------------------------------------------------

TEST_F(ImageElementTest, InlineInATextIsWrittenLaidOutPaintedAndDeletedWithItsCharacter)
{
    WriteBytes(Pics() + "a.bmp", SolidBmp(10, 6, RGB(0, 0, 255)));
    TStorageObjectMain& root = *fView->GetRoot();
    root.SetBackgroundColor(RGB(200, 200, 200));
    auto* image = new TStorageObjectImage(fText, fView.get());
    image->SetText(Pics() + "a.bmp", "");
    // Without a frame the box is as wide as the picture, so the pixel checks at its edges hit the
    // picture directly.
    image->SetBorder(0);
    fText->AppendChar('a', TCharData());
    // The character code 27 marks the place of an element in the text, and its TCharData carries
    // the pointer. From here the image belongs to the character, which is why it is not made
    // through NewImage.
    fText->AppendChar(27, TCharData(image));
    fText->AppendChar('b', TCharData());
    auto* counter = new TStorageObjectImage(fText, fView.get());
    counter->SetText("#####", "");
    fView->AddCounter();
    fText->AppendChar(27, TCharData(counter));

    TAppData::Set(sidConvertImageFiles, 0);
    std::ostringstream out;
    int column = 0;
    // The text writes its characters and calls each image's writer in turn with the same folder
    // and column, so the BMP is also copied beside the page here. A part of the output is searched
    // for, since the text may write more around it.
    fText->WriteHtml(out, Site(), column);
    EXPECT_NE(out.str().find("a<IMG SRC = \"a.bmp\" BORDER = \"0\">b<IMG SRC = \"#####\">"),
              std::string::npos)
        << out.str();

    // Painting relies on the rectangles set by the layout, so the layout comes first.
    root.Layout(0, 400);
    TTestDC screen(400, 300);
    root.Paint(screen, TRect(0, 0, 400, 300));
    // The line places the box after the "a" and gives it the line's height.
    const TRect box = image->GetPiece()->GetRect();
    EXPECT_EQ(box.Width(), 10);
    // The picture is 6 high; anything above that shows that the box took the height of the line
    // with its letters.
    EXPECT_GT(box.Height(), 6);
    // The picture stands at the bottom of its line, whatever its ALIGN.
    EXPECT_EQ(screen.DevicePixel(box.left, box.bottom - 6), RGB(0, 0, 255));
    EXPECT_EQ(screen.DevicePixel(box.right - 1, box.bottom - 1), RGB(0, 0, 255));
    // One row above the picture and one column left of the box must still be background, which
    // pins the picture to the bottom edge and the box to its own width.
    EXPECT_EQ(screen.DevicePixel(box.left, box.bottom - 7), RGB(200, 200, 200));
    EXPECT_EQ(screen.DevicePixel(box.left - 1, box.bottom - 1), RGB(200, 200, 200));
    EXPECT_TRUE(boxes.empty());

    // Deleting the characters deletes the images; the counter is counted off.
    EXPECT_EQ(fView->GetCounterCount(), 1);
    // The pointers to the elements must not be used after this, as they go with their characters.
    fText->EraseChars(0, fText->GetLength() - 1);
    EXPECT_EQ(fView->GetCounterCount(), 0);
}

TEST_F(ImageElementTest, AWarningFromLayoutOrPaintingWaitsForTheLayoutToEnd)
{
    auto* image = new TStorageObjectImage(fText, fView.get());
    image->SetText(Pics() + "missing.gif", "");
    fText->AppendChar('a', TCharData());
    fText->AppendChar(27, TCharData(image));

    // Painting lays the page out and measures the image: the box waits
    // until the paint is over.
    bool painting = false;
    // Keeps the value of painting at the moment of each box, so the test can tell when a box came
    // and not just that it came.
    std::vector<bool> shownWhilePainting;
    // Replaces the fixture's handler and captures locals of this test. TearDown puts back the
    // handler from before the fixture, so nothing needs restoring here.
    SetMessageBoxHandler([&](const std::string& text, const std::string& caption, unsigned) {
        shownWhilePainting.push_back(painting);
        boxes.push_back({text, caption});
        return IDOK;
    });
    // Asks for a new layout so that the paint below has to lay out the page and measure the image
    // itself.
    fView->RequestLayout();
    TTestDC screen(400, 300);
    painting = true;
    fView->PaintClient(screen, TRect(0, 0, 400, 300));
    painting = false;
    // Nothing was shown during or right after the paint, yet the question ball is already chosen:
    // the load is finished and just its message is held back.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(image->GetPiece()->GetDisplayBitmap(), &TMOImage::QuestionBall());
    ASSERT_TRUE(fView->HasDeferredMessages());
    fView->ShowDeferredMessages();
    ASSERT_EQ(boxes.size(), 1u);
    // One entry with the value false means exactly one box, shown outside the paint.
    EXPECT_EQ(shownWhilePainting, std::vector<bool>{false});
    EXPECT_EQ(boxes[0].caption, "Warning!");
    EXPECT_NE(boxes[0].text.find("missing.gif\" could not be opened."), std::string::npos);
    EXPECT_FALSE(fView->HasDeferredMessages());

    // A layout of its own shows it when it is done.
    auto* second = new TStorageObjectImage(fText, fView.get());
    second->SetText(Pics() + "other.gif", "");
    fText->AppendChar(27, TCharData(second));
    fView->LayoutPage();
    // The count rises by one, from the new image alone; the first one does not repeat its warning
    // when it is laid out again.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("other.gif"), std::string::npos);
    EXPECT_GT(second->GetPiece()->GetRect().Width(), 0);

    // A load of its own (the properties sheet's) still says it at once.
    second->GetPiece()->LoadImage();
    // No layout is running at this point, so there is nothing to wait for and the box comes within
    // the call.
    EXPECT_EQ(boxes.size(), 3u);
}

// --- Properties, commands, menu -------------------------------------------------------------

TEST_F(ImageElementTest, PropertiesSheetStoresTheDefaultsOnlyFromEditProperties)
{
    WriteBytes(Pics() + "a.bmp", SolidBmp(10, 6, RGB(0, 0, 255)));
    WriteBytes(Pics() + "b.bmp", SolidBmp(3, 4, RGB(0, 0, 255)));
    TStorageObjectImage& image = NewImage();
    image.SetText(Pics() + "a.bmp", "");
    // Asking the extent reads a.bmp now. The stale natural size checked further down depends on
    // this.
    EXPECT_EQ(image.GetExtent(), TSize(14, 10));

    // Without the sheet: Cancel.
    EXPECT_FALSE(image.EditProperties());

    std::vector<int> pages;
    int answer = IDOK;
    // Stands in for the sheet: it notes which page would open first and returns the answer chosen
    // by the test. answer is captured by reference, so the same runner serves the Cancel and the
    // OK case.
    TTestElementDialogs::SetSheetRunner([&](TStorageObjectImage& i, int first) {
        pages.push_back(first);
        if (answer == IDOK) { // the pages write back only on OK
            i.SetAlign(5);
            i.SetBorder(7);
            i.SetVSpace(8);
            i.SetHSpace(9);
        }
        return answer;
    });
    answer = IDCANCEL;
    EXPECT_FALSE(image.EditProperties());
    // After a cancel the stored alignment is still 3, its value in fresh settings, and not the 5
    // of the sheet.
    EXPECT_EQ(TAppData::Get(sidImageAlignment), 3);
    answer = IDOK;
    EXPECT_TRUE(image.EditProperties());
    // After OK the image's values become the defaults for later images, read back from the image
    // once the sheet has closed.
    EXPECT_EQ(TAppData::Get(sidImageAlignment), 5);
    EXPECT_EQ(TAppData::Get(sidImageBorder), 7);
    EXPECT_EQ(TAppData::Get(sidImageTBMargin), 8);
    EXPECT_EQ(TAppData::Get(sidImageLRMargin), 9);
    EXPECT_TRUE(fView->IsModified()); // laid out again through the container

    // The Image page first, a new SRC: read again, no defaults stored.
    TAppData::Set(sidImageBorder, 1);
    // The new runner changes both border and source. The stored border was just set to 1, so a 4
    // there would show that the defaults were written by mistake.
    TTestElementDialogs::SetSheetRunner([&](TStorageObjectImage& i, int first) {
        pages.push_back(first);
        i.SetBorder(4);
        i.SetPath(Pics() + "b.bmp");
        return IDOK;
    });
    image.CmChangeImage();
    EXPECT_EQ(TAppData::Get(sidImageBorder), 1);
    EXPECT_EQ(image.GetNaturalSize(), TSize(10, 6)); // not asked yet
    // The margins 9 and 8 remain from the first OK, and the border is now 4: 3 + 2 * 9 + 2 * 4 =
    // 29 wide and 4 + 2 * 8 + 2 * 4 = 28 high. The size comes from b.bmp, so the picture was read
    // again.
    EXPECT_EQ(image.GetExtent(), TSize(3 + 18 + 8, 4 + 16 + 8));
    // The very first call had no runner and left no entry. Then come Cancel and OK with page 0 and
    // the change of picture with page 1.
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 1}));
    // Double click opens the sheet too, with the Layout page first.
    image.LButtonDblClk(0, TPoint());
    EXPECT_EQ(pages.back(), 0);
    EXPECT_EQ(pages.size(), 4u);
}

TEST_F(ImageElementTest, CommandsToolsCursorAndTheContextMenu)
{
    TStorageObjectImage& image = NewImage();
    // Pairs each command with the code it must set. The default comes last, after code 9, so its 0
    // is a real change and not the starting value.
    const std::vector<std::pair<void (TStorageObjectImage::*)(), int>> aligns = {
        {&TStorageObjectImage::CmImageAlignTop, 1},
        {&TStorageObjectImage::CmImageAlignMiddle, 2},
        {&TStorageObjectImage::CmImageAlignBottom, 3},
        {&TStorageObjectImage::CmImageAlignLeft, 4},
        {&TStorageObjectImage::CmImageAlignRight, 5},
        {&TStorageObjectImage::CmImageAlignTextTop, 6},
        {&TStorageObjectImage::CmImageAlignAbsMiddle, 7},
        {&TStorageObjectImage::CmImageAlignBaseline, 8},
        {&TStorageObjectImage::CmImageAlignAbsBottom, 9},
        {&TStorageObjectImage::CmImageAlignDefault, 0},
    };
    for (const auto& [command, code] : aligns) {
        (image.*command)();
        EXPECT_EQ(image.GetAlign(), code);
    }
    image.CmImageModeTwo();
    EXPECT_EQ(image.GetImageMode(), 2);

    int sheets = 0;
    // The comma counts the call and then answers Cancel, so opening the sheet leaves the image and
    // the defaults as they are.
    TTestElementDialogs::SetSheetRunner(
        [&](TStorageObjectImage&, int) { return ++sheets, IDCANCEL; });
    // While a tool is active the cursor is a cross and a double click does not open the sheet;
    // ending the tool brings both back, which the count of sheets shows.
    image.CmImageToolB();
    EXPECT_EQ(image.GetToolState(), 2);
    EXPECT_EQ(image.GetPiece()->GetCursor(), crCross);
    image.LButtonDblClk(0, TPoint());
    EXPECT_EQ(sheets, 0);
    image.CmImageToolEnd();
    EXPECT_EQ(image.GetToolState(), 0);
    EXPECT_EQ(image.GetPiece()->GetCursor(), crArrow);
    image.LButtonDblClk(0, TPoint());
    EXPECT_EQ(sheets, 1);

    // The context menu: the point less the scroll position, on the screen.
    window.xPos = 30;
    window.yPos = 100;
    TPoint shownAt;
    std::vector<TImageMenuItem> items;
    // Takes the place of the popup menu and keeps its position and entries for the checks after
    // the click.
    TTestElementMenus::SetImageMenuTracker(
        [&](TViewServices* view, const TPoint& p, const std::vector<TImageMenuItem>& menu) {
            EXPECT_EQ(view, fView.get());
            shownAt = p;
            items = menu;
        });
    // The click is given in page coordinates. With the scroll position still at (30, 100) the menu
    // would appear at (20, 40); the expected point is worked out from the window's position after
    // the call.
    image.RButtonDown(0, TPoint(50, 140));
    // Selecting the image's text puts its caret into view first, which may scroll.
    EXPECT_EQ(shownAt, TPoint(50 - window.xPos, 140 - window.yPos));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].command, 10354);
    EXPECT_STREQ(items[0].text, "Edit Image Properties...");
    EXPECT_EQ(items[1].command, 103);
    EXPECT_STREQ(items[1].text, "Resize...");
    EXPECT_EQ(items[2].command, 0);
    EXPECT_EQ(items[3].command, 10415);
    EXPECT_STREQ(items[3].text, "Delete this image");
    // The right click also selects the image in its text, so a menu command has the right element
    // to act on.
    EXPECT_EQ(fText->GetSelectedChild(), &image);
    EXPECT_EQ(image.PrepareDelete(), 0);
}

TEST_F(ImageElementTest, CopyClonesFieldsAndSourceButNotExtrasOrThePicture)
{
    WriteBytes(Pics() + "a.bmp", SolidBmp(10, 6, RGB(0, 0, 255)));
    TStorageObjectImage& image = NewImage();
    image.SetText(Pics() + "a.bmp", "");
    image.SetAlign(7);
    image.SetBorder(1);
    image.SetWidth(20);
    image.SetHeight(21);
    image.SetVSpace(2);
    image.SetHSpace(3);
    image.SetIsMap(0);
    // The value has a bit above the low byte; the copy must come back as 2, without it.
    image.SetLinked(0x102);
    image.SetSpare(9);
    *image.GetAlt() = "alt";
    *image.GetExtraAttributes() = "USEMAP = \"#m\"";
    // Loads the picture into the original first. Without this the check that the copy holds no
    // picture would prove nothing.
    image.GetExtent();
    TStorageObjectImage copy(image, fView.get());
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.IsLinked(), 2);
    EXPECT_EQ(copy.GetSpare(), 9);
    // The size follows the copied WIDTH and HEIGHT, so the copy can report it before it has read a
    // picture.
    EXPECT_EQ(copy.GetNaturalSize(), TSize(20, 21));
    EXPECT_EQ(copy.GetPiece()->GetPicture(), nullptr);
    EXPECT_TRUE(copy.GetExtraAttributes()->empty());
    // Written into the picture's own folder: converted there and read again.
    EXPECT_EQ(Write(copy, Pics()),
              "<IMG SRC = \"a.gif\" ALT = \"alt\" ALIGN = \"ABSMIDDLE\" BORDER = "
              "\"1\" WIDTH = \"20\" HEIGHT = \"21\" VSPACE = \"2\" HSPACE = \"3\" "
              "ISMAP>");
    EXPECT_NE(copy.GetPiece()->GetPicture(), nullptr);
    // The copy has a path of its own: converting it must not move the original to the new GIF.
    EXPECT_EQ(*image.GetPath(), Pics() + "a.bmp");
}

// --- Resizing -------------------------------------------------------------------------------

class ImageResizeTest : public ImageElementTest
{
  protected:
    void SetUp() override
    {
        // The base comes first because it creates the folder that the picture is written to.
        ImageElementTest::SetUp();
        WriteBytes(Pics() + "a.bmp", SolidBmp(40, 20, RGB(0, 0, 255)));
        // StatusBar is a global pointer to a member of this fixture, so TearDown clears it before
        // the fixture is destroyed.
        StatusBar = &status;
    }
    void TearDown() override
    {
        StatusBar = nullptr;
        ImageElementTest::TearDown();
    }
    // The image's box at (100, 200) page coordinates, scrolled by (0, 50).
    TStorageObjectImage& Placed()
    {
        // Returns an image with known geometry: a 40 by 20 picture, margins of 3 and 4 and the
        // unset frame of 2, which makes the box 50 by 32.
        TStorageObjectImage& image = NewImage();
        image.SetText(Pics() + "a.bmp", "");
        image.SetHSpace(3);
        image.SetVSpace(4);
        const TSize box = image.GetExtent(); // (40 + 6 + 4, 20 + 8 + 4)
        image.SetBoxRect(TRect(100, 200, 100 + box.cx, 200 + box.cy));
        // The box stays in page coordinates; the scroll position is what turns its top from 200
        // into 150 in the window.
        window.yPos = 50;
        return image;
    }
    void Script(std::deque<TTrackMessage> messages)
    {
        // The script is copied into the opener, and each opening gets a queue of its own, so one
        // call of Script can serve more than one drag.
        TTestTrackSources::SetOpener([this, messages](TViewServices*) {
            return std::make_unique<TScriptedMessages>(messages, &placed);
        });
    }

    TRecordingStatusBar status;
    TPoint placed;
};

TEST_F(ImageResizeTest, AcceptedDragTakesTheNewSizeAndShowsItInTheStatusBar)
{
    TStorageObjectImage& image = Placed();
    // The picture's area in client coordinates: (105, 156) to (145, 176).
    Script({Move(170, 190), Move(180, 200), ButtonUp()});
    image.CmImageResize();
    // The drag starts with the pointer on the picture's bottom right corner, the one that moves.
    EXPECT_EQ(placed, TPoint(145, 176));
    EXPECT_EQ(image.GetWidth(), 75);
    EXPECT_EQ(image.GetHeight(), 44);
    // The new size is that of the picture; 2 * 3 + 2 * 2 = 10 and 2 * 4 + 2 * 2 = 12 are added for
    // margins and frame.
    EXPECT_EQ(image.GetExtent(), TSize(75 + 10, 44 + 12));
    // One text for each of the two moves and then 40 blanks that wipe the field; the starting size
    // is not shown.
    ASSERT_EQ(status.texts.size(), 3u);
    EXPECT_EQ(status.texts[0], "x:0105  y:0156  cx:0065  cy:0034");
    EXPECT_EQ(status.texts[1], "x:0105  y:0156  cx:0075  cy:0044");
    EXPECT_EQ(status.texts[2], std::string(40, ' '));
    // The band is drawn inverted and dotted, always twice, so it leaves nothing.
    const std::vector<TTestDC::TCall> bands = window.screen.CallsNamed("Rectangle");
    // Three bands, the starting one and one for each move, each drawn once to show it and once to
    // remove it. Inverting the same pixels twice restores them, so an odd number would leave a
    // band on the screen.
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(bands[0].args, (std::vector<int>{105, 156, 145, 176}));
    EXPECT_EQ(bands[0].rop2, TRop2::Not);
    EXPECT_EQ(bands[0].pen, TPen::Dotted(RGB(0, 0, 0)));
    EXPECT_TRUE(fView->IsModified());
}

TEST_F(ImageResizeTest, CancelledOrOneSidedDragsLeaveTheImageAlone)
{
    // A move to (170, 176) gives 65 by 20 and one to (145, 190) gives 40 by 34. One side is
    // unchanged in both, so they count as no resize although the drag was accepted by the button
    // or by Return. The last case simply runs out of messages.
    const std::vector<std::pair<const char*, std::deque<TTrackMessage>>> cases = {
        {"Escape", {Move(170, 190), Key(VK_ESCAPE), ButtonUp()}},
        {"Shift with Control", {Move(170, 190, TTrackMessage::kShift | TTrackMessage::kControl)}},
        {"only sideways", {Move(170, 176), ButtonUp()}},
        {"only downwards", {Move(145, 190), Key(VK_RETURN)}},
        {"the window went", {Move(170, 190)}},
    };
    for (const auto& [what, messages] : cases) {
        TStorageObjectImage& image = Placed();
        Script(messages);
        status.texts.clear();
        image.CmImageResize();
        // Both sizes stay at -1, the unset value, so the image keeps using the picture's own size
        // and writes no WIDTH or HEIGHT.
        EXPECT_EQ(image.GetWidth(), -1) << what;
        EXPECT_EQ(image.GetHeight(), -1) << what;
        // The field is wiped after a cancel too, so no size is left standing in the status bar.
        EXPECT_EQ(status.texts.back(), std::string(40, ' ')) << what;
        // The screen collects the calls of the cases so far, and the total must stay even: each
        // cancelled drag has removed its last band.
        EXPECT_EQ(window.screen.CallsNamed("Rectangle").size() % 2, 0u) << what;
    }
}

TEST_F(ImageResizeTest, ProportionsAndTheSmallestRectangle)
{
    // The tracker is used on its own here, with a plain rectangle in client coordinates and no
    // image behind it. It serves every case in turn, so one drag must leave nothing behind for the
    // next.
    ResizeImage tracker(fView.get(), &status);
    const TRect start(100, 100, 140, 120); // 40 x 20
    struct TCase {
        const char* what;
        TTrackMessage move;
        TSize size;
    };
    // With Shift the height is 130 - 100 = 30 and the width follows as 30 * 40 / 20 = 60; the
    // pointer's x of 0 is ignored. With Control the width is 180 - 100 = 80 and the height 80 * 20
    // / 40 = 40. A pointer left of and above the starting corner would give negative sides, which
    // are raised to 10.
    const std::vector<TCase> cases = {
        {"Shift keeps the proportions from the height", Move(0, 130, TTrackMessage::kShift),
         TSize(60, 30)},
        {"Control keeps them from the width", Move(180, 0, TTrackMessage::kControl), TSize(80, 40)},
        {"never below 10 by 10", Move(20, 30), TSize(10, 10)},
        {"left of and above the window", Move(-5, -7), TSize(10, 10)},
    };
    for (const TCase& c : cases) {
        // Each case is one move and a release, so the result comes from that move alone.
        Script({c.move, ButtonUp()});
        EXPECT_EQ(tracker.Track(start), c.size) << c.what;
    }
    // Without a message source the tracker cancels.
    TTestTrackSources::SetOpener(nullptr);
    // The size (-1, -1) is the tracker's sign for a cancel, so a caller has to test for it before
    // using the result as a size.
    EXPECT_EQ(tracker.Track(start), TSize(-1, -1));
}

} // namespace
