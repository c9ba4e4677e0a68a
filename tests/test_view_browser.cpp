// What the view shows against what the saved bytes call for in a browser: a
// page is opened in a real view window on the offscreen platform, grabbed as
// the user sees it, and its pixels and layout are compared with the layout
// the page's HTML asks for. Each grab is also left in /tmp as a PNG.
#include "dialogs/qt/TBAInsertDlg.h"
#include "document/TManipulationObject.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/kvadViewWidget.h"
#include "support/TScriptedDialogs.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr int kMargin = 10;

class ViewAsBrowser : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        char folder[] = "/tmp/quillfen-browser-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;
        // Every setting as a new installation saves it.
        TAppData::LoadFile(fFolder + "/none.ini");
        for (int id : {sidLeftMargin, sidRightMargin, sidTopMargin, sidBottomMargin})
            TAppData::Set(id, kMargin);
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);
    }
    void TearDown() override
    {
        widget.reset();
        std::error_code error;
        std::filesystem::remove_all(fFolder, error);
        TAppData::ResetForTesting();
    }

    // A view of the page whose HTML is html ("" for a new page).
    void Open(const std::string& html, QSize size = QSize(360, 260))
    {
        std::string path;
        if (!html.empty()) {
            path = fFolder + "/page.htm";
            std::ofstream(path, std::ios::binary) << html;
        }
        auto owned = std::make_unique<kvadWindowView>();
        owned->SetDocPath(path);
        widget = std::make_unique<kvadViewWidget>(std::move(owned));
        widget->resize(size);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        view = widget->View();
        root = view->GetRoot();
        view->LayoutPage();
    }

    // The view as the user sees it, also saved as /tmp/quillfen-<name>.png.
    QImage Grab(const std::string& name)
    {
        widget->Invalidate(true);
        widget->UpdateWindow();
        QImage shot = widget->viewport()->grab().toImage();
        shot.save(QString::fromStdString("/tmp/quillfen-" + name + ".png"));
        return shot;
    }

    // The page as the writer puts it out, with line feeds.
    std::string Written()
    {
        std::ostringstream out;
        int column = 0;
        root->WriteHtml(out, fFolder + "/", column);
        return out.str();
    }

    TStorageObjectText* TextAt(std::size_t i)
    {
        return dynamic_cast<TStorageObjectText*>(root->GetChildren().at(i));
    }
    // The box of the first line of text.
    static TRect FirstLine(TStorageObjectText* text)
    {
        return text->GetManipulationObjects().at(TStorageObjectText::kFirstLinePiece)->GetRect();
    }

    // Which pixels of box differ from the page colour, row by row.
    static std::vector<std::string> Ink(const QImage& shot, const TRect& box, QRgb page)
    {
        std::vector<std::string> rows;
        for (int y = box.top; y < box.bottom; ++y) {
            std::string row;
            for (int x = box.left; x < box.right; ++x)
                row += shot.pixel(x, y) == page ? '.' : '#';
            rows.push_back(row);
        }
        return rows;
    }
    static int Count(const std::vector<std::string>& ink)
    {
        int n = 0;
        for (const std::string& row : ink)
            for (char c : row)
                n += c == '#';
        return n;
    }

    std::unique_ptr<kvadViewWidget> widget;
    kvadWindowView* view = nullptr;
    TStorageObjectMain* root = nullptr;
    std::string fFolder;
};

} // namespace

TEST_F(ViewAsBrowser, APageWithoutBackgroundColourIsWhiteAndAChosenGreyIsGrey)
{
    struct Case {
        const char* what;
        const char* html; // "" for a new page
        QRgb shown;
        const char* body;
    };
    const Case cases[] = {
        {"new page", "", qRgb(255, 255, 255), "<BODY VLink = \"#FF0000\">"},
        // A page read keeps the colours it set and gains none.
        {"page without BGCOLOR", "<BODY><P>Hello</P>", qRgb(255, 255, 255), "<BODY>"},
        {"page in grey", "<BODY BGCOLOR=\"#C0C0C0\"><P>Hello</P>", qRgb(192, 192, 192),
         "<BODY BGCOLOR = \"#C0C0C0\">"},
    };
    for (const Case& c : cases) {
        Open(c.html);
        const QImage shot = Grab("background");
        EXPECT_EQ(shot.pixel(shot.width() - 3, shot.height() - 3), c.shown) << c.what;
        EXPECT_EQ(shot.pixel(2, 2), c.shown) << c.what;
        const std::string page = Written();
        const std::size_t at = page.find("<BODY");
        EXPECT_EQ(page.substr(at, page.find('>', at) + 1 - at), c.body) << c.what;
    }
    // A new page the user colours light grey writes it.
    Open("");
    root->SetBackgroundColor(RGB(192, 192, 192));
    EXPECT_NE(Written().find("<BODY BGCOLOR = \"#C0C0C0\""), std::string::npos);
}

