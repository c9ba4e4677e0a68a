// The editing view's services: scroll bars in pixels on a real view widget
// offscreen, the page extent, counters, the file-name rule and the registry
// of target names with the duplicate-name warning scripted.
#include "dialogs/TDialogControls.h"
#include "document/TScroller.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "platform/TDC.h"
#include "settings/TAppData.h"
#include "shell/kvadViewWidget.h"
#include "view/kvadWindowView.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives the view's services through a real widget shown offscreen and through bare kvadWindowView
// objects that have no widget at all. The scroll bar tests set a page size on the view and then
// read ranges, positions and enabled state back from the widget. The registry tests replace the
// process-wide dialog handler with a script that records each warning and chooses the button.
// Anchors enter the registry either through SetName, which checks for duplicates, or through
// StoreTarget, which does not. Replaced handlers and changed settings must be put back, since they
// outlive a single test.
constexpr int kBottomMargin = 20;
constexpr int kRightMargin = 12;

class ViewWidgetTest : public ::testing::Test
{
  protected:
    // The margins are set before the widget and its view are built, so that the first layout
    // already sees them. The client size is read after the window is exposed, because the expected
    // ranges are computed from it. A failed ASSERT here makes gtest skip the test body, so the
    // tests can rely on view and client being set.
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TAppData::Set(sidBottomMargin, kBottomMargin);
        TAppData::Set(sidRightMargin, kRightMargin);
        widget = std::make_unique<kvadViewWidget>(std::make_unique<kvadWindowView>());
        widget->resize(400, 300);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        view = widget->View();
        client = widget->GetClientSize();
        ASSERT_GT(client.cx, 100);
        ASSERT_GT(client.cy, 100);
        // Start away from the origin so that putting the page back shows.
        widget->SetRange(1000, 1000);
        widget->ScrollTo(40, 50);
    }
    // Runs before the fixture's members are destroyed, so the widget is still alive while the
    // settings are reset.
    void TearDown() override { TAppData::ResetForTesting(); }

    std::unique_ptr<kvadViewWidget> widget;
    // Borrowed from widget, which took ownership of the view; it must not be used once widget is
    // gone.
    kvadWindowView* view = nullptr;
    TSize client;
};

// The fit is judged without the margin: a page exactly client.cy high needs no bar, although
// adding kBottomMargin would make it 20 pixels too tall. A bar that is not needed gets range 1 and
// position 0, which is why the fixture's scroll to (40, 50) has to disappear.
TEST_F(ViewWidgetTest, PageThatFitsDisablesBothBarsAtTheOrigin)
{
    view->SetDocHeight(client.cy); // as high as the window still fits
    // Shown, the page was laid out as wide as the window.
    ASSERT_EQ(view->GetDocWidth(), client.cx);
    view->UpdateScrollBars();

    EXPECT_FALSE(widget->IsScrollBarEnabled(TScrollBarSide::Vertical));
    EXPECT_FALSE(widget->IsScrollBarEnabled(TScrollBarSide::Horizontal));
    EXPECT_EQ(widget->XPos(), 0);
    EXPECT_EQ(widget->YPos(), 0);
    EXPECT_EQ(widget->XRange(), 1);
    EXPECT_EQ(widget->YRange(), 1);
    EXPECT_FALSE(widget->GetAutoMode());
}

TEST_F(ViewWidgetTest, TallPageScrollsVerticallyOnlyKeepingTheVerticalPosition)
{
    view->SetDocHeight(client.cy + 500);
    view->UpdateScrollBars();

    EXPECT_TRUE(widget->IsScrollBarEnabled(TScrollBarSide::Vertical));
    // The range is the page plus its margin less the window, so the window height cancels out: 500
    // + 20 = 520 for whatever client size the platform gives.
    EXPECT_EQ(widget->YRange(), client.cy + 500 + kBottomMargin - client.cy);
    // 50 lies within the new range of 520, so the position survives, while the horizontal one
    // falls from 40 to 0 because the width fits.
    EXPECT_EQ(widget->YPos(), 50);
    EXPECT_FALSE(widget->IsScrollBarEnabled(TScrollBarSide::Horizontal));
    EXPECT_EQ(widget->XPos(), 0);
    EXPECT_EQ(widget->XRange(), 1);
    // Automatic mode goes with the bars: on when either direction scrolls, off when the page fits
    // both ways.
    EXPECT_TRUE(widget->GetAutoMode());
}

