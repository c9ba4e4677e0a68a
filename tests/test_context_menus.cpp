// The elements' context menus on a real view widget offscreen: a right click
// on a text, a rule, a list item, an image and a form field shows its menu
// with the items, greys and checks the view's enablers give; the chosen
// command is carried out by the view once the click is handled. The image
// resize tracker follows mouse moves and ends on a release or Escape. The
// view's paste enabler asks the program's clipboard.
#include "document/TContextMenu.h"
#include "document/TElementMenus.h"
#include "document/TManipulationObject.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "platform/TClipboard.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/TQtContextMenu.h"
#include "shell/TQtResizeSource.h"
#include "shell/kvadApp.h"
#include "shell/kvadViewWidget.h"
#include "support/TMemoryClipboard.h"
#include "text/TStorageObjectText.h"
#include "view/TCommandTarget.h"
#include "view/kvadWindowView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

const char kPage[] = "<HTML><BODY>\n"
                     "<P>Plain words here</P>\n"
                     "<CENTER><P>Centred words</P></CENTER>\n"
                     "<HR>\n"
                     "<UL><LI>Item words</LI></UL>\n"
                     "<P>Pic <IMG WIDTH=40 HEIGHT=30> end</P>\n"
                     "<FORM><P><INPUT TYPE=\"CHECKBOX\" NAME=\"Box1\"> box</P></FORM>\n"
                     "</BODY></HTML>\n";

// What a shown menu held: "id text" per command item ("-" for a separator),
// with " (grey)" and " (checked)" marks.
using TShownMenu = std::vector<std::string>;

TShownMenu Describe(QMenu& menu)
{
    TShownMenu shown;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            shown.push_back("-");
            continue;
        }
        std::string line =
            std::to_string(action->data().toInt()) + " " + action->text().toStdString();
        if (!action->isEnabled())
            line += " (grey)";
        if (action->isChecked())
            line += " (checked)";
        shown.push_back(line);
    }
    return shown;
}

QAction* ActionFor(QMenu& menu, int command)
{
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->data().toInt() == command)
            return action;
    return nullptr;
}

class ContextMenus : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TFontBuilder::Configure("Times New Roman", "Courier New", -16);
        kvadApp::CancelMove();
        fOldBoxes =
            SetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
                boxes.push_back(text);
                return IDYES;
            });
        TQtContextMenu::Install();
        TQtResizeSource::Install();
        fOldShower = TQtContextMenu::SetShower([this](QMenu& menu, const QPoint& at) {
            shown.push_back(Describe(menu));
            shownAt = at;
            return pick != 0 ? ActionFor(menu, pick) : nullptr;
        });

        char folder[] = "/tmp/quillfen-ctxmenus-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;
        const std::string page = fFolder + "/page.htm";
        std::ofstream(page, std::ios::binary) << kPage;
        auto owned = std::make_unique<kvadWindowView>();
        owned->SetDocPath(page);
        widget = std::make_unique<kvadViewWidget>(std::move(owned));
        widget->resize(500, 600);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        view = widget->View();
        view->LayoutPage();
        boxes.clear();
    }
    void TearDown() override
    {
        widget.reset();
        TQtContextMenu::SetShower(fOldShower);
        TElementMenus::Install(nullptr);
        TTrackMessageSources::Install(nullptr);
        SetMessageBoxHandler(fOldBoxes);
        std::filesystem::remove_all(fFolder);
        TAppData::ResetForTesting();
    }

    // The page's elements of kind, depth first.
    std::vector<TStorageObject*> OfKind(TElementKind kind)
    {
        std::vector<TStorageObject*> found;
        std::function<void(TStorageObject*)> walk = [&](TStorageObject* e) {
            if (e->GetKind() == kind)
                found.push_back(e);
            for (TStorageObject* child : e->GetChildren())
                walk(child);
            if (auto* text = dynamic_cast<TStorageObjectText*>(e))
                for (const TCharData& data : text->GetCharData())
                    if (data.fObject != nullptr && data.fObject->GetKind() == kind)
                        found.push_back(data.fObject);
        };
        walk(view->GetRoot());
        return found;
    }
    // A client point inside the first line of a text, near its left end.
    static QPoint InLine(TStorageObject* text)
    {
        const TRect line = text->GetManipulationObjects().at(4)->GetRect();
        return QPoint(line.left + 3, (line.top + line.bottom) / 2);
    }
    static QPoint Centre(const TRect& r)
    {
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void RightClick(const QPoint& client)
    {
        QTest::mouseClick(widget->viewport(), Qt::RightButton, Qt::NoModifier, client);
    }
    // Lets the posted command run.
    static void Settle() { QCoreApplication::sendPostedEvents(); }

    std::unique_ptr<kvadViewWidget> widget;
    kvadWindowView* view = nullptr;
    std::vector<TShownMenu> shown;
    QPoint shownAt;
    int pick = 0;
    std::vector<std::string> boxes;

  private:
    std::string fFolder;
    TMessageBoxHandler fOldBoxes;
    TQtContextMenu::TShower fOldShower;
};