TEST_F(ViewAsBrowser, EveryHeadingIsBoldAndH5IsBoldTextOfTheBaseSize)
{
    // The weight each heading command names: all of them "Bold".
    for (int kind = pkH1; kind <= pkH6; ++kind) {
        TStorageObjectText heading(nullptr, nullptr, kind);
        EXPECT_EQ(
            TFontCacheItem::SpecFor(heading.GetCharData()[0], "Times New Roman", "Courier New", -16)
                .weight,
            700)
            << kind;
    }
    Open("<H5>Heading</H5><P><B>Heading</B></P><P>Heading</P>");
    const QImage shot = Grab("h5");
    const QRgb white = qRgb(255, 255, 255);
    TRect h5 = FirstLine(TextAt(0));
    TRect bold = FirstLine(TextAt(1));
    TRect plain = FirstLine(TextAt(2));
    ASSERT_EQ(h5.Height(), bold.Height());
    // The same ink as bold text of the same size, and more than plain text.
    EXPECT_EQ(Ink(shot, h5, white), Ink(shot, bold, white));
    EXPECT_GT(Count(Ink(shot, h5, white)), Count(Ink(shot, plain, white)) * 11 / 10);
    // Read back, H5 writes no B.
    EXPECT_NE(Written().find("<H5>Heading\n</H5>"), std::string::npos);
}

TEST_F(ViewAsBrowser, LinksAreUnderlinedAndTargetsAreNot)
{
    Open("<P><A HREF=\"next.htm\">Linked</A></P><P><U>Linked</U></P>"
         "<P><A NAME=\"here\">Linked</A></P><P>Linked</P>");
    const QImage shot = Grab("links");
    const QRgb white = qRgb(255, 255, 255);
    const auto link = Ink(shot, FirstLine(TextAt(0)), white);
    // The link is drawn in its colour, with the underline that U draws.
    EXPECT_EQ(link, Ink(shot, FirstLine(TextAt(1)), white));
    EXPECT_EQ(Ink(shot, FirstLine(TextAt(2)), white), Ink(shot, FirstLine(TextAt(3)), white));
    EXPECT_GT(Count(link), Count(Ink(shot, FirstLine(TextAt(3)), white)));
}

TEST_F(ViewAsBrowser, ListItemsMadeInTheProgramAreWrittenAsTheViewSpacesThem)
{
    Open("");
    // The empty page's text takes the focus; the list goes after it, and the
    // second item after the first.
    ASSERT_NE(view->GetSelectedElement(), nullptr);
    TScriptedDialogs dialogs;
    dialogs.ThenPress(TBAInsertDlg::IdAfter).ThenPress(TBAInsertDlg::IdAfter);
    view->ProcessCommand(CM_INSERTLIST);
    QTest::keyClicks(widget.get(), "First");
    view->ProcessCommand(CM_INSERTLISTITEM);
    QTest::keyClicks(widget.get(), "Second");

    // What a browser shows single-spaced: no paragraph in the items.
    const std::string page = Written();
    EXPECT_NE(page.find("\">\n\n  <LI>First</LI>\n  <LI>Second</LI>\n</UL>"), std::string::npos)
        << page;
    view->LayoutPage();
    auto* list = root->GetChildren().at(1);
    auto* first = dynamic_cast<TStorageObjectText*>(list->GetChildren().at(0)->GetChildren().at(0));
    auto* second =
        dynamic_cast<TStorageObjectText*>(list->GetChildren().at(1)->GetChildren().at(0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetParagraphKind(), pkPlain);
    // One line below the other (with the one pixel every block keeps below
    // it), as the bytes ask.
    EXPECT_EQ(FirstLine(second).top, FirstLine(first).bottom + 1);
    Grab("list-made");
}

TEST_F(ViewAsBrowser, ParagraphsInListItemsReadFromAFileAreSpacedAsBrowsersSpaceThem)
{
    const std::string html = "<UL>\n  <LI><P>One\n</P></LI>\n  <LI><P>Two\n</P></LI>\n</UL>\n";
    Open("<BODY>" + html + "</BODY>");
    const QImage shot = Grab("list-read");
    auto* list = root->GetChildren().at(0);
    auto* firstItem = dynamic_cast<TStorageObjectListItem*>(list->GetChildren().at(0));
    auto* secondItem = dynamic_cast<TStorageObjectListItem*>(list->GetChildren().at(1));
    ASSERT_NE(secondItem, nullptr);
    auto* one = dynamic_cast<TStorageObjectText*>(firstItem->GetChildren().at(0));
    auto* two = dynamic_cast<TStorageObjectText*>(secondItem->GetChildren().at(0));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetParagraphKind(), pkP);
    // The paragraph's margin stands between the items: one blank line, as
    // high as the paragraph's font, as between two paragraphs (with the one
    // pixel every block keeps below it).
    const int line = FirstLine(one).Height();
    EXPECT_EQ(FirstLine(two).top - FirstLine(one).bottom, line + 1);
    EXPECT_EQ(FirstLine(one).top, firstItem->GetMarker()->GetRect().top)
        << "the first item meets the list's own margin";

    // Each marker stands beside its item's first line, not in the space above.
    const QRgb white = qRgb(255, 255, 255);
    for (TStorageObjectListItem* item : {firstItem, secondItem}) {
        auto* text = dynamic_cast<TStorageObjectText*>(item->GetChildren().at(0));
        const TRect marker = item->GetMarker()->GetRect();
        const TRect beside(marker.left, FirstLine(text).top, marker.right, FirstLine(text).bottom);
        const TRect above(marker.left, marker.top, marker.right, FirstLine(text).top);
        EXPECT_GT(Count(Ink(shot, beside, white)), 10);
        EXPECT_EQ(Count(Ink(shot, above, white)), 0);
    }
    // The page is written back as it came.
    EXPECT_NE(Written().find("<UL>\n\n  <LI><P>One\n</P>\n</LI>"), std::string::npos) << Written();
}