TEST_F(ViewWidgetTest, WidePageScrollsHorizontallyOnly)
{
    view->SetDocHeight(10);
    view->UpdateScrollBars(); // both fit: ranges 1 and 1
    // Widening past the window returns true and sets up the horizontal bar by itself, before any
    // call to UpdateScrollBars. The range becomes 300 + 12 = 312.
    ASSERT_TRUE(view->ExtendDocWidth(unsigned(client.cx + 300)));
    EXPECT_TRUE(widget->IsScrollBarEnabled(TScrollBarSide::Horizontal));
    EXPECT_EQ(widget->XRange(), kRightMargin + client.cx + 300 - client.cx);
    EXPECT_EQ(widget->YRange(), 1);
    EXPECT_TRUE(widget->GetAutoMode());

    // The full recalculation must agree with the shortcut taken by ExtendDocWidth; otherwise the
    // range would jump at the next update.
    view->UpdateScrollBars();
    EXPECT_TRUE(widget->IsScrollBarEnabled(TScrollBarSide::Horizontal));
    EXPECT_FALSE(widget->IsScrollBarEnabled(TScrollBarSide::Vertical));
    EXPECT_EQ(widget->XRange(), client.cx + 300 + kRightMargin - client.cx);
    EXPECT_EQ(widget->YPos(), 0);
    EXPECT_TRUE(widget->GetAutoMode());
}

TEST_F(ViewWidgetTest, ExtendDocWidthNeverNarrowsAndLeavesAFittingPageAlone)
{
    view->SetDocHeight(10);
    view->UpdateScrollBars();
    // Shown, the page was laid out as wide as the window.
    EXPECT_FALSE(view->ExtendDocWidth(1));
    // A width below the present one is refused with false, leaving the page as wide as the window
    // and the bars untouched.
    EXPECT_FALSE(view->ExtendDocWidth(unsigned(client.cx - 10)));
    EXPECT_EQ(view->GetDocWidth(), client.cx);
    EXPECT_FALSE(widget->IsScrollBarEnabled(TScrollBarSide::Horizontal));
    EXPECT_FALSE(widget->GetAutoMode());

    ASSERT_TRUE(view->ExtendDocWidth(unsigned(client.cx + 50)));
    const int range = widget->XRange();
    // An equal width counts as no change too. The page stays 50 pixels wider than the window, and
    // the range stays at what the first call set.
    EXPECT_FALSE(view->ExtendDocWidth(unsigned(client.cx + 50)));
    EXPECT_FALSE(view->ExtendDocWidth(unsigned(client.cx)));
    EXPECT_EQ(view->GetDocWidth(), client.cx + 50);
    EXPECT_EQ(widget->XRange(), range);
}

TEST_F(ViewWidgetTest, ScrollerWorksInPixelsWithinItsRange)
{
    widget->SetRange(300, 200);
    // The first value is the horizontal step and the second the vertical one, so a line down from
    // 0 lands on 18.
    widget->SetLineSize(16, 18);
    widget->ScrollTo(0, 0);
    widget->VScroll(SB_LINEDOWN);
    EXPECT_EQ(widget->YPos(), 18);
    widget->HScroll(SB_PAGERIGHT);
    // One page to the right may go past the end, depending on the real window width, so the
    // expected position is cut off at the range of 300.
    EXPECT_EQ(widget->XPos(), std::min(300, widget->XPage()));
    widget->VScroll(SB_BOTTOM);
    // The range is itself a reachable position: the bottom is 200, not 199.
    EXPECT_EQ(widget->YPos(), 200);
    // Both directions overshoot in one call, and each is clamped on its own: x to 0 at the low
    // end, y to 200 at the high end.
    widget->ScrollBy(-1000, 1000);
    EXPECT_EQ(widget->XPos(), 0);
    EXPECT_EQ(widget->YPos(), 200);
}

