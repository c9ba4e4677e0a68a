// The element readers: which attribute goes into which field and how its
// value is read, the elements that lists, items and forms nest, the form of
// every element read inside a form, the duplicate-name dialog while a page
// loads, and damaged element tags read without a crash. The bytes such pages
// write back are the reader's case folder (rule, lists, image, form and
// page-elements).
#include "dialogs/qt/TDuplicateInputNameDlg.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "platform/TTextStream.h"
#include "reader/Parse.h"
#include "settings/TAppData.h"
#include "support/PageMutations.h"
#include "support/TReadPage.h"
#include "support/TScriptedDialogs.h"
#include "support/TestFiles.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char* const kFolder = TReadPage::kFolder;

// Loading a path that does not exist keeps the settings of whoever runs the tests out of the
// results. Google Test calls SetUp once before the first test, so a test that changes settings has
// to put them back itself.
class TDefaultSettings : public ::testing::Environment
{
  public:
    void SetUp() override { TAppData::LoadFile("/nonexistent/quillfen-elreaders-test.ini"); }
    void TearDown() override { TAppData::ResetForTesting(); }
};
// The constant exists for the sake of the call, which runs during static initialisation and so
// before the tests start. Google Test takes ownership of the environment and deletes it; it must
// not be deleted here.
const ::testing::Environment* const kDefaultSettings =
    ::testing::AddGlobalTestEnvironment(new TDefaultSettings);

// Every element anchored on a character of the texts under element, in order.
void CollectInline(TStorageObject* element, std::vector<TStorageObject*>& found)
{
    // Inline objects such as images, fields and line breaks are not children in the tree. Each
    // hangs on one character of a text through fObject, which is null for ordinary characters, so
    // a text is searched by its characters and not by its children.
    if (TStorageObjectText* text = element->AsText(element)) {
        for (const TCharData& data : text->GetCharData())
            if (data.fObject != nullptr)
                found.push_back(data.fObject);
        return;
    }
    for (TStorageObject* child : element->GetChildren())
        CollectInline(child, found);
}

// The walk is depth first, so the fields come in page order. It goes down into nested forms as
// well: for an outer form the result includes the fields that belong to an inner one.
std::vector<TStorageObjectInput*> Fields(TStorageObject* element)
{
    std::vector<TStorageObject*> found;
    CollectInline(element, found);
    std::vector<TStorageObjectInput*> fields;
    for (TStorageObject* e : found)
        if (TStorageObjectInput* field = e->AsInput(e))
            fields.push_back(field);
    return fields;
}

// Gives null when no image is found, so callers assert on the result before using it.
TStorageObjectImage* FirstImage(TStorageObject* element)
{
    std::vector<TStorageObject*> found;
    CollectInline(element, found);
    for (TStorageObject* e : found)
        if (TStorageObjectImage* image = e->AsImage(e))
            return image;
    return nullptr;
}

// The first field of a page made of one INPUT or TEXTAREA (and what follows).
struct TReadField {
    // The page is read in the initialiser list, before the body looks for its field. The field
    // points into the page's tree and is valid just as long as this object lives.
    explicit TReadField(const std::string& html) : page(html)
    {
        std::vector<TStorageObjectInput*> all = Fields(page.root.get());
        field = all.empty() ? nullptr : all.front();
    }
    TReadPage page;
    TStorageObjectInput* field = nullptr;
};

// ---------------------------------------------------------------------------
// Words of ALIGN, TYPE, METHOD.

TEST(ElementReaders, BodyBackgroundIsShownAsBrowsersShowItAndWrittenAsItCame)
{
    // The grey set below differs from the white expected for a plain BODY, so the first row shows
    // that the user's background setting is not used for a page that names no colour. The second
    // row names that same grey, and it is written all the same.
    TAppData::ResetForTesting();
    // The settings a new installation saves, with the visited-link colour
    // that the writer leaves out.
    TAppData::SetColor(sidBackgroundColor, RGB(192, 192, 192));
    TAppData::SetColor(sidTextColor, TStorageObjectMain::kDefaultTextColor);
    TAppData::SetColor(sidLinkColor, TStorageObjectMain::kDefaultLinkColor);
    TAppData::SetColor(sidVLinkColor, TStorageObjectMain::kDefaultVisitedLinkColor);
    const struct {
        const char* html;
        COLORREF shown;
        const char* body;
    } cases[] = {
        // No colour of its own: white, and none written.
        {"<BODY>", RGB(255, 255, 255), "<BODY>"},
        {"<BODY BGCOLOR=#C0C0C0>", RGB(192, 192, 192), "<BODY BGCOLOR = \"#C0C0C0\">"},
        // Named in the file, the default is named again.
        {"<BODY BGCOLOR=\"#ffffff\">", RGB(255, 255, 255), "<BODY BGCOLOR = \"#FFFFFF\">"},
    };
    for (const auto& c : cases) {
        TReadPage page(c.html);
        EXPECT_EQ(page.root->GetBackgroundColor(), c.shown) << c.html;
        const std::string written = page.Page();
        // Cuts out the BODY tag alone, from its "<" up to and including the next ">", so that the
        // rest of the written page cannot upset the comparison.
        const std::size_t at = written.find("<BODY");
        ASSERT_NE(at, std::string::npos) << c.html;
        EXPECT_EQ(written.substr(at, written.find('>', at) + 1 - at), c.body) << c.html;
    }
    TAppData::ResetForTesting();
}

