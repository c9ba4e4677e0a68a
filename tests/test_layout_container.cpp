// The container element: inserting, deleting and undeleting children, the
// shift of what follows, the drop rules of a moved element, and the walks
// over the children.
#include "support/TElementTestTree.h"

#include "dialogs/SmallDialogRuns.h"
#include "dialogs/TDialogControls.h"
#include "dialogs/qt/TBAInsertDlg.h"
#include "platform/MessageBox.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

// Builds children of parent from "r1 L(i1(t1) i2) t2": the first letter of a
// name gives its kind: r rule, t text, g image (leaves); L list, i list item,
// F form, C plain container.
void Build(TTestPage& page, TSOLayout* parent, const std::string& shape, std::size_t& at)
{
    while (at < shape.size()) {
        char c = shape[at];
        if (c == ' ' || c == ',') {
            ++at;
            continue;
        }
        if (c == ')') {
            ++at;
            return;
        }
        std::string name;
        while (at < shape.size() && std::string(" ,()").find(shape[at]) == std::string::npos)
            name += shape[at++];
        switch (name[0]) {
        case 'r':
            page.AddLeaf(name, ekHR, parent);
            break;
        case 't':
            page.AddLeaf(name, ekText, parent);
            break;
        case 'g':
            page.AddLeaf(name, ekImage, parent);
            break;
        default: {
            TElementKind kind = name[0] == 'L'   ? ekList
                                : name[0] == 'i' ? ekListItem
                                : name[0] == 'F' ? ekForm
                                                 : ekElement;
            TTestContainer* container = page.AddContainer(name, kind, parent);
            if (at < shape.size() && shape[at] == '(') {
                ++at;
                Build(page, container, shape, at);
            }
        }
        }
    }
}

void Build(TTestPage& page, const std::string& shape)
{
    std::size_t at = 0;
    Build(page, page.root.get(), shape, at);
}

class ContainerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        TAppData::Set(sidNotifyOnDelete, 1);
        kvadApp::ClearMovedElement();
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, unsigned type) {
                questions.push_back(caption + "|" + text + "|" + std::to_string(type));
                return answer;
            });
        SetDialogHandler([this](TDialogControls& dialog) {
            dialogs.push_back(dialog.DialogId());
            EXPECT_EQ(dialog.GetControlText(TBAInsertDlg::IdBefore), "Before");
            int button = insertAnswer == kDlgBefore  ? int(TBAInsertDlg::IdBefore)
                         : insertAnswer == kDlgAfter ? int(TBAInsertDlg::IdAfter)
                                                     : int(kDlgCancel);
            return dialog.Press(button);
        });
    }
    void TearDown() override
    {
        SetDialogHandler(nullptr);
        SetMessageBoxHandler(nullptr);
        kvadApp::ClearMovedElement();
    }

    // The view's delete road: the active container deletes its selected
    // child as long as a deletion asks for the next one; setting 14 is kept.
    void DeleteRoad(TTestPage& page)
    {
        int notify = TAppData::Get(sidNotifyOnDelete);
        int requests;
        do {
            requests = page.view.deleteRequests;
            if (auto* active = dynamic_cast<TSOLayout*>(page.root->GetActiveContainer()))
                active->DeleteCurrentChild();
        } while (page.view.deleteRequests != requests);
        TAppData::Set(sidNotifyOnDelete, notify);
    }

    std::vector<std::string> questions;
    int answer = IDYES;
    std::vector<int> dialogs;      // the ids of the dialogs run
    int insertAnswer = kDlgCancel; // the end code chosen in dialog 3
};

} // namespace