TEST_F(ViewWidgetTest, ClientDeviceContextDrawsIntoWhatTheWindowShows)
{
    // The page paints its margins and the space below it in its own colour.
    view->GetRoot()->SetBackgroundColor(RGB(0, 0, 255));
    view->SetBackgroundColor(RGB(0, 0, 255));
    widget->Invalidate(true);
    // Invalidating merely marks the area; the update paints it now, so that the buffer can be read
    // on the next line.
    widget->UpdateWindow();
    EXPECT_EQ(widget->BackBuffer().size(), QSize(client.cx, client.cy));
    EXPECT_EQ(widget->BackBuffer().pixelColor(5, 5), QColor(0, 0, 255));

    std::unique_ptr<TDC> dc = widget->CreateClientDC();
    ASSERT_NE(dc, nullptr);
    dc->FillRect(TRect(10, 10, 20, 20), TBrush::Solid(RGB(255, 0, 0)));
    // The context is given up before the pixels are read, so the drawing is finished by then.
    dc.reset();
    EXPECT_EQ(widget->BackBuffer().pixelColor(15, 15), QColor(255, 0, 0));
    // x = 25 lies outside the rectangle from 10 to 20, which shows that the fill stayed within its
    // bounds.
    EXPECT_EQ(widget->BackBuffer().pixelColor(25, 15), QColor(0, 0, 255));

    // Erasing paints the page colour over what was drawn.
    widget->Invalidate(true);
    widget->UpdateWindow();
    EXPECT_EQ(widget->BackBuffer().pixelColor(15, 15), QColor(0, 0, 255));
}

// A view being read, as the window life marks it.
class TLoadingView : public kvadWindowView
{
  public:
    // Gives the test access to the inherited loading mark, so no document has to be read.
    void SetLoading(int loading) { fLoading = loading; }
};

TEST(ViewCursors, MainWindowWaitsAndTheArrowWaitsForTheEndOfLoading)
{
    auto owned = std::make_unique<TLoadingView>();
    // The plain pointer is taken before the move, since owned is empty once the widget has the
    // view.
    TLoadingView* view = owned.get();
    kvadViewWidget widget(std::move(owned));
    widget.show();
    view->ShowWaitCursor();
    EXPECT_EQ(widget.window()->cursor().shape(), Qt::WaitCursor);
    view->SetLoading(1);
    view->ShowArrowCursor();
    // While the loading mark is set, a request for the arrow leaves the wait cursor in place; it
    // has to be asked for again after loading ends. The cursor is looked up on the top-level
    // window, not on the view widget.
    EXPECT_EQ(widget.window()->cursor().shape(), Qt::WaitCursor);
    view->SetLoading(0);
    view->ShowArrowCursor();
    EXPECT_EQ(widget.window()->cursor().shape(), Qt::ArrowCursor);
}

// The view is used without a widget here: its client rectangle is empty, and the page measures
// start at 1 rather than 0.
TEST(ViewServices, StartsEmptyAndKeepsItsMarksAndCounters)
{
    kvadWindowView view;
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(view.GetDocHeight(), 1);
    EXPECT_EQ(view.GetDocWidth(), 1);
    EXPECT_EQ(view.GetCounterCount(), 0);
    EXPECT_EQ(view.GetLastTarget(), nullptr);
    EXPECT_EQ(view.GetTargetCount(), 0);
    EXPECT_TRUE(view.GetClientRect().IsEmpty());

    EXPECT_TRUE(view.SetModified());
    EXPECT_TRUE(view.IsModified());
    // Removing from zero must leave zero. If the count went to -1, the two additions and one
    // removal below would end at 0 instead of 1.
    view.RemoveCounter();
    EXPECT_EQ(view.GetCounterCount(), 0);
    view.AddCounter();
    view.AddCounter();
    view.RemoveCounter();
    EXPECT_EQ(view.GetCounterCount(), 1);
}

struct FileNameCase {
    const char* given;
    const char* cleaned;
    int message; // 0 none, else the string id shown
};