TEST(ElementReaders, AlignWords)
{
    // The words a browser aligns by but the image writes no ALIGN for stay
    // as written.
    const struct {
        // The value goes into the tag without added quotes, which is why the empty one in the last
        // row brings its own.
        const char* value;
        int code;
        const char* extra;
    } cases[] = {
        {"top", 1, ""},
        {"MIDDLE", 2, ""},
        {"Bottom", 3, ""},
        {"left", 4, ""},
        {"RIGHT", 5, ""},
        {"texttop", 6, ""},
        {"absmiddle", 7, ""},
        {"baseline", 8, ""},
        {"absbottom", 9, ""},
        {"center", 10, "ALIGN = \"center\""},
        {"AbsCenter", -1, "ALIGN = \"AbsCenter\""},
        {"centre", -1, ""},
        {"\"\"", -1, ""},
    };
    // Three outcomes are told apart. A word with a code that the image can write leaves no extra
    // attribute; "center" has a code and is kept as text too; "AbsCenter" has no code but is kept.
    // An unknown word such as "centre" leaves neither code nor text.
    for (const auto& c : cases) {
        const std::string html = std::string("<IMG ALIGN=") + c.value + ">";
        TReadPage page(html);
        TStorageObjectImage* image = FirstImage(page.root.get());
        ASSERT_NE(image, nullptr) << html;
        EXPECT_EQ(image->GetAlign(), c.code) << html;
        EXPECT_EQ(*image->GetExtraAttributes(), c.extra) << html;
    }
}

TEST(ElementReaders, ListTypeWords)
{
    // Single letters are told apart by case, since A and a are different numberings, while the
    // words disc, circle and square are taken in any case. The whole value has to fit: "01" is not
    // "1" and gives -1.
    const struct {
        const char* value;
        int type;
    } cases[] = {
        {"1", ltDecimal},     {"A", ltUpperAlpha}, {"a", ltLowerAlpha},  {"I", ltUpperRoman},
        {"i", ltLowerRoman},  {"disc", ltDisc},    {"Circle", ltCircle}, {"SQUARE", ltSquare},
        {"square", ltSquare}, {"x", -1},           {"01", -1},
    };
    for (const auto& c : cases) {
        // One page tests two readers: the same word goes into the list tag and into the item tag,
        // and both must read it alike.
        const std::string html =
            std::string("<OL TYPE=") + c.value + "><LI TYPE=" + c.value + ">x</OL>";
        TReadPage page(html);
        ASSERT_EQ(page.Count(), 1u) << html;
        // The As... methods take the element itself as their argument and give null when it is of
        // another kind, so they serve as the type check as well as the cast.
        TStorageObjectList* list = page.Child(0)->AsList(page.Child(0));
        ASSERT_NE(list, nullptr) << html;
        EXPECT_EQ(list->GetType(), c.type) << html;
        ASSERT_EQ(list->GetChildren().size(), 1u) << html;
        TStorageObject* child = list->GetChildren()[0];
        TStorageObjectListItem* item = child->AsListItem(child);
        ASSERT_NE(item, nullptr) << html;
        EXPECT_EQ(item->GetType(), c.type) << html;
        EXPECT_EQ(item->GetMarkerStyle(), c.type) << html;
    }
}

// ---------------------------------------------------------------------------
// Rules.

TEST(ElementReaders, RuleWidthSizeShade)
{
    // A value of -1 means the attribute was not given, and the unit is then percent. WIDTH without
    // a value counts as 0 pixels, and reading a number stops at the first character that does not
    // belong to it, so "2px" gives 2. Of a repeated attribute the first counts; later ones go into
    // the extra attributes as NAME = "value".
    const struct {
        const char* html;
        int width, unit, size, shade;
        const char* extra;
    } cases[] = {
        {"<HR>", -1, wuPercent, -1, -1, ""},
        {"<HR WIDTH=50%>", 50, wuPercent, -1, -1, ""},
        {"<HR WIDTH=300>", 300, wuPixels, -1, -1, ""},
        {"<HR WIDTH=\"80%\" WIDTH=20>", 80, wuPercent, -1, -1, "WIDTH = \"20\""},
        {"<HR WIDTH>", 0, wuPixels, -1, -1, ""},
        {"<HR noshade size=3>", -1, wuPercent, 3, rsNoShade, ""},
        {"<HR NOSHADE NOSHADE=x>", -1, wuPercent, -1, rsNoShade, "NOSHADE = \"x\""},
        {"<HR SIZE=2px SIZE=4 COLOR=red>", -1, wuPercent, 2, -1, "SIZE = \"4\" COLOR = \"red\""},
    };
    for (const auto& c : cases) {
        TReadPage page(c.html);
        ASSERT_EQ(page.Count(), 1u) << c.html;
        TStorageObjectHR* rule = page.Child(0)->AsHR(page.Child(0));
        ASSERT_NE(rule, nullptr) << c.html;
        EXPECT_EQ(rule->GetWidth(), c.width) << c.html;
        EXPECT_EQ(rule->GetWidthUnit(), c.unit) << c.html;
        EXPECT_EQ(rule->GetSize(), c.size) << c.html;
        EXPECT_EQ(rule->GetShade(), c.shade) << c.html;
        EXPECT_EQ(*rule->GetExtraAttributes(), c.extra) << c.html;
    }
}