TEST_F(ContainerTest, InsertChildGoesAfterTheSelectedChild)
{
    struct {
        std::string tree;
        std::string container;
        std::string selected; // "" selects nothing in the container
        std::string outline;
        int button = kDlgCancel; // pressed when dialog 3 asks
    } cases[] = {
        {"r1 r2", "root", "r1", "root(n,r1,r2)", kDlgBefore},
        {"r1 r2", "root", "r1", "root(r1,n,r2)", kDlgAfter},
        {"C", "C", "", "root(C(n))"},                 // empty: appended, no question
        {"r1 r2 r3", "root", "", "root(r1,r2,r3,n)"}, // nothing selected: appended
        {"r1 r2 r3", "root", "r3", "root(r1,r2,r3,n)"},
        {"r1 r2 r3", "root", "r2", "root(r1,r2,n,r3)"},
        {"L(i1 i2 i3 i4)", "L", "i3", "root(L(i1(),i2(),i3(),n,i4()))"},
    };
    for (const auto& c : cases) {
        TTestPage page;
        Build(page, c.tree);
        if (!c.selected.empty())
            page[c.selected]->Select();
        insertAnswer = c.button;
        dialogs.clear();
        auto* child = new TTestElement("n", ekHR, page.Layout(c.container), &page.view);
        EXPECT_TRUE(page.Layout(c.container)->InsertChild(child, 1, 1)) << c.outline;
        EXPECT_EQ(Outline(page.root.get()), c.outline);
        EXPECT_GE(page.view.layoutRequests, 1); // refresh asks for a layout
        // Only a selected first child makes the dialog ask.
        EXPECT_EQ(dialogs, c.button == kDlgCancel ? std::vector<int>{} : std::vector<int>{3});
    }
    EXPECT_TRUE(questions.empty());
}

TEST_F(ContainerTest, CancelInTheInsertDialogDeletesANewElement)
{
    TTestPage page;
    Build(page, "r1 r2");
    page["r1"]->Select();
    bool destroyed = false;
    auto* child = new TTestElement("n", ekHR, page.root.get(), &page.view);
    child->destroyed = &destroyed;
    EXPECT_FALSE(page.root->InsertChild(child, 1, 1));
    EXPECT_EQ(dialogs, std::vector<int>{3});
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Outline(page.root.get()), "root(r1,r2)");
    EXPECT_EQ(page.root->GetSelectedChild(), page["r1"]);
}

TEST_F(ContainerTest, InsertedElementsBelongToTheEnclosingForm)
{
    TTestPage page;
    Build(page, "F(t1)");
    TSOLayout* form = page.Layout("F");
    auto* text = new TTestElement("n", ekText, form, &page.view);
    form->InsertChild(text, 0, 0);
    EXPECT_EQ(text->GetForm(), form);
    auto* inner = new TTestContainer("F2", ekForm, form, &page.view);
    form->InsertChild(inner, 0, 0);
    EXPECT_EQ(inner->GetForm(), inner); // a form stays its own
}

TEST_F(ContainerTest, DeleteAsksAndKeepsOneChildForUndo)
{
    TTestPage page;
    Build(page, "r1 r2 r3");
    page["r2"]->Select();

    answer = IDNO;
    EXPECT_EQ(page.root->DeleteCurrentChild(), nullptr);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Delete the current element|Are you sure you want to delete this "
                            "element? (Horizontal Rule)|" +
                                std::to_string(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Outline(page.root.get()), "root(r1,r2,r3)");

    answer = IDYES;
    TStorageObject* r2 = page["r2"];
    EXPECT_EQ(page.root->DeleteCurrentChild(), r2);
    EXPECT_EQ(Outline(page.root.get()), "root(r1,r3)");
    EXPECT_EQ(page.root->GetUndoElement(), r2);
    EXPECT_EQ(page.root->GetUndoIndex(), 1);
    EXPECT_EQ(page.root->GetSelectedChild(), page.root.get()); // the container selects itself

    // A second deletion in the same container deletes the first one for good.
    page["r1"]->Select();
    TStorageObject* r1 = page["r1"];
    EXPECT_EQ(page.root->DeleteCurrentChild(), r1);
    EXPECT_EQ(page.root->GetUndoElement(), r1);

    EXPECT_TRUE(page.root->UndoDelete());
    EXPECT_EQ(Outline(page.root.get()), "root(r1,r3)");
    EXPECT_EQ(page.root->GetSelectedChild(), r1);
    EXPECT_EQ(page.root->GetUndoElement(), nullptr);
    EXPECT_FALSE(page.root->UndoDelete());

    // With setting 14 at 0 nothing is asked.
    questions.clear();
    TAppData::Set(sidNotifyOnDelete, 0);
    page["r3"]->Select();
    EXPECT_NE(page.root->DeleteCurrentChild(), nullptr);
    EXPECT_TRUE(questions.empty());
}

