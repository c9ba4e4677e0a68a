// The "Image Properties" sheet over a real image element, driven through its
// real widgets on the offscreen platform: what the pages show, what the
// validators refuse and say, what OK writes back (and the defaults the image
// element stores after it), that Cancel writes nothing, the page counter,
// the file chooser and the help.
#include "support/TElementTestTree.h"
#include "support/TScriptedDialogs.h"
#include "support/TTestElementDialogs.h"

#include "dialogs/ImageSheetRuns.h"
#include "dialogs/qt/ImagePropertiesSheet.h"
#include "dialogs/qt/TImageLayoutDlg.h"
#include "dialogs/qt/TImageNameDlg.h"
#include "dialogs/qt/TPropertyTab.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "platform/TFileDialog.h"
#include "platform/THelpEngine.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Keeps the raw flags of a shown message box, so a test can mask out the icon or compare the whole
// type.
struct TBox {
    std::string text;
    std::string caption;
    unsigned type;
};

class ImagePropertiesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        // The settings' defaults: a file that is not there.
        TAppData::LoadFile("/nonexistent/quillfen-image-properties.ini");
        fPreviousBoxes = SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned type) {
                boxes.push_back({text, caption, type});
                return DefaultMessageBoxAnswer(type);
            });
        view = std::make_unique<kvadWindowView>();
        view->SetWindow(&window);
        text = new TStorageObjectText(view->GetRoot(), view.get(), 1);
        view->GetRoot()->GetChildren().push_back(text);
        image = std::make_unique<TStorageObjectImage>(text, view.get());
        image->SetText("/pics/Logo.gif", "");
        *image->GetAlt() = "Our Logo";
        image->SetAlign(acMiddle);
        image->SetWidth(40);
        image->SetVSpace(5);
    }
    void TearDown() override
    {
        sheet.reset();
        image.reset();
        view.reset();
        SetMessageBoxHandler(fPreviousBoxes);
        TTestElementDialogs::SetSheetRunner(nullptr);
        TAppData::ResetForTesting();
    }

    // The sheet shown, with the page chosen first.
    void Open(int firstPage)
    {
        // Assigning over an earlier sheet destroys it after the new one is built. From then until
        // the two casts below, layout and name still point at pages of the old sheet.
        sheet = MakeImagePropertiesSheet(nullptr, *image, firstPage);
        sheet->Open();
        // A failed ASSERT returns from this helper alone, and the calling test runs on with
        // whatever layout and name held before.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        // Page indexes follow the order of the tabs: with Layout first it is page 0 and Image page
        // 1, otherwise the two swap. The casts catch a sheet that puts them elsewhere.
        layout = dynamic_cast<TImageLayoutDlg*>(
            sheet->GetPage(firstPage == TStorageObjectImage::spLayoutFirst ? 0 : 1));
        name = dynamic_cast<TImageNameDlg*>(
            sheet->GetPage(firstPage == TStorageObjectImage::spLayoutFirst ? 1 : 0));
        ASSERT_NE(layout, nullptr);
        ASSERT_NE(name, nullptr);
    }
    // Gives the real widget, needed for key events. SetControlText puts text in directly and so
    // gets past the typing rule.
    QLineEdit* Edit(TPropertyPage* page, int id) { return page->ControlAs<QLineEdit>(id); }
    // Button 1 is OK and button 2 is Cancel. The result is 1 when the sheet accepts and 0 when a
    // page refuses and the sheet stays up.
    int PressOk() { return sheet->Press(1); }

    // The fields the sheet edits, to compare before and after.
    struct TFields {
        // Strings are held by value, so a snapshot does not change when the element is written
        // later.
        std::string path, alt;
        int align, border, width, height, vspace, hspace;
        bool operator==(const TFields& o) const
        {
            return path == o.path && alt == o.alt && align == o.align && border == o.border &&
                   width == o.width && height == o.height && vspace == o.vspace &&
                   hspace == o.hspace;
        }
    };
    TFields Fields()
    {
        return {*image->GetPath(), *image->GetAlt(),   image->GetAlign(),  image->GetBorder(),
                image->GetWidth(), image->GetHeight(), image->GetVSpace(), image->GetHSpace()};
    }

    // Grows through the whole test; a test that expects an exact count after earlier boxes has to
    // clear it first.
    std::vector<TBox> boxes;
    // Declared before the view that keeps its address, so it is destroyed after it.
    TElementsTestWindow window;
    std::unique_ptr<kvadWindowView> view;
    TStorageObjectText* text = nullptr; // owned by the page root
    std::unique_ptr<TStorageObjectImage> image;
    std::unique_ptr<TPropertyDialog> sheet;
    // This pointer and the next belong to the sheet and are valid just until it is reset or
    // replaced.
    TImageLayoutDlg* layout = nullptr;
    TImageNameDlg* name = nullptr;

  private:
    TMessageBoxHandler fPreviousBoxes;
};

} // namespace