TEST(ElementReaders, CenterMarksListsItemsAndFormsButNotRules)
{
    TReadPage page("<CENTER><HR><UL><LI>a</UL><FORM>c</FORM><LI>b</LI></CENTER><HR>");
    // Five elements at the top: rule, list, form, loose item, rule. The rule inside CENTER keeps
    // an align of -1, unlike its neighbours, which carry the centred mark.
    ASSERT_EQ(page.Count(), 5u);
    EXPECT_EQ(page.Child(0)->AsHR(page.Child(0))->GetAlign(), -1);
    EXPECT_EQ(page.Child(1)->IsCentered(), 1); // the list
    TStorageObject* item = page.Child(1)->GetChildren().at(0);
    // A nested reader starts with CENTER clear.
    EXPECT_EQ(item->IsCentered(), 0);
    EXPECT_NE(page.Child(2)->AsForm(page.Child(2)), nullptr);
    EXPECT_EQ(page.Child(2)->IsCentered(), 1);
    EXPECT_NE(page.Child(3)->AsListItem(page.Child(3)), nullptr);
    // This item stands directly under CENTER and is read by the same reader as the list, so it is
    // marked; the item inside the list was read by a nested reader and is not.
    EXPECT_EQ(page.Child(3)->IsCentered(), 1);
    EXPECT_NE(page.Child(4)->AsHR(page.Child(4)), nullptr);
}

// ---------------------------------------------------------------------------
// Lists and items.

TEST(ElementReaders, ListAndItemKinds)
{
    TReadPage page("<UL><LI>a</UL><OL START=3><LI VALUE=7>b</OL><DL><DT>t<DD>d</DL>"
                   "<DIR><LI>c</DIR><MENU><LI>e</MENU>");
    ASSERT_EQ(page.Count(), 5u);
    // The kinds and the kept names run in step with the page's five lists. An empty name means
    // that the kind alone is enough to write the tag.
    const int kinds[] = {lkUL, lkOL, lkDL, lkUL, lkUL};
    // DIR and MENU are unordered lists that keep their names.
    const char* const names[] = {"", "", "", "DIR", "MENU"};
    for (std::size_t i = 0; i < 5; ++i) {
        TStorageObjectList* list = page.Child(i)->AsList(page.Child(i));
        ASSERT_NE(list, nullptr) << i;
        EXPECT_EQ(list->GetListKind(), kinds[i]) << i;
        EXPECT_EQ(list->GetKeptTagName(), names[i]) << i;
    }
    TStorageObjectList* ol = page.Child(1)->AsList(page.Child(1));
    EXPECT_EQ(ol->GetStart(), 3);
    TStorageObject* b = ol->GetChildren().at(0);
    EXPECT_EQ(b->AsListItem(b)->GetValue(), 7);
    TStorageObject* dl = page.Child(2);
    // DT and DD are items like LI and differ by their item kind. Neither has an end tag here: DD
    // ends DT, and the end of the list ends DD.
    ASSERT_EQ(dl->GetChildren().size(), 2u);
    EXPECT_EQ(dl->GetChildren()[0]->AsListItem(dl->GetChildren()[0])->GetItemKind(), ikDT);
    EXPECT_EQ(dl->GetChildren()[1]->AsListItem(dl->GetChildren()[1])->GetItemKind(), ikDD);
}

TEST(ElementReaders, ItemsEndAtTheNextItemAndAtTheListsEnd)
{
    // Two items without end tags, a nested list, an item outside any list.
    TReadPage page("<UL><LI>one<LI>two<OL><LI>x</UL></UL>after<LI>loose");
    // Traced: the second LI ends "one", the first "</UL>" ends the OL inside "two", and the second
    // ends the outer list. That leaves list, "after" and the loose item at the top. With a single
    // "</UL>" the reader would still be inside "two" when it met "after".
    ASSERT_EQ(page.Count(), 3u);
    TStorageObject* list = page.Child(0);
    ASSERT_NE(list->AsList(list), nullptr);
    ASSERT_EQ(list->GetChildren().size(), 2u);
    TStorageObject* two = list->GetChildren()[1];
    ASSERT_EQ(two->GetChildren().size(), 2u); // "two" and the OL
    TStorageObject* inner = two->GetChildren()[1];
    ASSERT_NE(inner->AsList(inner), nullptr);
    EXPECT_EQ(inner->GetParent(), two);
    // "</UL>" ended the OL reader (list ends are not matched to the kind).
    EXPECT_NE(page.Child(1)->AsText(page.Child(1)), nullptr);
    EXPECT_NE(page.Child(2)->AsListItem(page.Child(2)), nullptr);

    // A page that ends inside an item ends the item, the list and the page.
    TReadPage cut("<UL><LI>a<UL><LI>b");
    ASSERT_EQ(cut.Count(), 1u);
    // The page was cut before any end tag, yet the writer closes both items and both lists,
    // innermost first, because it writes from the tree and not from the tags it met.
    EXPECT_EQ(cut.Body(), "\n<UL>\n\n  <LI>a\n<UL>\n\n  <LI>b</LI>\n</UL>\n</LI>\n</UL>\n");
}