TEST_F(ContainerTest, DeletingWithNothingSelectedDoesNothing)
{
    TTestPage page;
    Build(page, "L(i1 i2)");
    EXPECT_EQ(page.Layout("L")->DeleteCurrentChild(), nullptr);
    EXPECT_EQ(Outline(page.root.get()), "root(L(i1(),i2()))");
    EXPECT_TRUE(questions.empty());
}

TEST_F(ContainerTest, DeletionShiftsEverythingThatFollowsUp)
{
    TTestPage page;
    Build(page, "r0 C(r1)");
    page.AddLeaf("r2", ekHR, page.Layout("C"), 30); // 50..80
    page.AddLeaf("r3", ekHR, page.Layout("C"));     // 80..100
    page.AddLeaf("r4", ekHR);                       // 100..120
    EXPECT_EQ(page["C"]->GetRect(), TRect(10, 30, 110, 100));
    page["r2"]->Select();
    page.Layout("C")->DeleteCurrentChild();
    EXPECT_EQ(page["r3"]->GetRect(), TRect(10, 50, 110, 70));
    EXPECT_EQ(page["r3"]->GetManipulationObjects().front()->GetRect(), TRect(10, 50, 110, 70));
    EXPECT_EQ(page["r4"]->GetRect(), TRect(10, 70, 110, 90));
    EXPECT_EQ(page["C"]->GetRect(), TRect(10, 30, 110, 70));
    EXPECT_EQ(page["r0"]->GetRect(), TRect(10, 10, 110, 30));
    EXPECT_EQ(page.view.layoutRequests, 0); // no new layout
}

TEST_F(ContainerTest, DeletingTheOnlyItemDeletesTheListWithoutASecondQuestion)
{
    TTestPage page;
    Build(page, "r0 L(i1)");
    page["i1"]->Select();
    DeleteRoad(page);
    EXPECT_EQ(Outline(page.root.get()), "root(r0)");
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 1);
    EXPECT_EQ(NameOf(page.root->GetUndoElement()), "L");

    EXPECT_TRUE(page.root->UndoDelete());
    EXPECT_EQ(Outline(page.root.get()), "root(r0,L(i1()))");
}

TEST_F(ContainerTest, UndeletingAWholeListBringsBackItsLastDeletedItem)
{
    TTestPage page;
    Build(page, "L(i1 i2 i3)");
    TTestContainer* list = static_cast<TTestContainer*>(page["L"]);
    page["i2"]->Select();
    DeleteRoad(page);
    EXPECT_EQ(list->renumberCalls, 1); // the list still has items
    page["L"]->Select();
    DeleteRoad(page);
    EXPECT_EQ(Outline(page.root.get()), "root()");
    EXPECT_TRUE(page.root->UndoDelete());
    EXPECT_EQ(Outline(page.root.get()), "root(L(i1(),i2(),i3()))");
}

TEST_F(ContainerTest, UndoDeleteClampsAnIndexLeftPastTheEnd)
{
    TTestPage page;
    Build(page, "L(i1 i2 i3)");
    TSOLayout* list = page.Layout("L");
    page["i3"]->Select();
    list->DeleteCurrentChild();
    // The other items are moved away meanwhile.
    std::unique_ptr<TStorageObject> i1(page["i1"]), i2(page["i2"]);
    list->RemoveChild(i1.get());
    list->RemoveChild(i2.get());
    EXPECT_TRUE(list->UndoDelete());
    EXPECT_EQ(Outline(page.root.get()), "root(L(i3()))");
}