// Each refused byte becomes one underscore, so the length is kept. One replacement gives the
// singular text 68 and several give 69: "me & you.htm" has three and turns into "me___you.htm".
// The return value tells whether the name was changed.
TEST(ViewServices, CleanFileNameReplacesWhatServersRefuseAndSaysSo)
{
    const FileNameCase cases[] = {
        {"Index.htm", "Index.htm", 0},
        {"a$b_c-d.e+f9", "a$b_c-d.e+f9", 0},  // every allowed punctuation mark
        {"my page.htm", "my_page.htm", 68},   // one blank
        {"me & you.htm", "me___you.htm", 69}, // blank, ampersand, blank
        {"caf\xE9.htm", "caf_.htm", 68},      // bytes above 127 are refused
        {"50%s.htm", "50_s.htm", 68},         // a name is never read as a format
    };
    for (const FileNameCase& c : cases) {
        std::vector<std::string> texts;
        std::vector<std::string> captions;
        std::vector<unsigned> types;
        // The handler refers to vectors that live for one pass of the loop, so it must be replaced
        // before the pass ends.
        auto old =
            SetMessageBoxHandler([&](const std::string& t, const std::string& cap, unsigned type) {
                texts.push_back(t);
                captions.push_back(cap);
                types.push_back(type);
                return IDOK;
            });
        kvadWindowView view;
        std::string name = c.given;
        EXPECT_EQ(view.CleanFileName(name), c.message != 0) << c.given;
        EXPECT_EQ(name, c.cleaned);
        // Restored ahead of the ASSERT below, which leaves the function on failure and would
        // otherwise keep a handler with dangling references installed.
        SetMessageBoxHandler(old);
        if (c.message == 0) {
            EXPECT_TRUE(texts.empty()) << c.given;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << c.given;
        const std::string many = c.message == 69 ? "s" : "";
        const std::string article = c.message == 69 ? "" : "a ";
        EXPECT_EQ(texts[0], "The file name you have choosen \"" + std::string(c.given) +
                                "\" contains " + article + "charcter" + many +
                                " not allowed by most internet servers.\rThe file name has "
                                "been changed to \"" +
                                c.cleaned + "\".");
        EXPECT_EQ(captions[0], "Warning");
        EXPECT_EQ(types[0], unsigned(MB_OK | MB_ICONINFORMATION));
    }
}

// The registry of target names.

class RecordingSink : public TTargetNameSink
{
  public:
    // The text is copied into a std::string, so the list does not depend on the pointer after the
    // call.
    void AddName(const char* name) override { names.push_back(name); }
    std::vector<std::string> names;
};

// Ids of the duplicate-name warning: the name in question, the proposal box,
// and its buttons.
constexpr int kDuplicateDialog = 63;
constexpr int kNameText = 501;
constexpr int kProposalBox = 502;
constexpr int kOkButton = 1;
constexpr int kIgnoreButton = 1001;

// Scripts the duplicate-name warning. Each dialog is recorded as it first appears, before answer
// can edit it, so shown holds the original proposals. With no answer set, the ignore button is
// pressed and the name stays as given.
class RegistryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        oldHandler = SetDialogHandler([this](TDialogControls& dialog) {
            EXPECT_EQ(dialog.DialogId(), kDuplicateDialog);
            shown.push_back(
                {dialog.GetControlText(kNameText), dialog.GetControlText(kProposalBox)});
            return answer ? answer(dialog) : dialog.Press(kIgnoreButton);
        });
    }
    // The installed handler captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { SetDialogHandler(oldHandler); }

    // An anchor registered through SetName, so that its name is checked.
    TStorageObjectAnchor* Named(const std::string& name)
    {
        // The fixture owns the anchor and the caller gets a plain pointer. It stays valid as the
        // vector grows, because the vector moves the unique_ptrs and not the anchors.
        anchors.push_back(std::make_unique<TStorageObjectAnchor>(nullptr, &view));
        anchors.back()->SetName(name);
        return anchors.back().get();
    }
    std::vector<std::string> Names()
    {
        RecordingSink sink;
        view.EnumTargets(&sink);
        return sink.names;
    }

    kvadWindowView view;
    std::vector<std::unique_ptr<TStorageObjectAnchor>> anchors; // destroyed before view
    std::vector<std::pair<std::string, std::string>> shown;     // (name, proposal) per warning
    std::function<int(TDialogControls&)> answer;
    TDialogHandler oldHandler;
};

// Names are compared without regard to case, so "Top" clashes with "top", yet the proposal "Top_1"
// keeps the case that was given. Ignoring the warning still registers the target, so both names
// are enumerated.
TEST_F(RegistryTest, DuplicateIsProposedANumberAndIgnoreKeepsIt)
{
    Named("top");
    TStorageObjectAnchor* second = Named("Top");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>("Top", "Top_1")));
    EXPECT_EQ(second->GetName(), "Top");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Top", "top"}));
}

TEST_F(RegistryTest, ClosingTheWarningKeepsTheNameToo)
{
    Named("top");
    // 2 is neither the OK nor the ignore button; it stands for a dialog closed without pressing
    // either.
    answer = [](TDialogControls&) { return 2; };
    EXPECT_EQ(Named("TOP")->GetName(), "TOP");
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(view.GetTargetCount(), 2);
}