// ---------------------------------------------------------------------------
// Images.

TEST(ElementReaders, ImageAttributes)
{
    // WIDTH, ALT and SRC come twice with different values, so the checks below show which one was
    // taken. The first fills the field and the second is kept as an extra attribute, in the order
    // of arrival.
    TReadPage page("<IMG SRC=\"a.gif?x&amp;y\" ALT=\"R&amp;D\" WIDTH=32 HEIGHT=20 BORDER=1 "
                   "VSPACE=2 HSPACE=3 ISMAP WIDTH=40 ALT=again SRC=b.gif>");
    TStorageObjectImage* image = FirstImage(page.root.get());
    ASSERT_NE(image, nullptr);
    // The page's folder goes in front of the link and its "&amp;" stays as written, while ALT on
    // the next line is decoded to a plain "&".
    EXPECT_EQ(*image->GetPath(), "/site/a.gif?x&amp;y"); // links are not decoded
    EXPECT_EQ(*image->GetAlt(), "R&D");
    EXPECT_EQ(image->GetWidth(), 32);
    EXPECT_EQ(image->GetHeight(), 20);
    EXPECT_EQ(image->GetBorder(), 1);
    EXPECT_EQ(image->GetVSpace(), 2);
    EXPECT_EQ(image->GetHSpace(), 3);
    EXPECT_EQ(image->GetIsMap(), 1);
    EXPECT_EQ(*image->GetExtraAttributes(), "WIDTH = \"40\" ALT = \"again\" SRC = \"b.gif\"");
}

// The mark has three values: 0 outside any anchor, 2 inside one with HREF, and 1 inside one that
// has a NAME but no link.
TEST(ElementReaders, ImageLinkedMark)
{
    TReadPage page("<IMG SRC=a.gif><A HREF=x.htm><IMG SRC=b.gif></A><A NAME=t><IMG SRC=c.gif></A>");
    std::vector<TStorageObject*> found;
    CollectInline(page.root.get(), found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->AsImage(found[0])->IsLinked(), 0);
    EXPECT_EQ(found[1]->AsImage(found[1])->IsLinked(), 2);
    EXPECT_EQ(found[2]->AsImage(found[2])->IsLinked(), 1);
}

TEST(ElementReaders, PageCounterCountsOncePerImage)
{
    std::string counter;
    TAppData::GetString(sidCounter, counter);
    // The page below spells the counter's image name out, so it counts as intended just as long as
    // the setting has this value. If the default changes, the test stops here instead of failing
    // on a puzzling count.
    ASSERT_EQ(counter, "#####");
    kvadWindowView view;
    {
        std::istringstream in("<IMG SRC=\"#####\"> <IMG SRC=a.gif> <IMG SRC=##### SRC=#####>");
        Parse reader(in, view.GetRoot(), &view, 0);
        reader.ParseContent();
    }
    // Three images, two of them counters: the last names the counter in both of its SRC attributes
    // but adds one, not two.
    EXPECT_EQ(view.GetCounterCount(), 2);
    // Deleting the images takes back exactly what reading gave.
    for (TStorageObject* child : view.GetRoot()->GetChildren())
        delete child;
    // The vector still holds the pointers just deleted. Without clearing it the view's root would
    // come upon them again when the view is destroyed.
    view.GetRoot()->GetChildren().clear();
    EXPECT_EQ(view.GetCounterCount(), 0);
}

// ---------------------------------------------------------------------------
// Form fields.