TEST_F(ContainerTest, DeletingAnElementCancelsAPendingMoveOfItOrInsideIt)
{
    TTestPage page;
    Build(page, "L(i1(t1)) r2");
    page["t1"]->BeginMove();
    page["r2"]->Select();
    page.root->DeleteCurrentChild(); // something else: the move stays
    EXPECT_EQ(kvadApp::GetMovedElement(), page["t1"]);
    page["L"]->Select();
    page.root->DeleteCurrentChild();
    EXPECT_FALSE(kvadApp::HasMovedElement());
}

TEST_F(ContainerTest, RemovingAChildClearsTheSelectionPointersThatNameIt)
{
    TTestPage page;
    Build(page, "L(i1(t1) i2)");
    page["t1"]->Select();
    EXPECT_EQ(page.root->GetActiveContainer(), page["i1"]);
    std::unique_ptr<TStorageObject> list(page["L"]);
    page.root->RemoveChild(list.get());
    EXPECT_EQ(page.root->GetActiveContainer(), nullptr);
    EXPECT_EQ(list->GetParent(), page.root.get()); // the child keeps its parent

    TTestPage other;
    Build(other, "r1 r2");
    other["r2"]->Select();
    std::unique_ptr<TStorageObject> r2(other["r2"]);
    other.root->RemoveChild(r2.get());
    EXPECT_EQ(other.root->GetSelectedChild(), nullptr);
    EXPECT_EQ(other.root->GetSelectedIndex(), -1);
    EXPECT_FALSE(other.root->RemoveChild(r2.get())); // not a child any more
}

TEST_F(ContainerTest, SelectionMovesBetweenChildren)
{
    TTestPage page;
    Build(page, "L(i1 i2)");
    TSOLayout* list = page.Layout("L");
    EXPECT_TRUE(list->SelectNextChild()); // nothing selected: the first
    EXPECT_EQ(list->GetSelectedChild(), page["i1"]);
    EXPECT_FALSE(list->SelectPreviousChild());
    EXPECT_TRUE(list->SelectNextChild());
    EXPECT_FALSE(list->SelectNextChild());
    EXPECT_EQ(list->GetSelectedChild(), page["i2"]);
    EXPECT_TRUE(list->SelectFirstChild());
    EXPECT_EQ(list->GetSelectedChild(), page["i1"]);
    EXPECT_FALSE(page.Layout("i1")->SelectFirstChild());
}

namespace
{
struct TDropCase {
    const char* tree;
    const char* moved;
    const char* releasedOn;
    const char* outline;
    bool pending;
};
} // namespace

TEST_F(ContainerTest, DropRules)
{
    const TDropCase cases[] = {
        // A list item goes only into a list.
        {"L(i1(t1)) t2", "i1", "t2", "root(L(i1(t1)),t2)", true},
        // A text of a form never leaves it.
        {"F(t1) r2", "t1", "r2", "root(F(t1),r2)", true},
        // No form into a form.
        {"F1(t1) F2(t2)", "F2", "t1", "root(F1(t1),F2(t2))", true},
        // A list item onto an item of another list: after that item.
        {"L1(i1(t1) i2(t2)) L2(i3(t3) i4(t4))", "i1", "i4",
         "root(L1(i2(t2)),L2(i3(t3),i4(t4),i1(t1)))", false},
        // A text of a list item moves with its item.
        {"L1(i1(t1)) L2(i2(t2) i3(t3))", "t1", "i3", "root(L2(i2(t2),i3(t3),i1(t1)))", false},
        // The only text of the only item onto the empty page: item and list go.
        {"L(i1(t1)) r2", "t1", "root", "root(r2,t1)", false},
        // Released on a rule: after the rule.
        {"r1 r2 r3", "r1", "r3", "root(r2,r3,r1)", false},
        {"r1 r2 r3", "r3", "r2", "root(r1,r2,r3)", false},
        // Onto a rule inside the moved container: the container itself ends the move.
        {"C(r1 r2) r3", "C", "r1", "root(C(r1,r2),r3)", false},
        // Onto an element deeper inside the moved container: nothing.
        {"C(D(r1)) r3", "C", "r1", "root(C(D(r1)),r3)", true},
        // Onto its own emptied container: it stays, and so does the container.
        {"r0 C(r1)", "r1", "C", "root(r0,C(r1))", false},
        // A text moves after a list, not into it.
        {"r0 L(i1(t1)) r2 r3", "r3", "t1", "root(r0,L(i1(t1)),r3,r2)", false},
    };
    for (const TDropCase& c : cases) {
        TTestPage page;
        Build(page, c.tree);
        TStorageObject* moved = page[c.moved];
        moved->BeginMove();
        page[c.releasedOn]->LButtonUp(0, TPoint(500, 500));
        EXPECT_EQ(Outline(page.root.get()), c.outline) << c.tree << " / " << c.moved;
        EXPECT_EQ(kvadApp::HasMovedElement() != 0, c.pending) << c.tree << " / " << c.moved;
        EXPECT_TRUE(questions.empty()) << c.tree;
        EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 1) << c.tree;
        // An emptied old parent went at once: no request is left for the view.
        EXPECT_EQ(page.view.deleteRequests, 0) << c.tree;
        kvadApp::ClearMovedElement();
    }
}