const TShownMenu kWholeText = {"10313 12 Point (checked)",
                               "-",
                               "10106  9 Point Bold  (H6)",
                               "10105 10 Point Bold  (H5)",
                               "10104 14 Point Bold  (H4)",
                               "10103 18 Point Bold  (H3)",
                               "10102 20 Point Bold  (H2)",
                               "10101 24 Point Bold  (H1)",
                               "-",
                               "10315 Indent",
                               "10033 Center",
                               "-",
                               "10313 Plain (checked)",
                               "10314 Monospace",
                               "-",
                               "10038 Move this text element",
                               "-",
                               "10020 Delete this text element\tCtrl+Del"};

TShownMenu With(TShownMenu menu, const std::string& from, const std::string& to)
{
    for (std::string& line : menu)
        if (line == from)
            line = to;
    return menu;
}

} // namespace

TEST_F(ContextMenus, EachElementShowsItsMenuWithTheViewsStates)
{
    TStorageObject* plain = OfKind(ekText).at(0);
    TStorageObject* centred = OfKind(ekText).at(1);
    TStorageObject* itemText = OfKind(ekListItem).at(0)->GetChildren().at(0);
    TStorageObject* rule = OfKind(ekHR).at(0);
    // Left of the item's text: the item's own.
    const TRect item = OfKind(ekListItem).at(0)->GetRect();
    const TRect itemTextBox = itemText->GetRect();
    ASSERT_GT(itemTextBox.left, item.left + 2);
    TStorageObject* image = OfKind(ekImage).at(0);
    TStorageObject* field = OfKind(ekInput).at(0);

    struct TCase {
        const char* what;
        QPoint at;
        TShownMenu menu;
    };
    const TCase cases[] = {
        {"plain text", InLine(plain), kWholeText},
        // The text's check comes from the element and the enabler alike.
        {"centred text", InLine(centred),
         With(kWholeText, "10033 Center", "10033 Center (checked)")},
        // Centring is not for the text of a list item: the enabler greys it.
        {"text of a list item", InLine(itemText),
         With(kWholeText, "10033 Center", "10033 Center (grey)")},
        {"rule",
         Centre(rule->GetRect()),
         {"10032 Edit properties...", "10025 Delete this Rule\tDel", "10038 Move this rule"}},
        {"list item",
         QPoint(item.left + 2, (item.top + item.bottom) / 2),
         {"10404 Delete this List Item\tDel", "10038 Move this list item"}},
        {"image",
         Centre(image->GetManipulationObjects().at(0)->GetRect()),
         {"10354 Edit Image Properties...", "103 Resize...", "-", "10415 Delete this image"}},
        {"checkbox",
         Centre(field->GetManipulationObjects().at(0)->GetRect()),
         {"10354 Edit Checkbox properties...", "-", "10415 Delete this Checkbox"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        RightClick(c.at);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.menu);
        // The menu opens where the click was, on the screen.
        EXPECT_EQ(shownAt, widget->viewport()->mapToGlobal(c.at));
    }
}

TEST_F(ContextMenus, TheChosenCommandReachesTheViewAfterTheClick)
{
    TStorageObject* plain = OfKind(ekText).at(0);
    pick = CM_FORMATCENTER;
    RightClick(InLine(plain));
    Settle();
    EXPECT_TRUE(plain->IsCentered());

    // "Delete this image" asks (notify on delete is on) and deletes it.
    TAppData::Set(sidNotifyOnDelete, 1);
    TStorageObject* image = OfKind(ekImage).at(0);
    auto* text = dynamic_cast<TStorageObjectText*>(image->GetParent());
    ASSERT_NE(text, nullptr);
    const std::size_t length = text->GetText().size();
    pick = CM_DELETEOBJECT;
    RightClick(Centre(image->GetManipulationObjects().at(0)->GetRect()));
    // Nothing happened yet: the command waits for the click to be handled.
    EXPECT_EQ(OfKind(ekImage).size(), 1u);
    Settle();
    EXPECT_TRUE(OfKind(ekImage).empty());
    EXPECT_EQ(text->GetText().size(), length - 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Are you sure you want to delete this element? (Image)");
}

TEST_F(ContextMenus, TheMenuRunsModallyAndAKeyChoosesAnItem)
{
    TQtContextMenu::SetShower(nullptr);
    TStorageObject* rule = OfKind(ekHR).at(0);
    TAppData::Set(sidNotifyOnDelete, 0);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        seen = true;
        menu->setActiveAction(ActionFor(*menu, CM_DELETETHISELEMENT));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    RightClick(Centre(rule->GetRect()));
    EXPECT_TRUE(seen);
    Settle();
    EXPECT_TRUE(OfKind(ekHR).empty());
}

TEST_F(ContextMenus, ResizeFollowsTheMouseUntilTheRelease)
{
    auto* image = static_cast<TStorageObjectImage*>(OfKind(ekImage).at(0));
    // The picture's area in client coordinates, as the tracker starts it.
    const TRect box = image->GetPiece()->GetRect();
    ASSERT_GT(box.Width(), 0);
    QWidget* client = widget->viewport();
    // The right click puts the caret before the image; the command then
    // runs the tracker, which the timer's input ends.
    RightClick(Centre(box));
    Settle();
    QTimer::singleShot(0, [&] {
        // The band's corner follows the pointer; the release takes it.
        QTest::mouseMove(client, QPoint(box.left + 20, box.top + 20));
        QTest::mouseMove(client, QPoint(box.left + 70, box.top + 55));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier,
                            QPoint(box.left + 70, box.top + 55));
    });
    view->ProcessCommand(CM_IMAGERESIZE);
    const int left = box.right - 2 - 40; // no HSPACE, the default border of 2
    const int top = box.bottom - 2 - 30;
    EXPECT_EQ(image->GetWidth(), box.left + 70 - left);
    EXPECT_EQ(image->GetHeight(), box.top + 55 - top);
}

TEST_F(ContextMenus, EscapeCancelsTheResizeAndNoKeyReachesThePage)
{
    auto* image = static_cast<TStorageObjectImage*>(OfKind(ekImage).at(0));
    const TRect box = image->GetPiece()->GetRect();
    auto* text = dynamic_cast<TStorageObjectText*>(image->GetParent());
    const std::string before(text->GetText());
    // The right click puts the caret before the image; the command then
    // runs the tracker, which the timer's input ends.
    RightClick(Centre(box));
    Settle();
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(widget->viewport(), QPoint(box.left + 90, box.top + 90));
        QTest::keyClicks(widget.get(), "ab");
        QTest::keyClick(widget.get(), Qt::Key_Escape);
    });
    view->ProcessCommand(CM_IMAGERESIZE);
    EXPECT_EQ(image->GetWidth(), 40);
    EXPECT_EQ(image->GetHeight(), 30);
    EXPECT_EQ(text->GetText(), before);
}

TEST_F(ContextMenus, PasteIsEnabledByTheProgramsClipboard)
{
    TMemoryClipboard clipboard;
    TStorageObject* plain = OfKind(ekText).at(0);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, InLine(plain));
    ASSERT_EQ(view->GetSelectedElement(), plain);
    auto pasteEnabled = [&] {
        TCommandEnabler enabler(CM_EDITPASTE);
        view->CommandEnable(enabler);
        return enabler.IsEnabled();
    };
    EXPECT_FALSE(pasteEnabled());
    clipboard.PutTextFromOtherProgram("x");
    EXPECT_TRUE(pasteEnabled());
    EXPECT_EQ(clipboard.opens, clipboard.closes);
    EXPECT_FALSE(clipboard.open);
    {
        // While an operation holds the clipboard open, it cannot be opened.
        TClipboardSession session;
        ASSERT_TRUE(session.IsOpen());
        EXPECT_FALSE(pasteEnabled());
    }
    clipboard.busy = true;
    EXPECT_FALSE(pasteEnabled());
}