TEST_F(RegistryTest, AcceptingTheProposalRenamesTheTarget)
{
    Named("top");
    Named("top_1");
    answer = [](TDialogControls& d) { return d.Press(kOkButton); };
    TStorageObjectAnchor* third = Named("top");
    ASSERT_EQ(shown.size(), 1u);
    // The base name is taken and 1 is the highest number in use, so the proposal is 1 + 1 = 2.
    EXPECT_EQ(shown[0].second, "top_2");
    EXPECT_EQ(third->GetName(), "top_2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"top_2", "top_1", "top"}));
}

// The typed "A" clashes with "a", which was registered before the "top" that caused the first
// warning. A check that merely went on from "top" would miss it, so a changed name has to be
// compared with the whole registry again.
TEST_F(RegistryTest, AnEditedNameIsCheckedAgainFromTheFirstEntry)
{
    Named("a");
    Named("top");
    int calls = 0;
    answer = [&calls](TDialogControls& d) {
        // First the user types a name that an earlier entry already has,
        // then accepts what is proposed for it.
        if (calls++ == 0)
            d.SetControlText(kProposalBox, "A");
        return d.Press(kOkButton);
    };
    TStorageObjectAnchor* anchor = Named("Top");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>("Top", "Top_1")));
    EXPECT_EQ(shown[1], (std::pair<std::string, std::string>("A", "A_1")));
    EXPECT_EQ(anchor->GetName(), "A_1");
    EXPECT_EQ(view.GetTargetCount(), 3);
}

// All three refusals return false without showing a warning, and the list of names stays as it
// was.
TEST_F(RegistryTest, RefusesNullEmptyAndAlreadyRegisteredAnchors)
{
    TStorageObjectAnchor* top = Named("top");
    TStorageObjectAnchor unnamed(nullptr, &view);
    EXPECT_FALSE(view.RegisterTarget(nullptr));
    EXPECT_FALSE(view.RegisterTarget(&unnamed));
    EXPECT_FALSE(view.RegisterTarget(top));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"top"}));
}

TEST_F(RegistryTest, EnumeratesFromTheLastRegisteredToTheFirst)
{
    Named("one");
    Named("two");
    Named("three");
    EXPECT_EQ(Names(), (std::vector<std::string>{"three", "two", "one"}));
    // A missing sink is reported with false, even though there are targets to enumerate.
    EXPECT_FALSE(view.EnumTargets(nullptr));
}

TEST_F(RegistryTest, UnregisterFindsTheAnchorItselfAndStoreAddsUnchecked)
{
    TStorageObjectAnchor* one = Named("one");
    TStorageObjectAnchor* two = Named("two");
    TStorageObjectAnchor stranger(nullptr, &view);
    EXPECT_FALSE(view.UnregisterTarget(nullptr));
    EXPECT_FALSE(view.UnregisterTarget(&stranger));

    // The registry holds the anchor, not its name: emptied, it still goes.
    one->GetName().clear();
    EXPECT_TRUE(view.UnregisterTarget(one));
    EXPECT_FALSE(view.UnregisterTarget(one));
    EXPECT_EQ(Names(), (std::vector<std::string>{"two"}));

    // StoreTarget asks nothing, even about a name in use.
    TStorageObjectAnchor copy(nullptr, &view);
    // Writing through the reference from GetName bypasses SetName, so the name is neither checked
    // nor registered until StoreTarget is called.
    copy.GetName() = "two";
    EXPECT_TRUE(view.StoreTarget(&copy));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"two", "two"}));
    // The local anchor is taken out before it goes out of scope.
    EXPECT_TRUE(view.UnregisterTarget(&copy));
    EXPECT_EQ(Names(), (std::vector<std::string>{"two"}));
    (void)two;
}