TEST_F(ContainerTest, CancelledDropLeavesEverythingWhereItWas)
{
    TTestPage page;
    Build(page, "r1 L(i1(t1)) r3");
    page["t1"]->BeginMove();
    // Released on the first child of the page: the insert dialog asks, and is cancelled.
    page["r1"]->LButtonUp(0, TPoint(500, 500));
    EXPECT_EQ(Outline(page.root.get()), "root(r1,L(i1(t1)),r3)");
    EXPECT_EQ(kvadApp::GetMovedElement(), page["t1"]);
    EXPECT_EQ(page.root->GetSelectedChild(), page["r1"]);
    // A later drop still takes it.
    page["r3"]->LButtonUp(0, TPoint(500, 500));
    EXPECT_EQ(Outline(page.root.get()), "root(r1,r3,t1)");
    EXPECT_FALSE(kvadApp::HasMovedElement());
}

TEST_F(ContainerTest, DropAcrossViewsTakesTheNewView)
{
    TTestPage from, to;
    Build(from, "r1 r2");
    Build(to, "r3 r4");
    TStorageObject* moved = from["r2"];
    moved->BeginMove();
    to["r4"]->LButtonUp(0, TPoint(500, 500));
    EXPECT_EQ(Outline(from.root.get()), "root(r1)");
    EXPECT_EQ(Outline(to.root.get()), "root(r3,r4,r2)");
    EXPECT_EQ(moved->GetView(), &to.view);
    EXPECT_EQ(moved->GetManipulationObjects().front()->GetView(), &to.view);
    EXPECT_GE(from.view.layoutRequests, 1); // the other window shows the removal
}