TEST(ElementReaders, InputTypes)
{
    // No TYPE and TYPE=image both leave the type unset. TYPE=text does not settle it, so a later
    // TYPE=hidden still counts, whereas after radio, password or submit a further TYPE becomes an
    // extra attribute. Such a TYPE is kept in capitals with a space after it, and is quoted in the
    // row where its value contains a blank.
    const struct {
        const char* html;
        int stored; // GetStoredType
        const char* extra;
    } cases[] = {
        {"<INPUT>", itUnset, ""},
        {"<INPUT TYPE=image SRC=go.gif>", itUnset, ""},
        {"<INPUT TYPE=checkbox>", itCheckbox, ""},
        {"<INPUT type=Radio TYPE=checkbox>", itRadio, "TYPE = CHECKBOX "},
        {"<INPUT TYPE=text TYPE=hidden>", itHidden, ""},
        {"<INPUT TYPE=password TYPE ID=a>", itPassword, "TYPE  ID = \"a\""},
        {"<INPUT ID=a TYPE=submit TYPE=\"x y\">", itSubmit, "ID = \"a\" TYPE = \"X Y\" "},
        {"<INPUT TYPE=reset>", itReset, ""},
    };
    for (const auto& c : cases) {
        TReadField read(c.html);
        ASSERT_NE(read.field, nullptr) << c.html;
        EXPECT_EQ(read.field->GetStoredType(), c.stored) << c.html;
        EXPECT_EQ(*read.field->GetExtraAttributes(), c.extra) << c.html;
    }
}

TEST(ElementReaders, InputAttributes)
{
    // Repeats are not treated alike. The later NAME, SIZE and MAXLENGTH are dropped, while the
    // later CHECKED, SRC and ALIGN are kept as extra attributes.
    TReadField read("<INPUT CHECKED NAME=a SIZE=5 MAXLENGTH=9 VALUE=\"x&amp;y\" ALIGN=middle "
                    "NAME=b SIZE=7 MAXLENGTH=x CHECKED=no SRC=\"p.gif\" SRC=q.gif ALIGN=top>");
    TStorageObjectInput* field = read.field;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetChecked(), 1);
    EXPECT_EQ(*field->GetName(), "a"); // the first NAME counts, as in a browser
    EXPECT_EQ(*field->GetValue(), "x&y");
    EXPECT_EQ(field->GetSize(), 5);      // the first SIZE counts, as in a browser
    EXPECT_EQ(field->GetMaxLength(), 9); // ... and the first MAXLENGTH
    // The same code as for ALIGN=middle on an image, from the first ALIGN of the tag.
    EXPECT_EQ(field->GetAlign(), 2);
    EXPECT_EQ(*field->GetSrc()->GetPath(), "/site/p.gif");
    EXPECT_EQ(*field->GetExtraAttributes(), "CHECKED = \"no\" SRC = \"q.gif\" ALIGN = \"top\"");
}

TEST(ElementReaders, TextAreaContentIsRaw)
{
    TReadField read("x<TEXTAREA ROWS=4 COLS=40 ROWS=5 NAME=n>a&amp;b\nc <B>d</B></TEXTAREA>y");
    TStorageObjectInput* area = read.field;
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetStoredType(), itTextArea);
    // A text area has no fields of its own for its measures: ROWS is stored as the size and COLS
    // as the maximum length. Anyone changing either getter for INPUT changes TEXTAREA too.
    EXPECT_EQ(area->GetSize(), 4);
    EXPECT_EQ(area->GetMaxLength(), 40);
    EXPECT_EQ(*area->GetName(), "n");
    // Entities and tags inside the area are content and stay as typed, and the line break is
    // stored as CR LF. Nothing of it may reach the text around the field.
    EXPECT_EQ(*area->GetValue(), "a&amp;b\r\nc <B>d</B>");
    EXPECT_EQ(*area->GetExtraAttributes(), "ROWS = \"5\"");
    // The text around the field goes on after its end tag.
    ASSERT_EQ(read.page.Count(), 1u);
    TStorageObjectText* text = read.page.Child(0)->AsText(read.page.Child(0));
    EXPECT_EQ(text->GetText(), "x\x1by ");
}

TEST(ElementReaders, FieldsBelongToTheFormTheyAreReadIn)
{
    TReadPage page("<INPUT NAME=out><FORM><P><INPUT TYPE=text NAME=a></P><UL><LI>t"
                   "<INPUT NAME=b TYPE=text><BR><HR></UL><TEXTAREA NAME=c></TEXTAREA></FORM>"
                   "<INPUT NAME=after>");
    // The page has three parts at the top: the text holding "out", the form, and the text holding
    // "after".
    ASSERT_EQ(page.Count(), 3u);
    TStorageObjectForm* form = page.Child(1)->AsForm(page.Child(1));
    ASSERT_NE(form, nullptr);
    std::vector<TStorageObjectInput*> inside = Fields(form);
    ASSERT_EQ(inside.size(), 3u);
    for (TStorageObjectInput* field : inside)
        EXPECT_EQ(field->GetOwnerForm(), form) << *field->GetName();
    // The list, its item, its text, the line break and the rule have the form too.
    TStorageObject* list = form->GetChildren().at(1);
    // The list is child 1 because the paragraph with field "a" comes first as child 0.
    ASSERT_NE(list->AsList(list), nullptr);
    EXPECT_EQ(list->GetForm(), form);
    TStorageObject* item = list->GetChildren().at(0);
    EXPECT_EQ(item->GetForm(), form);
    TStorageObject* text = item->GetChildren().at(0);
    EXPECT_EQ(text->GetForm(), form);
    std::vector<TStorageObject*> inlines;
    CollectInline(text, inlines);
    // The item's text anchors two inline objects, field "b" and the line break. The rule is a
    // block of its own and therefore stands beside the text as the item's second child.
    ASSERT_EQ(inlines.size(), 2u);
    EXPECT_EQ(inlines[1]->GetForm(), form); // the line break
    TStorageObject* rule = item->GetChildren().at(1);
    ASSERT_NE(rule->AsHR(rule), nullptr);
    EXPECT_EQ(rule->GetForm(), form);
    // Names are registered with their form.
    EXPECT_EQ(form->GetNameTables()[TStorageObjectForm::kFreeList].size(), 3u);
    // Outside a form: no form, the NAME kept all the same.
    for (std::size_t i : {0u, 2u}) {
        // Both texts outside the form hold one field each. The one after it shows that the reader
        // lets go of the form at its end tag.
        std::vector<TStorageObjectInput*> outside = Fields(page.Child(i));
        ASSERT_EQ(outside.size(), 1u);
        EXPECT_EQ(outside[0]->GetOwnerForm(), nullptr);
        EXPECT_FALSE(outside[0]->GetName()->empty());
        EXPECT_EQ(page.Child(i)->GetForm(), nullptr);
    }
}