TEST_F(RegistryTest, ManyTargetsKeepTheirOrderWhileTheyAreTakenOut)
{
    // Enough entries that taking most of them out packs the registry, with
    // one anchor stored twice among them.
    std::vector<TStorageObjectAnchor*> made;
    for (int i = 0; i < 100; ++i) {
        anchors.push_back(std::make_unique<TStorageObjectAnchor>(nullptr, &view));
        anchors.back()->GetName() = "t" + std::to_string(i);
        made.push_back(anchors.back().get());
        EXPECT_TRUE(view.StoreTarget(made.back()));
    }
    // The second entry for the same anchor makes 101 entries from 100 anchors, and being stored
    // last it is enumerated first.
    EXPECT_TRUE(view.StoreTarget(made[97]));
    EXPECT_EQ(view.GetTargetCount(), 101);

    std::vector<std::string> expected; // EnumTargets' order: the last stored first
    expected.push_back("t97");
    for (int i = 99; i >= 0; --i)
        if (i % 10 == 7)
            expected.push_back("t" + std::to_string(i));
    // Taking out the 90 anchors whose number does not end in 7 leaves 101 - 90 = 11 entries: t97
    // twice and t87 down to t7.
    for (int i = 0; i < 100; ++i) {
        if (i % 10 != 7) {
            EXPECT_TRUE(view.UnregisterTarget(made[std::size_t(i)]));
        }
    }
    EXPECT_EQ(view.GetTargetCount(), 11);
    EXPECT_EQ(Names(), expected);
    EXPECT_FALSE(view.UnregisterTarget(made[0]));
    // Still registered: refused without a question; gone: taken again.
    EXPECT_FALSE(view.RegisterTarget(made[7]));
    made[8]->GetName() = "t8";
    EXPECT_TRUE(view.RegisterTarget(made[8]));
    EXPECT_TRUE(shown.empty());

    // Both entries of the anchor stored twice go at once.
    EXPECT_TRUE(view.UnregisterTarget(made[97]));
    EXPECT_FALSE(view.UnregisterTarget(made[97]));
    // Eleven entries plus the returned t8 make 12; removing both entries of t97 leaves 10.
    EXPECT_EQ(view.GetTargetCount(), 10);
    const std::vector<std::string> left = Names();
    EXPECT_EQ(left.front(), "t8");
    EXPECT_EQ(std::count(left.begin(), left.end(), "t97"), 0);
    std::string unique = "t";
    EXPECT_TRUE(view.MakeUniqueTargetName(unique));
    // "t8" and "t87" begin with "t" but have no underscore before the number, so they do not count
    // and numbering starts at 1.
    EXPECT_EQ(unique, "t_1");
}

struct UniqueNameCase {
    const char* what;
    std::vector<const char*> registered;
    const char* name;
    const char* unique;
};

// The new number is one above the highest in use, not the first gap: with 1 and 3 taken the result
// is 4. The number is read from the text after the underscore: "_ 7" gives 7, "_12abc" gives 12,
// and "_x" and "_-5" do not raise the maximum, so the result is 13. Counting stops at 2147483647
// instead of wrapping to a negative number.
TEST(TargetNames, MakeUniqueTargetNameNumbersAboveEveryNumberInUse)
{
    const UniqueNameCase cases[] = {
        {"trailing blank, numbers 1 and 3 used", {"top", "top_1", "top_3"}, "top ", "top_4"},
        {"none of that form", {"top", "other_7"}, "top", "top_1"},
        {"case is ignored, the given case kept", {"TOP_2"}, "Top", "Top_3"},
        {"read as atol reads", {"top_ 7", "top_12abc", "top_x", "top_-5"}, "top", "top_13"},
        {"a longer stem is no match", {"top_1"}, "to", "to_1"},
        {"a huge number saturates", {"top_99999999999999999999"}, "top", "top_2147483647"},
        {"the greatest number stays", {"top_2147483647"}, "top", "top_2147483647"},
        {"one below it", {"top_2147483646"}, "top", "top_2147483647"},
    };
    for (const UniqueNameCase& c : cases) {
        kvadWindowView view;
        std::vector<std::unique_ptr<TStorageObjectAnchor>> anchors;
        // The names are stored unchecked, so no dialog handler is needed to set up a case.
        for (const char* n : c.registered) {
            anchors.push_back(std::make_unique<TStorageObjectAnchor>(nullptr, &view));
            anchors.back()->GetName() = n;
            view.StoreTarget(anchors.back().get());
        }
        // A copy is passed because the name is both input and result.
        std::string name = c.name;
        EXPECT_TRUE(view.MakeUniqueTargetName(name)) << c.what;
        EXPECT_EQ(name, c.unique) << c.what;
        // The anchors were given a pointer to the view, so they are released while it still
        // exists.
        anchors.clear();
    }
}

} // namespace