TEST_F(ImagePropertiesTest, ThePagesShowTheImage)
{
    // Pages are built for both tabs at once, so the hidden Image page can be read below without
    // being selected.
    Open(TStorageObjectImage::spLayoutFirst);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Image Properties"));
    EXPECT_EQ(sheet->DialogId(), 19);
    QTabBar* strip = sheet->GetTab()->Strip();
    ASSERT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->tabText(0), QStringLiteral(" Layout "));
    EXPECT_EQ(strip->tabText(1), QStringLiteral(" Image "));
    EXPECT_TRUE(layout->isVisible());
    EXPECT_FALSE(name->isVisible());

    // Follows from the acMiddle given in SetUp. The edits after it show two treatments of a
    // missing number: BORDER and HSPACE get a default (2 and 0), while HEIGHT is left blank.
    EXPECT_TRUE(layout->IsChecked(TImageLayoutDlg::IdMiddle));
    EXPECT_EQ(layout->GetControlText(TImageLayoutDlg::IdBorder), "2"); // absent
    EXPECT_EQ(layout->GetControlText(TImageLayoutDlg::IdWidth), "40");
    EXPECT_EQ(layout->GetControlText(TImageLayoutDlg::IdHeight), ""); // absent
    EXPECT_EQ(layout->GetControlText(TImageLayoutDlg::IdVSpace), "5");
    EXPECT_EQ(layout->GetControlText(TImageLayoutDlg::IdHSpace), "0"); // absent
    EXPECT_EQ(name->GetControlText(TImageNameDlg::IdFileName), "/pics/Logo.gif");
    EXPECT_EQ(name->GetControlText(TImageNameDlg::IdAltText), "Our Logo");

    // The Image page first for "Change image...".
    sheet.reset();
    Open(TStorageObjectImage::spImageFirst);
    EXPECT_EQ(sheet->GetTab()->Strip()->tabText(0), QStringLiteral(" Image "));
    EXPECT_TRUE(name->isVisible());
    // Clicking the other tab shows the other page.
    strip = sheet->GetTab()->Strip();
    // Tab 1 is Layout here, because the Image page took position 0. A real mouse click is used so
    // that the strip's own signal does the switching.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_TRUE(layout->isVisible());
    EXPECT_FALSE(name->isVisible());
}

TEST_F(ImagePropertiesTest, AlignmentsOtherThanTopAndMiddleShowBottom)
{
    for (int align :
         {-1, int(acNone), int(acLeft), int(acRight), int(acBottom), int(acAbsMiddle)}) {
        image->SetAlign(align);
        Open(TStorageObjectImage::spLayoutFirst);
        EXPECT_TRUE(layout->IsChecked(TImageLayoutDlg::IdBottom)) << align;
        // Left as shown, the alignment stays the image's own.
        EXPECT_EQ(PressOk(), 1);
        EXPECT_EQ(image->GetAlign(), align) << align;
    }
    image->SetAlign(acLeft);
    Open(TStorageObjectImage::spLayoutFirst);
    layout->Press(TImageLayoutDlg::IdMiddle);
    EXPECT_EQ(PressOk(), 1);
    EXPECT_EQ(image->GetAlign(), acMiddle);
    image->SetAlign(acTop);
    Open(TStorageObjectImage::spLayoutFirst);
    EXPECT_TRUE(layout->IsChecked(TImageLayoutDlg::IdTop));
    layout->Press(TImageLayoutDlg::IdMiddle);
    EXPECT_FALSE(layout->IsChecked(TImageLayoutDlg::IdTop));
    EXPECT_EQ(PressOk(), 1);
    EXPECT_EQ(image->GetAlign(), acMiddle);
}