TEST(ElementReaders, NameBeforeTypeIsRegisteredUnderTheFieldsKind)
{
    // NAME comes before TYPE, so when the name is read the kind is still unknown. The registration
    // has to end up in the table that fits the type read later, here checkbox, and the second TYPE
    // must not move it to radio.
    TReadPage page("<FORM><INPUT NAME=Checkbox2 TYPE=checkbox VALUE=v TYPE=radio></FORM>");
    TStorageObjectForm* form = page.Child(0)->AsForm(page.Child(0));
    ASSERT_NE(form, nullptr);
    std::vector<TStorageObjectInput*> fields = Fields(form);
    ASSERT_EQ(fields.size(), 1u);
    // A generated name is recorded in the table of its kind.
    const TStorageObjectForm::TFieldTable& checkboxes = form->GetNameTables()[fkCheckbox];
    ASSERT_EQ(checkboxes.size(), 1u);
    EXPECT_EQ(checkboxes[0], fields[0]);
    // The field may stand in one table only; a leftover entry here would make its own name look
    // taken.
    EXPECT_TRUE(form->GetNameTables()[TStorageObjectForm::kFreeList].empty());
    EXPECT_EQ(*fields[0]->GetExtraAttributes(), "TYPE = RADIO ");
}

TEST(ElementReaders, NamesReadFromAPageAreKeptWithoutAsking)
{
    // Names read from a file stay as the file has them, repeats included;
    // the duplicate check asks only about a name the user gives.
    TScriptedDialogs script;
    TReadPage page("<FORM><INPUT TYPE=text NAME=a><INPUT TYPE=text NAME=A>"
                   "<INPUT TYPE=radio NAME=g VALUE=1><INPUT TYPE=radio NAME=g VALUE=2>"
                   "<INPUT TYPE=checkbox NAME=c VALUE=1><INPUT TYPE=checkbox NAME=c VALUE=1></FORM>"
                   "<FORM><INPUT TYPE=text NAME=a><INPUT TYPE=text NAME=b>"
                   "<INPUT TYPE=password NAME=b></FORM>");
    // Up to here the page has been read with three kinds of repeats in one form: text fields "a"
    // and "A", two radio buttons "g", and two checkboxes "c" with the same value. None of them may
    // bring up the dialog.
    EXPECT_TRUE(script.Shown().empty());
    std::vector<TStorageObjectInput*> first = Fields(page.Child(0));
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(*first[0]->GetName(), "a");
    EXPECT_EQ(*first[1]->GetName(), "A");
    EXPECT_EQ(*first[5]->GetName(), "c");
    std::vector<TStorageObjectInput*> second = Fields(page.Child(1));
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(*second[2]->GetName(), "b");

    // The answer is queued first because SetName shows the dialog before it returns.
    script.ThenType(TDuplicateInputNameDlg::IdProposal, "renamed", 1);
    // The second form has a field "a", so "A" clashes with it: names are compared without regard
    // to case, and within their own form. The dialog is shown once, and the name typed there
    // replaces the clashing one.
    second[1]->SetName(new std::string("A"));
    EXPECT_EQ(script.Shown(), (std::vector<int>{63}));
    EXPECT_EQ(*second[1]->GetName(), "renamed");
}

// ---------------------------------------------------------------------------
// Forms.