TEST_F(ContainerTest, AMovedContainerTakesItsUndoSlotAlong)
{
    // Into another page window: the kept item belongs to the new view.
    {
        TTestPage from, to;
        Build(from, "r1 L(i1(t1) i2)");
        Build(to, "r3 r4");
        TStorageObject* kept = from["i1"];
        TStorageObject* t1 = from["t1"];
        kept->Select();
        ASSERT_EQ(from.Layout("L")->DeleteCurrentChild(), kept);
        from["L"]->BeginMove();
        to["r4"]->LButtonUp(0, TPoint(500, 500));
        ASSERT_EQ(Outline(to.root.get()), "root(r3,r4,L(i2()))");
        EXPECT_EQ(kept->GetView(), &to.view);
        EXPECT_EQ(t1->GetView(), &to.view);
        EXPECT_EQ(t1->GetManipulationObjects().front()->GetView(), &to.view);
        EXPECT_TRUE(to.Layout("L")->UndoDelete());
        EXPECT_EQ(Outline(to.root.get()), "root(r3,r4,L(i1(t1),i2()))");
    }
    // Out of a form: the kept item and its text leave the form too, so the
    // text can be moved again once it is back.
    {
        TTestPage page;
        Build(page, "r0 F(L(i1(t1) i2) t2)");
        TSOLayout* form = page.Layout("F");
        TStorageObject* i1 = page["i1"];
        TStorageObject* t1 = page["t1"];
        ASSERT_EQ(t1->GetForm(), form);
        i1->Select();
        page.Layout("L")->DeleteCurrentChild();
        page["L"]->BeginMove();
        insertAnswer = kDlgAfter;
        page["r0"]->LButtonUp(0, TPoint(500, 500));
        ASSERT_EQ(Outline(page.root.get()), "root(r0,L(i2()),F(t2))");
        EXPECT_EQ(i1->GetForm(), nullptr);
        EXPECT_EQ(t1->GetForm(), nullptr);
        EXPECT_TRUE(page.Layout("L")->UndoDelete());
        page["t1"]->BeginMove();
        page["r0"]->LButtonUp(0, TPoint(500, 500));
        // The item left empty went into the list's undo slot.
        EXPECT_EQ(Outline(page.root.get()), "root(r0,t1,L(i2()),F(t2))");
        ASSERT_EQ(page.Layout("L")->GetUndoElement(), i1);
        // Into a form: the kept item joins it.
        page["L"]->BeginMove();
        page["t2"]->LButtonUp(0, TPoint(500, 500));
        ASSERT_EQ(Outline(page.root.get()), "root(r0,t1,F(t2,L(i2())))");
        EXPECT_EQ(i1->GetForm(), form);
    }
}