TEST_F(ImagePropertiesTest, OkWritesBackAndTheElementStoresTheDefaults)
{
    InstallImagePropertiesSheet();
    TScriptedDialogs script;
    script.Then([](TDialogControls& dialog) {
        // The current page is Layout: its ids answer.
        dialog.SetControlText(TImageLayoutDlg::IdHSpace, "12");
        dialog.SetControlText(TImageLayoutDlg::IdHeight, "");
        return dialog.Press(1);
    });
    EXPECT_TRUE(image->EditProperties());
    EXPECT_EQ(script.Shown(), (std::vector<int>{19}));
    // An absent BORDER shown as 2 and left so stays absent; the typed 12 is
    // stored.
    EXPECT_EQ(image->GetBorder(), -1);
    EXPECT_EQ(image->GetVSpace(), 5);
    EXPECT_EQ(image->GetHSpace(), 12);
    EXPECT_EQ(image->GetWidth(), 40);
    EXPECT_EQ(image->GetHeight(), -1); // an empty edit stays absent
    EXPECT_EQ(image->GetAlign(), acMiddle);
    EXPECT_EQ(*image->GetAlt(), "Our Logo");
    // The defaults of the next image.
    EXPECT_EQ(TAppData::Get(sidImageAlignment), acMiddle);
    EXPECT_EQ(TAppData::Get(sidImageBorder), -1);
    EXPECT_EQ(TAppData::Get(sidImageTBMargin), 5);
    EXPECT_EQ(TAppData::Get(sidImageLRMargin), 12);
}

TEST_F(ImagePropertiesTest, TheFileNameKeepsItsCaseAndAClearedBorderIsAbsent)
{
    Open(TStorageObjectImage::spImageFirst);
    name->SetControlText(TImageNameDlg::IdFileName, "/Pics/New Logo.GIF");
    name->SetControlText(TImageNameDlg::IdAltText, "Mixed Case ALT");
    // The Layout page is hidden at this point, and OK still collects its edits. Clearing matters:
    // an untouched missing border would be stored as 2, an emptied one as -1.
    layout->SetControlText(TImageLayoutDlg::IdBorder, "");
    EXPECT_EQ(PressOk(), 1);
    // File names are case-sensitive here: the name is stored as typed.
    EXPECT_EQ(*image->GetPath(), "/Pics/New Logo.GIF");
    EXPECT_EQ(*image->GetAlt(), "Mixed Case ALT");
    EXPECT_EQ(image->GetBorder(), -1);
}