TEST(ElementReaders, FormAttributes)
{
    // A form without METHOD reads as fmPost, and an unknown word leaves that in place. Repeats
    // differ by attribute: the second METHOD and the second ENCTYPE replace the first, while the
    // second ACTION becomes an extra attribute. ACTION is a link, so it gets the folder in front
    // and keeps its "&amp;", whereas ENCTYPE is decoded.
    const struct {
        const char* html;
        int method;
        const char* action;
        const char* enctype;
        const char* extra;
    } cases[] = {
        {"<FORM>", fmPost, "", "", ""},
        // A browser sends a form of an unknown METHOD by GET: it is kept.
        {"<FORM METHOD=put>", fmPost, "", "", "METHOD = \"put\""},
        {"<FORM method=get METHOD=post>", fmPost, "", "", ""},
        {"<FORM ACTION=\"go.cgi?a&amp;b\" ACTION=x>", fmPost, "/site/go.cgi?a&amp;b", "",
         "ACTION = \"x\""},
        {"<FORM ENCTYPE=a ENCTYPE=\"b&amp;c\" TARGET=t>", fmPost, "", "b&c", "TARGET = \"t\""},
    };
    for (const auto& c : cases) {
        TReadPage page(c.html);
        ASSERT_EQ(page.Count(), 1u) << c.html;
        TStorageObjectForm* form = page.Child(0)->AsForm(page.Child(0));
        ASSERT_NE(form, nullptr) << c.html;
        EXPECT_EQ(form->GetMethod(), c.method) << c.html;
        // The action object is there even for a form without ACTION; its path is then empty, so it
        // can be used without a null check.
        EXPECT_EQ(*form->GetAction()->GetPath(), c.action) << c.html;
        EXPECT_EQ(*form->GetEnctype(), c.enctype) << c.html;
        EXPECT_EQ(*form->GetExtraAttributes(), c.extra) << c.html;
    }
}

TEST(ElementReaders, AFormInsideAFormGivesTheRestBackToTheOuterForm)
{
    TReadPage page("<FORM><INPUT NAME=a><FORM><INPUT NAME=b></FORM><INPUT NAME=c></FORM>"
                   "<INPUT NAME=d>");
    // The inner "</FORM>" closes the inner form alone. Had it closed both, "c" would have landed
    // at the top and not in the outer form.
    ASSERT_EQ(page.Count(), 2u);
    TStorageObjectForm* outer = page.Child(0)->AsForm(page.Child(0));
    ASSERT_NE(outer, nullptr);
    // The children are the text with "a", the inner form and the text with "c". Fields walks
    // through all three, so the owner has to be checked for each field separately.
    ASSERT_EQ(outer->GetChildren().size(), 3u);
    TStorageObject* child = outer->GetChildren()[1];
    TStorageObjectForm* inner = child->AsForm(child);
    ASSERT_NE(inner, nullptr);
    std::vector<TStorageObjectInput*> fields = Fields(outer);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0]->GetOwnerForm(), outer);
    EXPECT_EQ(fields[1]->GetOwnerForm(), inner);
    EXPECT_EQ(fields[2]->GetOwnerForm(), outer);
    EXPECT_EQ(outer->GetChildren()[2]->GetForm(), outer);
    std::vector<TStorageObjectInput*> after = Fields(page.Child(1));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->GetOwnerForm(), nullptr);
}

// The table is not turned into elements: its tags become the text of a raw HTML paragraph,
// character for character with one space at the end, and the form after it is read as usual.
TEST(ElementReaders, ATableJustBeforeAFormIsRawHtmlBeforeIt)
{
    TReadPage page("<TABLE><TR><TD></TD></TR></TABLE><FORM>x</FORM>");
    ASSERT_EQ(page.Count(), 2u);
    TStorageObjectText* raw = page.Child(0)->AsText(page.Child(0));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetParagraphKind(), pkRawHtml);
    EXPECT_EQ(raw->GetText(), "<TABLE><TR><TD></TD></TR></TABLE> ");
    EXPECT_NE(page.Child(1)->AsForm(page.Child(1)), nullptr);
}

// ---------------------------------------------------------------------------
// A whole page with every element, read by a view from its file and saved
// again: the same bytes, and the page counter counted.