TEST_F(ContainerTest, FindWalksFromTheSearchPositionAndWrapsOnThePageRoot)
{
    TTestPage page;
    std::vector<std::string> asked;
    for (int i = 0; i < 5; ++i)
        page.AddLeaf("c" + std::to_string(i), ekText)->findLog = &asked;
    page.root->SetSelectedChild(page["c3"]);
    EXPECT_FALSE(page.root->FindNext("x", 0));
    EXPECT_EQ(asked, (std::vector<std::string>{"c3", "c4", "c0", "c1", "c2", "c3"}));

    // The first that answers becomes the position.
    asked.clear();
    static_cast<TTestElement*>(page["c1"])->findHits = 1;
    page.root->SetSelectedChild(page["c3"]);
    EXPECT_TRUE(page.root->FindNext("x", 0));
    asked.clear();
    EXPECT_FALSE(page.root->FindNext("x", 0));
    EXPECT_EQ(asked, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c0", "c1"}));

    // An empty find text asks nobody.
    asked.clear();
    EXPECT_FALSE(page.root->FindNext("", 0));
    EXPECT_TRUE(asked.empty());

    // A position that deletions left past the end is pulled back.
    page.root->SetSelectedChild(page["c4"]);
    std::unique_ptr<TStorageObject> c3(page["c3"]), c4(page["c4"]);
    page.root->RemoveChild(c3.get());
    page.root->RemoveChild(c4.get());
    asked.clear();
    EXPECT_FALSE(page.root->FindNext("x", 0));
    EXPECT_EQ(asked, (std::vector<std::string>{"c2", "c0", "c1", "c2"}));
}

TEST_F(ContainerTest, FindInAContainerDoesNotWrap)
{
    TTestPage page;
    Build(page, "C");
    std::vector<std::string> asked;
    for (int i = 0; i < 3; ++i)
        page.AddLeaf("k" + std::to_string(i), ekText, page.Layout("C"))->findLog = &asked;
    page.Layout("C")->SetSelectedChild(page["k1"]);
    EXPECT_FALSE(page.Layout("C")->FindNext("x", 0));
    EXPECT_EQ(asked, (std::vector<std::string>{"k1", "k2"}));
}

TEST_F(ContainerTest, WordWalkGoesThroughTheChildren)
{
    TTestPage page;
    Build(page, "C(t1 t2 t3)");
    static_cast<TTestElement*>(page["t1"])->words = {"a", "b"};
    static_cast<TTestElement*>(page["t3"])->words = {"c"};
    TSOLayout* container = page.Layout("C");
    container->SetSpellPos(-1);
    std::vector<std::string> words;
    std::string word;
    while (container->NextWord(word))
        words.push_back(word);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ContainerTest, ExtendRightGrowsTheContainersAndThePage)
{
    TTestPage page;
    Build(page, "C(r1)");
    TSOLayout* container = page.Layout("C");
    EXPECT_TRUE(container->ExtendRight(700));
    EXPECT_EQ(container->GetRect().right, 700);
    EXPECT_EQ(page.root->GetRect().right, 700);
    EXPECT_EQ(page.view.GetDocWidth(), 700);
    EXPECT_FALSE(container->ExtendRight(600));
    EXPECT_EQ(container->GetRect().right, 700);
}

TEST_F(ContainerTest, PlainTextStartsEveryChildAtColumnZero)
{
    TTestPage page;
    Build(page, "r1 C(r2 r3)");
    std::ostringstream out;
    int column = 17;
    page.root->WritePlainText(out, column);
    EXPECT_EQ(out.str(), "r1@0 r2@0 r3@0 ");
    EXPECT_EQ(column, 5);
}

TEST_F(ContainerTest, DropOntoTheFirstItemOfAListAsksBeforeOrAfter)
{
    TTestPage page;
    Build(page, "L1(i1(t1)) L2(i2(t2) i3(t3))");
    insertAnswer = kDlgBefore;
    page["i1"]->BeginMove();
    page["i2"]->LButtonUp(0, TPoint(500, 500));
    EXPECT_EQ(dialogs, std::vector<int>{3});
    EXPECT_EQ(Outline(page.root.get()), "root(L2(i1(t1),i2(t2),i3(t3)))");
    EXPECT_FALSE(kvadApp::HasMovedElement());
    EXPECT_EQ(page.Layout("L2")->GetSelectedChild(), page["i1"]);
}

TEST_F(ContainerTest, RelayoutOfAChildShiftsWhatFollowsByItsNewHeight)
{
    TTestPage page;
    Build(page, "C(r1 r2) r3"); // r1 10..30, r2 30..50, r3 50..70
    TSOLayout* container = page.Layout("C");
    container->SetEdges(10, 110);
    auto* r1 = static_cast<TTestElement*>(page["r1"]);
    r1->layoutHeight = 45;
    container->RelayoutChild(r1);
    EXPECT_EQ(r1->GetRect(), TRect(10, 10, 110, 55));
    EXPECT_EQ(page["r2"]->GetRect(), TRect(10, 55, 110, 75));
    EXPECT_EQ(page["r3"]->GetRect(), TRect(10, 75, 110, 95));
    EXPECT_EQ(container->GetRect(), TRect(10, 10, 110, 75));
    EXPECT_EQ(page.view.modifiedCalls, 1);
    EXPECT_EQ(page.window.log.back(), "UpdateWindow");

    // A stranger is neither laid out nor shifted.
    TTestElement stranger("s", ekHR, nullptr, nullptr);
    EXPECT_EQ(container->ShiftFollowing(&stranger, 0, 10), -1);
    container->RelayoutChild(&stranger);
    EXPECT_EQ(page["r2"]->GetRect(), TRect(10, 55, 110, 75));
}

TEST_F(ContainerTest, AnEmptiedOldParentGoesThroughTheViewsDeleteCommand)
{
    TTestPage page;
    Build(page, "L(i1(t1)) r2");
    std::vector<int> sent;
    page.view.commandRunner = [&](int id) {
        sent.push_back(id);
        // The list item is selected for the view's deletion, asked nothing.
        EXPECT_EQ(page.root->GetActiveContainer(), page["L"]);
        EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 0);
        DeleteRoad(page);
        return true;
    };
    page["t1"]->BeginMove();
    page.root->LButtonUp(0, TPoint(500, 500));
    EXPECT_EQ(sent, std::vector<int>{10020});
    EXPECT_EQ(Outline(page.root.get()), "root(r2,t1)");
    EXPECT_EQ(TAppData::Get(sidNotifyOnDelete), 1);
    EXPECT_TRUE(questions.empty());
}