// Each case makes one edit invalid on the page that is not shown, so the sheet has to check both
// pages, turn to the refusing one and write neither.
TEST_F(ImagePropertiesTest, ValidatorsRefuseWithTheFieldsName)
{
    struct TCase {
        int edit;
        const char* text;
        const char* message;
        const char* caption; // "" shows the program's title
    };
    // The spacing limits are passed by one (101) and by far (250), the border limit by one (11).
    // WIDTH and HEIGHT have no range case, just characters that are not digits.
    const TCase cases[] = {
        {TImageLayoutDlg::IdHSpace, "101", "Left-Right value is not in the range 0 to 100.",
         "Quillfen"},
        {TImageLayoutDlg::IdVSpace, "250", "Top-Bottom value is not in the range 0 to 100.",
         "Quillfen"},
        {TImageLayoutDlg::IdBorder, "11", "Border Thickness value is not in the range 0 to 10.",
         "Quillfen"},
        // Put in past the typing rule, as a paste of other text could.
        {TImageLayoutDlg::IdWidth, "12px", "Invalid character in input", ""},
        {TImageLayoutDlg::IdHeight, "-5", "Invalid character in input", ""},
    };
    // Taken once for all cases, which works because a refused OK leaves the element untouched.
    const TFields before = Fields();
    for (const TCase& c : cases) {
        // Every case expects exactly one box, so those of the previous case must go.
        boxes.clear();
        // With the Image page current and a new name typed on it.
        Open(TStorageObjectImage::spImageFirst);
        name->SetControlText(TImageNameDlg::IdFileName, "/pics/other.gif");
        layout->SetControlText(c.edit, c.text);
        EXPECT_EQ(PressOk(), 0) << c.text;
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, c.caption);
        // The mask drops the button bits, leaving the icon alone to be compared.
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
        // The refusing page is shown with the focus on the edit; nothing was written.
        EXPECT_TRUE(layout->isVisible());
        // The sheet's own focusWidget is asked, which does not depend on the offscreen window
        // being the active one.
        EXPECT_EQ(sheet->focusWidget(), layout->Control(c.edit)) << c.text;
        // The name typed on the Image page was valid, so this also shows that no page writes
        // before the others have been checked.
        EXPECT_TRUE(Fields() == before) << c.text;
    }
    // In range, empty and the limits pass.
    boxes.clear();
    // A new sheet starts from the element's values, so the text refused in the last case is gone.
    Open(TStorageObjectImage::spLayoutFirst);
    layout->SetControlText(TImageLayoutDlg::IdHSpace, "100");
    layout->SetControlText(TImageLayoutDlg::IdVSpace, "");
    layout->SetControlText(TImageLayoutDlg::IdBorder, "10");
    EXPECT_EQ(PressOk(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(image->GetHSpace(), 100);
    // The emptied edit replaces the 5 from SetUp with -1, so blank means absent and is not read as
    // zero.
    EXPECT_EQ(image->GetVSpace(), -1);
    EXPECT_EQ(image->GetBorder(), 10);
}

TEST_F(ImagePropertiesTest, OnlyDigitsCanBeTyped)
{
    Open(TStorageObjectImage::spLayoutFirst);
    for (int id :
         {TImageLayoutDlg::IdHSpace, TImageLayoutDlg::IdWidth, TImageLayoutDlg::IdBorder}) {
        QLineEdit* edit = Edit(layout, id);
        edit->clear();
        QTest::keyClicks(edit, "1a-2.x3");
        EXPECT_EQ(edit->text(), QStringLiteral("123")) << id;
    }
    // Nine digits at most.
    QLineEdit* width = Edit(layout, TImageLayoutDlg::IdWidth);
    width->clear();
    QTest::keyClicks(width, "12345678901");
    EXPECT_EQ(width->text(), QStringLiteral("123456789"));
}

TEST_F(ImagePropertiesTest, CancelWritesNothing)
{
    const TFields before = Fields();
    // Read before the sheet is shown, since an accepted sheet would have changed it.
    const int borderDefault = TAppData::Get(sidImageBorder);
    InstallImagePropertiesSheet();
    TScriptedDialogs script;
    // Both new values are valid, so nothing but the Cancel can keep them out of the element.
    script.Then([](TDialogControls& dialog) {
        dialog.SetControlText(TImageLayoutDlg::IdBorder, "7");
        dialog.SetControlText(TImageLayoutDlg::IdWidth, "300");
        return dialog.Press(2);
    });
    EXPECT_FALSE(image->EditProperties());
    EXPECT_TRUE(Fields() == before);
    EXPECT_EQ(TAppData::Get(sidImageBorder), borderDefault);
    EXPECT_FALSE(view->IsModified());

    // Escape in a page, and closing the window, cancel as well.
    Open(TStorageObjectImage::spImageFirst);
    name->SetControlText(TImageNameDlg::IdFileName, "/pics/x.gif");
    // The key goes to the edit and not to the sheet, to prove that a field with the focus does not
    // swallow Escape.
    QTest::keyClick(Edit(name, TImageNameDlg::IdFileName), Qt::Key_Escape);
    EXPECT_EQ(sheet->EndCode(), 2);
    Open(TStorageObjectImage::spImageFirst);
    name->SetControlText(TImageNameDlg::IdAltText, "changed");
    // Closing the window must end with the same code as the Cancel button, 2, or a caller could
    // take it for OK.
    sheet->close();
    EXPECT_EQ(sheet->EndCode(), 2);
    EXPECT_TRUE(Fields() == before);
}

TEST_F(ImagePropertiesTest, OnlyOneCounterPerPage)
{
    // Another image on the page is the counter.
    view->AddCounter();
    Open(TStorageObjectImage::spLayoutFirst);
    // Taken after Open, which is fine because showing the sheet changes nothing in the element.
    const TFields before = Fields();
    // A valid change on the other page, there to reveal a partial write if the counter were
    // checked too late.
    layout->SetControlText(TImageLayoutDlg::IdBorder, "4");
    name->SetControlText(TImageNameDlg::IdFileName, "#####");
    EXPECT_EQ(PressOk(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Only one counter is allowed per page.");
    EXPECT_EQ(boxes[0].caption, "Quillfen");
    // The whole type is compared here: this is an information box, while the range refusals use
    // the exclamation icon.
    EXPECT_EQ(boxes[0].type, unsigned(MB_OK | MB_ICONINFORMATION));
    // The refused name is removed from the edit, and the Image page comes forward although Layout
    // was opened first.
    EXPECT_EQ(name->GetControlText(TImageNameDlg::IdFileName), "");
    EXPECT_TRUE(name->isVisible());
    // Refused before any page wrote: Cancel leaves the element as it was.
    EXPECT_EQ(sheet->Press(2), 2);
    EXPECT_TRUE(Fields() == before);
    EXPECT_EQ(view->GetCounterCount(), 1);
}

TEST_F(ImagePropertiesTest, TheCounterItselfCanBeEditedAndTurnedBack)
{
    // This image becomes the page's counter.
    Open(TStorageObjectImage::spImageFirst);
    name->SetControlText(TImageNameDlg::IdFileName, "#####");
    EXPECT_EQ(PressOk(), 1);
    EXPECT_EQ(view->GetCounterCount(), 1);
    // Copied out first, so SetText is not handed the very string it is about to replace.
    const std::string typed = *image->GetPath();
    image->SetText(typed, ""); // the builder parses the name after OK
    ASSERT_TRUE(image->IsPageCounter());

    // Its own properties are accepted without changes and count it once.
    Open(TStorageObjectImage::spLayoutFirst);
    // The view already counts one counter, yet OK passes, because that counter is this image. The
    // test before it has the same count and is refused, as the counter is another image.
    EXPECT_EQ(PressOk(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(view->GetCounterCount(), 1);

    // Back to a picture: the page has no counter any more.
    Open(TStorageObjectImage::spImageFirst);
    name->SetControlText(TImageNameDlg::IdFileName, "/pics/a.gif");
    EXPECT_EQ(PressOk(), 1);
    // The count has to drop, or no image could be made the counter again.
    EXPECT_EQ(view->GetCounterCount(), 0);
}

TEST_F(ImagePropertiesTest, BrowseChoosesAPictureFile)
{
    std::vector<std::string> filters;
    // Switched between the two calls, so one handler plays both a cancelled and an accepted file
    // dialog.
    bool choose = false;
    TFileDialogHandler previous =
        SetFileDialogHandler([&](TFileDialogKind kind, TOpenSaveData& data) {
            EXPECT_EQ(kind, TFileDialogKind::Open);
            EXPECT_TRUE(data.flags & OFN_FILEMUSTEXIST);
            filters.push_back(data.filter);
            // Returning false is the user's Cancel, and the edit must then keep its old name.
            if (!choose)
                return false;
            data.fileName = "/home/u/Pictures/Sun.jpg";
            return true;
        });
    Open(TStorageObjectImage::spImageFirst);
    name->Press(TImageNameDlg::IdBrowse);
    EXPECT_EQ(name->GetControlText(TImageNameDlg::IdFileName), "/pics/Logo.gif"); // cancelled
    choose = true;
    // The first browse went through Press, this one through a real click on the button, so both
    // ways in are covered.
    QTest::mouseClick(name->ControlAs<QPushButton>(TImageNameDlg::IdBrowse), Qt::LeftButton);
    // The handler refers to locals of this test, so it is taken out before they go.
    SetFileDialogHandler(previous);
    EXPECT_EQ(name->GetControlText(TImageNameDlg::IdFileName), "/home/u/Pictures/Sun.jpg");
    ASSERT_EQ(filters.size(), 2u);
    for (const char* pattern : {"*.gif", "*.jpg", "*.bmp", "*.pcx", "*.tif"})
        EXPECT_NE(filters[0].find(pattern), std::string::npos) << pattern;
    // Nothing is written before OK.
    EXPECT_EQ(*image->GetPath(), "/pics/Logo.gif");
    EXPECT_EQ(PressOk(), 1);
    EXPECT_EQ(*image->GetPath(), "/home/u/Pictures/Sun.jpg");
}

TEST_F(ImagePropertiesTest, F1OpensTheHelp)
{
    std::vector<unsigned> calls;
    THelpHandler previous = SetHelpHandler(
        [&](const std::string&, unsigned command, unsigned long, const std::string&) {
            // Returning true after this tells the caller that the help was opened.
            calls.push_back(command);
            return true;
        });
    Open(TStorageObjectImage::spLayoutFirst);
    // Sent to an edit inside the page, so the key has to find its way up to the sheet.
    QTest::keyClick(Edit(layout, TImageLayoutDlg::IdBorder), Qt::Key_F1);
    SetHelpHandler(previous);
    EXPECT_EQ(calls, (std::vector<unsigned>{HELP_CONTENTS}));
    // No end code yet: asking for help leaves the sheet open.
    EXPECT_EQ(sheet->EndCode(), 0);
}