TEST(ElementReaders, EveryElementFromFileToTreeToFile)
{
    // The input is itself the expected output of the writer. Reading and writing it once more must
    // change nothing, so a single byte comparison covers the readers and the writer together.
    const std::string bytes =
        ReadBytes(std::string(QUILLFEN_TEST_DATA) + "/reader/page-elements.expected");
    // A missing data file must stop the test here, since an empty page would say nothing about any
    // element.
    ASSERT_FALSE(bytes.empty());
    char folder[] = "/tmp/quillfen-elreaders-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string site = std::string(folder) + "/site/";
    std::filesystem::create_directories(site);
    const std::string source = site + "page.htm";
    const std::string target = site + "saved.htm";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is opened for reading below.
    std::ofstream(source, std::ios::binary) << bytes;

    {
        // The blocks close the input stream before the page is written, and destroy the view
        // before the folder is removed.
        kvadWindowView view;
        view.SetDocPath(source);
        {
            TTextInStream in(source);
            ASSERT_TRUE(in.IsOpen());
            Parse reader(in, view.GetRoot(), &view, 0);
            reader.ParseContent();
        }
        EXPECT_EQ(view.GetCounterCount(), 1);
        std::ostringstream html;
        int column = 0;
        // WriteHtml gets the folder the page was read from, with its final slash. The column is
        // passed by reference, as the elements share it while they write one after another.
        view.GetRoot()->WriteHtml(html, site, column);
        ASSERT_TRUE(TTextOutStream::WriteFile(target, html.str()));
    }
    EXPECT_EQ(ReadBytes(target), bytes);
    std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------------------
// Damaged element tags.

TEST(ElementReadersDamage, CutAndDamagedTags)
{
    // There are no expected values: a case passes if reading and writing get through. The numbers
    // go beyond a 32-bit int on both sides, and START=-2147483649 is just one below its smallest
    // value.
    const std::string cases[] = {
        "<HR SIZE=",
        "<HR WIDTH=\"%",
        "<HR WIDTH=%",
        "<HR NOSHADE=",
        "<IMG SRC=\"x.gif",
        "<IMG",
        "<IMG ALT='a>b' WIDTH=-99999999999 HEIGHT=99999999999>",
        "<INPUT TYPE=",
        "<INPUT TYPE=radio TYPE=",
        "<INPUT SIZE=\"",
        "<TEXTAREA",
        "<TEXTAREA>never closed <B>",
        "<TEXTAREA></TEXT",
        "<FORM ACTION=\"",
        "<FORM><FORM><FORM>",
        "</FORM></FORM><INPUT NAME=x>",
        "<UL TYPE=",
        "<OL START=-2147483649><LI VALUE=x>",
        "<LI><LI><DT><DD></DL></LI>",
        "<DL><DD><FORM><UL><LI><INPUT TYPE=checkbox CHECKED CHECKED CHECKED>",
        "<HR<IMG<INPUT<UL<LI<FORM",
        "<A HREF=x><IMG SRC=y></A",
    };
    // The tree is written as well as read, since a half-filled element could pass the reader and
    // still trip the writer.
    for (const std::string& html : cases) {
        TReadPage page(html);
        std::ostringstream out;
        int column = 0;
        page.root->WriteHtml(out, kFolder, column);
    }
}

TEST(ElementReadersDamage, DeepNestingOfListsItemsAndForms)
{
    // The remainder of i by 3 picks the tag, so UL, LI and FORM take turns, 1000 of each, every
    // one opened inside the last and none closed.
    std::string deep;
    for (int i = 0; i < 3000; ++i)
        deep += i % 3 == 0 ? "<UL>" : i % 3 == 1 ? "<LI>" : "<FORM>";
    TReadPage page(deep + "<INPUT><HR>x");
    // Nesting stops at the bound; the tags beyond it are kept verbatim.
    TStorageObject* element = page.root.get();
    int depth = 0;
    // Goes down along the first children and counts the levels below the root. It stops at the
    // first text, which is where the tags beyond the bound were put.
    while (!element->GetChildren().empty()) {
        TStorageObject* first = element->GetChildren().front();
        if (first->AsText(first) != nullptr)
            break;
        element = first;
        ++depth;
    }
    EXPECT_EQ(depth, Parse::kMaxNesting);
    // The result does not matter; the call shows that writing a tree of the greatest depth gets
    // through as well.
    page.Body();
}

// A page of every element, cut and changed at random: read without a crash,
// with a view and without, into a page or into no target at all.
TEST(ElementReadersDamage, RandomMutationsOfAPageOfEveryElement)
{
    std::string seed;
    ASSERT_TRUE(TTextInStream::ReadFile(
        std::string(QUILLFEN_TEST_DATA) + "/reader/page-elements.htm", seed));
    // A mutation may give two fields of a form one name: the dialog is ignored.
    TScriptedDialogs script;
    // The answers are queued ahead for all rounds together, since nobody can tell how many dialogs
    // the damaged pages will bring up. Answers left over do no harm.
    for (int i = 0; i < 20000; ++i)
        script.ThenPress(TDuplicateInputNameDlg::IdIgnore);
    const char pieces[] = "<>&;\"'=/ \n!-#%";
    // A fixed seed makes each run damage the pages in the same way, so a failure comes back. The
    // generator runs on from round to round, so a later round cannot be repeated without the ones
    // before it.
    std::mt19937 random(4711);
    // The rounds take turns: a view's own root with the view, a test page that is also written,
    // and no target at all. Each starts from the undamaged seed, so damage does not pile up.
    for (int round = 0; round < 1000; ++round) {
        const std::string html = MutatedPage(seed, random, pieces);
        if (round % 3 == 0) {
            kvadWindowView view;
            std::istringstream in(html);
            Parse reader(in, view.GetRoot(), &view, 0);
            reader.ParseContent();
        } else if (round % 3 == 1) {
            TReadPage page(html);
            std::ostringstream out;
            int column = 0;
            page.root->WriteHtml(out, kFolder, column);
        } else {
            std::istringstream in(html);
            // With both pointers null the reader has no tree to fill and no view to report to, and
            // must still read the input to its end.
            Parse reader(in, nullptr, nullptr, 0);
            reader.ParseContent();
        }
    }
}

} // namespace
