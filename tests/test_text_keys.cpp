// Keyboard editing of a text element on the test device (8-pixel characters,
// lines 16 high): caret keys with and without Shift, typing in insert and
// overtype mode, Enter, Backspace and Delete at the edges and over inline
// elements and links, the style shortcuts, and cut, copy and paste through
// the application's clipboard jar on an in-memory clipboard.
#include "document/TAppServices.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectImage.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "resources/VirtualKeys.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/kvadApp.h"
#include "support/TMemoryClipboard.h"
#include "support/TTextEditFixture.h"
#include "view/TPasteJar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace
{

constexpr unsigned kLeft = 0x0001;
constexpr int kY = 15;
enum TMods { kNone = 0, kShift = 1, kCtrl = 2, kCtrlShift = 3 };

class TOvertypeBar : public TTipStatusBar
{
  public:
    void SetText(const std::string&) override {}
    std::string GetText() const override { return ""; }
    void SetHintText(const std::string&) override {}
    bool IsOvertype() const override { return true; }
};

class TDownButton : public TButtonGadget
{
  public:
    int GetButtonState() const override { return Down; }
    void SetButtonState(int) override {}
    bool GetEnabled() const override { return true; }
    void SetEnabled(bool) override {}
};

// Anchors left in a text die with the page after the test body: the count
// outlives every test.
int sAnchorDeaths = 0;

class TCountedAnchor : public TStorageObjectAnchor
{
  public:
    TCountedAnchor(TStorageObject* parent, TViewServices* view) : TStorageObjectAnchor(parent, view)
    {
    }
    ~TCountedAnchor() override { ++sAnchorDeaths; }
};

class TextKeys : public TextEditPage
{
  protected:
    void Press(TStorageObjectText* text, unsigned key, int mods = kNone)
    {
        SetKeyStateHandler([mods](int vk) {
            return (vk == VK_SHIFT && (mods & kShift)) || (vk == VK_CONTROL && (mods & kCtrl));
        });
        text->KeyDown(key);
        SetKeyStateHandler(nullptr);
    }
    void Type(TStorageObjectText* text, const std::string& chars)
    {
        for (char c : chars)
            text->Char(static_cast<unsigned char>(c), 1, 0);
    }
    // Puts the caret at index with a click on the first line.
    void Click(TStorageObjectText* text, int index)
    {
        text->LButtonDown(kLeft, TPoint(index * 8 + 1, kY));
        text->LButtonUp(0, TPoint(index * 8 + 1, kY));
    }
    void Select(TStorageObjectText* text, int from, int to)
    {
        text->LButtonDown(kLeft, TPoint(from * 8 + 1, kY));
        text->MouseMove(kLeft, TPoint(to * 8 + 1, kY));
        text->LButtonUp(0, TPoint(to * 8 + 1, kY));
    }
    static std::string Styles(TStorageObjectText* text, std::uint32_t bit)
    {
        std::string out;
        for (const TCharData& data : text->GetCharData())
            out += (data.fStyle & bit) ? '#' : '.';
        return out;
    }
};

} // namespace

TEST_F(TextKeys, CaretKeysMoveAndShiftExtends)
{
    // Lines "abc defgh " (0 to 9) and "ij" with the sentinel (10 to 12).
    TStorageObjectText* text = AddText(pkP, "abc defgh ij");
    LayOut(text, 0, 80);
    Click(text, 1);
    struct TStep {
        unsigned key;
        int mods;
        int caret, selStart, selEnd;
        const char* highlight;
    } steps[] = {
        {VK_RIGHT, kShift, 2, 1, 2, ".#..........."},
        {VK_RIGHT, kShift, 3, 1, 3, ".##.........."},
        {VK_LEFT, kNone, 2, 2, 2, "............."},
        {VK_END, kShift, 9, 2, 9, "..#######...."},
        {VK_HOME, kCtrl, 0, 0, 0, "............."}, // Ctrl makes no difference
        {VK_DOWN, kShift, 10, 0, 10, "##########..."},
        {VK_END, kNone, 12, 12, 12, "............."}, // the sentinel ends the line
        {VK_UP, kNone, 2, 2, 2, "............."},     // column 2 of the line above
        {VK_RIGHT, kNone, 3, 3, 3, "............."},
        {VK_DOWN, kNone, 12, 12, 12, "............."}, // cut to the line's last
    };
    for (const TStep& s : steps) {
        Press(text, s.key, s.mods);
        EXPECT_EQ(text->GetCaret(), s.caret) << s.key;
        EXPECT_EQ(text->GetSelStart(), s.selStart) << s.key;
        EXPECT_EQ(text->GetSelEnd(), s.selEnd) << s.key;
        EXPECT_EQ(Highlight(text), s.highlight) << s.key;
    }
    // The caret stands where the last key put it: x 16 on the second line.
    EXPECT_EQ(window.caretPos, TPoint(16, 26));
}

TEST_F(TextKeys, CaretKeysAtTheEdgesGoToTheNeighbours)
{
    TStorageObjectText* first = AddText(pkP, "ab");
    TStorageObjectText* second = AddText(pkP, "cd");
    LayOut(first, 0, 400, 10);
    LayOut(second, 0, 400, 26);
    auto scrolls = [this]() {
        std::vector<std::string> out;
        for (const std::string& entry : window.log)
            if (entry.rfind("VScroll", 0) == 0)
                out.push_back(entry);
        window.log.clear();
        return out;
    };
    Click(first, 0);
    window.log.clear();
    // Up on the first line of the first element scrolls; Left at 0 stays.
    Press(first, VK_UP);
    EXPECT_EQ(scrolls(), std::vector<std::string>{"VScroll line-"});
    Press(first, VK_LEFT);
    EXPECT_EQ(view.GetSelectedElement(), first);
    // Right at the sentinel and Down on the last line select the next one.
    Press(first, VK_END);
    Press(first, VK_RIGHT);
    EXPECT_EQ(view.GetSelectedElement(), second);
    Press(second, VK_UP, kCtrl);
    EXPECT_EQ(view.GetSelectedElement(), first);
    Press(first, VK_DOWN);
    EXPECT_EQ(view.GetSelectedElement(), second);
    window.log.clear();
    Press(second, VK_DOWN);
    EXPECT_EQ(scrolls(), std::vector<std::string>{"VScroll line+"});
    // Ctrl+Left selects the container: the page root.
    Press(second, VK_LEFT, kCtrl);
    EXPECT_EQ(view.GetSelectedElement(), root);
}

TEST_F(TextKeys, TypingTakesTheFormatAndLinkAtTheCaret)
{
    sAnchorDeaths = 0;
    const int& deaths = sAnchorDeaths;
    TStorageObjectText* text = AddText(pkP, "abcd");
    auto* link = new TCountedAnchor(text, &view);
    text->SetLink(1, 3, link);                   // "bc"
    text->GetCharData()[4].fStyle = csUnderline; // the sentinel
    LayOut(text);
    struct TCase {
        int at;
        bool linked;
    } cases[] = {
        {0, false}, // before everything
        {2, true},  // inside the link ("x" between "b" and "c")
        {3, false}, // just after the link's last character
    };
    // Each insertion shifts the later cases by one.
    int shift = 0;
    for (const TCase& c : cases) {
        text->SetCaret(c.at + shift);
        text->SetSelection(c.at + shift, c.at + shift);
        Type(text, "x");
        EXPECT_EQ(text->GetCaret(), c.at + shift + 1);
        EXPECT_EQ(text->GetCharData()[c.at + shift].fLink != nullptr, c.linked) << c.at;
        ++shift;
    }
    EXPECT_EQ(text->GetText(), "xabxcxd ");
    // At the end: the sentinel's format; with the tool bar's buttons down,
    // italic and bold.
    text->SetCaret(7);
    text->SetSelection(7, 7);
    Type(text, "y");
    TDownButton down;
    ItalicButton = &down;
    Type(text, "z");
    BoldButton = &down;
    Type(text, "w");
    EXPECT_EQ(text->GetText(), "xabxcxdyzw ");
    EXPECT_EQ(text->GetCharData()[7].fStyle, std::uint32_t(csUnderline));
    EXPECT_EQ(text->GetCharData()[8].fStyle, std::uint32_t(csUnderline | csItalic));
    EXPECT_EQ(text->GetCharData()[9].fStyle, std::uint32_t(csUnderline | csItalic | csBold));
    EXPECT_EQ(text->GetCaret(), 10);
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(deaths, 0);
}

TEST_F(TextKeys, TypingInsideAKeptPhraseTagContinuesIt)
{
    // "abcd" read as <B CLASS=k>bc</B> around the middle two.
    TStorageObjectText* text = AddText(pkPlain, "abcd");
    text->SetNestTags(true);
    const TKeptTagRef kept = TKeptTag::Make(TKeptTagRef(), "B", csBold, "CLASS=k");
    for (int i = 1; i <= 2; ++i) {
        text->GetCharData()[i].fStyle = csBold;
        text->GetCharData()[i].fKept = kept;
    }
    LayOut(text);
    text->SetCaret(2);
    text->SetSelection(2, 2);
    Type(text, "x");
    EXPECT_EQ(text->GetCharData()[2].fKept, kept);
    // Enter too: the line break is inside the tag.
    text->Char(VK_RETURN, 1, 0);
    EXPECT_EQ(text->GetCharData()[3].fKept, kept);
    // At the tag's end the caret character is outside it, as for a style.
    text->SetCaret(5);
    text->SetSelection(5, 5);
    Type(text, "y");
    EXPECT_FALSE(text->GetCharData()[5].fKept);

    std::ostringstream out;
    int column = 0;
    text->WriteHtml(out, "/site/", column);
    EXPECT_EQ(out.str(), "a<B CLASS=k>bx<BR>c</B>yd");
}

TEST_F(TextKeys, CharactersThatAreNotTyped)
{
    TStorageObjectText* text = AddText(pkP, "ab");
    LayOut(text);
    Click(text, 1);
    text->Char(0x20AC, 1, 0); // a character code page 1252 lacks
    text->Char(VK_TAB, 1, 0); // Tab outside PRE
    text->Char(VK_ESCAPE, 1, 0);
    text->Char(VK_BACK, 1, 0);
    SetKeyStateHandler([](int vk) { return vk == VK_CONTROL; });
    text->Char('q', 1, 0);
    SetKeyStateHandler(nullptr);
    EXPECT_EQ(text->GetText(), "ab ");
    text->Char(0x80, 1, 0); // the euro sign's byte is text
    EXPECT_EQ(text->GetText(), "a\x80"
                               "b ");

    TStorageObjectText* pre = AddText(pkPre, "ab");
    LayOut(pre, 0, 400, 40);
    pre->SetCaret(1);
    pre->Char(VK_TAB, 1, 0);
    EXPECT_EQ(pre->GetText(), "a\tb ");
    EXPECT_EQ(pre->GetCharData()[1].fStyle, std::uint32_t(csPre));
}

TEST_F(TextKeys, TypedTextIsNoPartOfAKeptReference)
{
    // A reference the reader kept for a character the model cannot hold.
    TStorageObjectText* text = AddText(pkPlain, "&alpha;");
    for (int i = 0; i < 7; ++i)
        text->GetCharData()[i].fVerbatim = true;
    LayOut(text);
    auto html = [text]() {
        std::ostringstream out;
        int column = 0;
        text->WriteHtml(out, "", column);
        return out.str();
    };
    EXPECT_EQ(html(), "&alpha;");
    text->SetCaret(7);
    text->SetSelection(7, 7);
    Type(text, "<");
    text->SetCaret(0);
    text->SetSelection(0, 0);
    Type(text, "&");
    EXPECT_EQ(html(), "&amp;&alpha;&lt;");
    // Typed over, a character of the reference is text like any other.
    TOvertypeBar bar;
    StatusBar = &bar;
    text->SetCaret(7); // the ";"
    text->SetSelection(7, 7);
    Type(text, ">");
    StatusBar = nullptr;
    EXPECT_EQ(html(), "&amp;&alpha&gt;&lt;");
}

TEST_F(TextKeys, OvertypeReplacesButNeverTheLastCharacter)
{
    TOvertypeBar bar;
    StatusBar = &bar;
    TStorageObjectText* text = AddText(pkP, "abcde");
    auto* link = new TStorageObjectAnchor(text, &view);
    text->SetLink(0, 2, link);
    text->GetCharData()[0].fStyle = csBold;
    LayOut(text);
    Click(text, 0);
    // The caret is as wide as the character it stands before.
    EXPECT_EQ(window.caretSize, TSize(8, 16));
    Type(text, "X");
    EXPECT_EQ(text->GetText(), "Xbcde ");
    EXPECT_EQ(text->GetCharData()[0].fStyle, std::uint32_t(csBold));
    EXPECT_EQ(text->GetCharData()[0].fLink, link);
    EXPECT_EQ(text->GetCaret(), 1);
    // Over a selection: the typed character takes the selection's place and
    // no character after it goes.
    Select(text, 1, 3);
    Type(text, "Y");
    EXPECT_EQ(text->GetText(), "XYde ");
    EXPECT_EQ(text->GetCaret(), 2);
    // On the last real character and on the sentinel typing inserts.
    Type(text, "Z");
    EXPECT_EQ(text->GetText(), "XYZe ");
    text->SetCaret(4);
    text->SetSelection(4, 4);
    Type(text, "W");
    EXPECT_EQ(text->GetText(), "XYZeW ");
}

TEST_F(TextKeys, EnterInsertsALineBreakAtTheCaretKeepingTheSelection)
{
    TStorageObjectText* text = AddText(pkP, "abcd");
    text->GetCharData()[2].fStyle = csItalic;
    LayOut(text);
    Select(text, 0, 2);
    ASSERT_EQ(text->GetCaret(), 2);
    text->Char(VK_RETURN, 1, 0);
    EXPECT_EQ(text->GetText(), "ab\rcd ");
    EXPECT_EQ(Highlight(text), "......");
    EXPECT_EQ(text->GetCaret(), 3);
    EXPECT_EQ(text->GetSelStart(), 3);
    EXPECT_EQ(text->GetSelEnd(), 3);
    const TCharData& lineBreak = text->GetCharData()[2];
    ASSERT_NE(lineBreak.fObject, nullptr);
    EXPECT_EQ(lineBreak.fObject->GetKind(), ekEOL);
    EXPECT_EQ(lineBreak.fObject->GetParent(), text);
    EXPECT_EQ(lineBreak.fStyle, std::uint32_t(csItalic));
    // The break ends its line: the text now has two.
    EXPECT_EQ(Lines(text), "0-2 3-5");
    // In PRE a break is a newline (CLEAR 0).
    TStorageObjectText* pre = AddText(pkPre, "ab");
    LayOut(pre, 0, 400, 60);
    pre->SetCaret(1);
    pre->Char(VK_RETURN, 1, 0);
    auto* eol = dynamic_cast<TStorageObjectEOL*>(pre->GetCharData()[1].fObject);
    ASSERT_NE(eol, nullptr);
    EXPECT_EQ(eol->GetClear(), 0);
}

TEST_F(TextKeys, OvertypeInsertsBeforeAnInlineElementOrALineBreak)
{
    TOvertypeBar bar;
    StatusBar = &bar;
    TStorageObjectText* text = AddText(pkP, "a\x1b"
                                            "bcd");
    TStorageObject* box = text->GetCharData()[1].fObject;
    LayOut(text);
    text->SetCaret(2);
    text->SetSelection(2, 2);
    text->Char(VK_RETURN, 1, 0); // a line break at 2: "a", box, break, "bcd"
    TStorageObject* lineBreak = text->GetCharData()[2].fObject;
    ASSERT_NE(lineBreak, nullptr);
    for (int at : {1, 3}) {
        SCOPED_TRACE(at);
        text->SetCaret(at);
        text->SetSelection(at, at);
        Type(text, "X");
        EXPECT_EQ(text->GetCaret(), at + 1);
    }
    EXPECT_EQ(text->GetText(), "aX\x1bX\rbcd ");
    EXPECT_EQ(text->GetCharData()[1].fObject, nullptr);
    EXPECT_EQ(text->GetCharData()[2].fObject, box);
    EXPECT_EQ(text->GetCharData()[3].fObject, nullptr);
    EXPECT_EQ(text->GetCharData()[4].fObject, lineBreak);
    // A plain character after them is still replaced.
    text->SetCaret(5);
    text->SetSelection(5, 5);
    Type(text, "Y");
    EXPECT_EQ(text->GetText(), "aX\x1bX\rYcd ");
    StatusBar = nullptr;
}

TEST_F(TextKeys, BackspaceAndDeleteAtTheEdgesAndOverInlineElements)
{
    bool boxGone = false;
    TStorageObjectText* text = AddText(pkP, "a\x1b"
                                            "b");
    dynamic_cast<TInlineTestBox*>(text->GetCharData()[1].fObject)->destroyed = &boxGone;
    LayOut(text);

    Click(text, 0);
    Press(text, VK_BACK); // at 0: nothing
    EXPECT_EQ(text->GetText(), "a\x1b"
                               "b ");
    text->SetCaret(3);
    text->SetSelection(3, 3);
    Press(text, VK_DELETE); // on the sentinel: nothing
    EXPECT_EQ(text->GetText(), "a\x1b"
                               "b ");
    Press(text, VK_LEFT);
    Press(text, VK_BACK); // the inline element goes with its character
    EXPECT_EQ(text->GetText(), "ab ");
    EXPECT_TRUE(boxGone);
    EXPECT_EQ(text->GetCaret(), 1);
    EXPECT_EQ(Lines(text), "0-2");
    Press(text, VK_DELETE);
    EXPECT_EQ(text->GetText(), "a ");
    EXPECT_EQ(text->GetCaret(), 1);
    Press(text, VK_BACK);
    EXPECT_EQ(text->GetText(), " ");
    EXPECT_FALSE(view.IsDeletePending());
    // Only the sentinel left: the key asks the view to delete the element.
    Press(text, VK_DELETE);
    EXPECT_TRUE(view.IsDeletePending());
}

TEST_F(TextKeys, DeletingASelectionKeepsOrDeletesItsLinks)
{
    sAnchorDeaths = 0;
    const int& deaths = sAnchorDeaths;
    TStorageObjectText* text = AddText(pkP, "abcdefgh");
    auto* first = new TCountedAnchor(text, &view);
    auto* second = new TCountedAnchor(text, &view);
    text->SetLink(2, 5, first);  // "cde"
    text->SetLink(6, 8, second); // "gh"
    LayOut(text);
    // Ending inside the first link: the rest keeps it.
    Select(text, 4, 0);
    Press(text, VK_BACK);
    EXPECT_EQ(text->GetText(), "efgh ");
    EXPECT_EQ(text->GetCharData()[0].fLink, first);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(text->GetCaret(), 0);
    // Every character of the second link: it goes.
    Select(text, 2, 4);
    Press(text, VK_DELETE);
    EXPECT_EQ(text->GetText(), "ef ");
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Lines(text), "0-2");
}

TEST_F(TextKeys, StyleShortcutsNeedCtrlAndShift)
{
    TStorageObjectText* text = AddText(pkP, "abc def");
    LayOut(text);
    Click(text, 5);
    Press(text, VK_B, kCtrl);
    EXPECT_EQ(Styles(text, csBold), "........");
    Press(text, VK_B, kCtrlShift);
    EXPECT_EQ(Styles(text, csBold), "....###.");
    Press(text, VK_I, kCtrlShift);
    EXPECT_EQ(Styles(text, csItalic), "....###.");
    EXPECT_EQ(text->GetCaret(), 5);

    // Combine Styles: off with Ctrl and numeric-pad minus, with or without
    // Shift; on with Ctrl+Shift and numeric-pad plus only.
    text->SetCombineStyles(1);
    Press(text, VK_SUBTRACT, kCtrl);
    EXPECT_EQ(text->GetCombineStyles(), 0);
    Press(text, VK_ADD, kCtrl);
    EXPECT_EQ(text->GetCombineStyles(), 0);
    Press(text, VK_ADD, kCtrlShift);
    EXPECT_EQ(text->GetCombineStyles(), 1);
    Press(text, VK_SUBTRACT, kCtrlShift);
    EXPECT_EQ(text->GetCombineStyles(), 0);
}

namespace
{

// The application object with its settings in a folder of its own, and the
// in-memory clipboard, for cut, copy and paste.
class TextClipboard : public TextKeys
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillfen-keys-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
        setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
        app = std::make_unique<kvadApp>("/tmp/quillfen-keys");
        TextKeys::SetUp();
    }
    void TearDown() override
    {
        TextKeys::TearDown();
        app.reset();
        TAppData::ResetForTesting();
        (void)std::system(("rm -rf '" + fFolder + "'").c_str());
    }

    TMemoryClipboard clipboard;
    std::unique_ptr<kvadApp> app;
    std::string fFolder;
};

} // namespace

TEST_F(TextClipboard, CutAndPasteKeepFormatsAndInlineElementsInsideTheProgram)
{
    TStorageObjectText* source = AddText(pkP, "ab\x1b"
                                              "cd");
    // A real image on the object character: only images and line breaks travel.
    TCharData& object = source->GetCharData()[2];
    delete object.fObject;
    object.fObject = new TStorageObjectImage(source, &view);
    auto* link = new TStorageObjectAnchor(source, &view);
    source->SetLink(0, 2, link);
    source->GetCharData()[1].fStyle = csBold;
    LayOut(source);
    // "b", the image and "c", selected towards the end.
    source->SetSelection(1, 4);
    source->SetSelectedBit(1, 4);
    source->SetCaret(4);
    ASSERT_EQ(Highlight(source), ".###..");
    source->CmCut();
    EXPECT_EQ(source->GetText(), "ad ");
    EXPECT_EQ(source->GetCaret(), 1);
    EXPECT_EQ(clipboard.Data(TClipboard::kTextFormat), "b c");
    ASSERT_NE(app->GetPasteJar(), nullptr);
    EXPECT_EQ(app->GetPasteJar()->GetEntries().size(), 3u);

    // Pasted over a selection made backwards: the selection goes, the caret
    // stands at the start of the pasted text.
    TStorageObjectText* target = AddText(pkP, "wxyz");
    LayOut(target, 0, 400, 60);
    const int y = target->GetContentTop() + 5;
    target->LButtonDown(kLeft, TPoint(3 * 8 + 1, y));
    target->MouseMove(kLeft, TPoint(1 * 8 + 1, y));
    target->LButtonUp(0, TPoint(9, y));
    ASSERT_EQ(target->GetSelEnd(), 1);
    target->CmPaste();
    EXPECT_EQ(target->GetText(), "wb\x1b"
                                 "cz ");
    EXPECT_EQ(target->GetCaret(), 1);
    EXPECT_EQ(target->GetSelStart(), 1);
    EXPECT_EQ(target->GetSelEnd(), 1);
    const auto& data = target->GetCharData();
    EXPECT_EQ(data[1].fStyle, std::uint32_t(csBold));
    EXPECT_EQ(data[1].fLink, nullptr);
    ASSERT_NE(data[2].fObject, nullptr);
    EXPECT_EQ(data[2].fObject->GetKind(), ekImage);
    EXPECT_EQ(data[2].fObject->GetParent(), target);
    EXPECT_EQ(Highlight(target), "......");

    // The same copy pasted again, with the caret at the anchor's end of a
    // forward selection: an independent copy of the box.
    target->SetCaret(4);
    target->SetSelection(4, 4);
    target->CmPaste();
    EXPECT_EQ(target->GetText(), "wb\x1b"
                                 "cb\x1b"
                                 "cz ");
    EXPECT_NE(target->GetCharData()[5].fObject, data[2].fObject);

    // Over a selection made forwards, the caret at its end: "wb" goes.
    target->SetSelection(0, 2);
    target->SetSelectedBit(0, 2);
    target->SetCaret(2);
    target->CmPaste();
    EXPECT_EQ(target->GetText(), "b\x1b"
                                 "c\x1b"
                                 "cb\x1b"
                                 "cz ");
    EXPECT_EQ(target->GetCaret(), 0);
    EXPECT_EQ(Highlight(target), "..........");
    EXPECT_EQ(clipboard.opens, clipboard.closes);
}

TEST_F(TextClipboard, PlainPasteTakesTheCaretsFormat)
{
    TStorageObjectText* text = AddText(pkBlockquote, "abcd");
    for (int i = 1; i <= 2; ++i)
        text->GetCharData()[i].fStyle |= csItalic;
    LayOut(text);
    clipboard.PutTextFromOtherProgram("x\r\ny");
    // Between two italic characters the paste is italic; the block quote's
    // bit is there too.
    text->SetCaret(2);
    text->SetSelection(2, 2);
    text->CmPaste();
    EXPECT_EQ(text->GetText(), "abx\rycd ");
    EXPECT_EQ(text->GetCaret(), 2);
    EXPECT_EQ(text->GetCharData()[2].fStyle, std::uint32_t(csItalic | csBlockquote));
    ASSERT_NE(text->GetCharData()[3].fObject, nullptr);
    EXPECT_EQ(text->GetCharData()[3].fObject->GetKind(), ekEOL);
    // At 0 there is no character before the caret: no italic.
    text->SetCaret(0);
    text->SetSelection(0, 0);
    clipboard.PutTextFromOtherProgram("q");
    text->CmPaste();
    EXPECT_EQ(text->GetCharData()[0].fStyle, std::uint32_t(csBlockquote));
    // Nothing on the clipboard: nothing changes.
    TMemoryClipboard empty;
    text->CmPaste();
    EXPECT_EQ(text->GetText(), "qabx\rycd ");
}

TEST_F(TextClipboard, FormInputsAreLeftBehindOnlyAfterTheQuestion)
{
    TStorageObjectText* text = AddText(pkP,
                                       "a\x1b"
                                       "b\x1b"
                                       "c",
                                       ekInput);
    LayOut(text);
    int questions = 0;
    int answer = IDNO;
    SetMessageBoxHandler(
        [&](const std::string& message, const std::string& caption, unsigned flags) {
            ++questions;
            EXPECT_EQ(message,
                      "Form widgets will not be copied to the clipboard. Do you wish to continue?");
            EXPECT_EQ(caption, "Clipboard warning");
            EXPECT_EQ(flags & MB_TYPEMASK, unsigned(MB_YESNO));
            return answer;
        });
    text->SetSelection(0, 5);
    text->SetSelectedBit(0, 5);
    text->SetCaret(5);
    text->CmCut();
    // No: nothing copied or cut, the selection dropped at the caret.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(text->GetText(), "a\x1b"
                               "b\x1b"
                               "c ");
    EXPECT_FALSE(clipboard.Holds(TClipboard::kTextFormat));
    EXPECT_EQ(Highlight(text), "......");
    EXPECT_EQ(text->GetSelStart(), 5);
    EXPECT_EQ(text->GetSelEnd(), 5);
    // Yes: asked once for the two inputs; the copy goes on without them.
    answer = IDYES;
    text->SetSelection(5, 0);
    text->SetCaret(0);
    text->CmCopy();
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(clipboard.Data(TClipboard::kTextFormat), "a b c");
    EXPECT_EQ(Highlight(text), "#####.");
    EXPECT_EQ(text->GetCaret(), 0);
    for (const TCharData& entry : app->GetPasteJar()->GetEntries())
        EXPECT_EQ(entry.fObject, nullptr);
}

TEST_F(TextClipboard, CutOnABusyClipboardDeletesNothing)
{
    TStorageObjectText* text = AddText(pkP, "abcd");
    LayOut(text);
    Select(text, 1, 3);
    clipboard.busy = true;
    text->CmCut();
    EXPECT_EQ(text->GetText(), "abcd ");
    clipboard.busy = false;
    text->CmCut();
    EXPECT_EQ(text->GetText(), "ad ");
}

TEST_F(TextClipboard, RandomEditingKeepsTheTextWhole)
{
    TMessageBoxHandler old = SetMessageBoxHandler(
        [](const std::string&, const std::string&, unsigned) { return IDYES; });
    TOvertypeBar overtype;
    TStorageObjectText* text = AddText(pkP, "ab\x1b"
                                            "cd efg\x1b"
                                            "hij klm");
    auto* link = new TStorageObjectAnchor(text, &view);
    text->SetLink(3, 9, link);
    LayOut(text, 0, 80);
    const unsigned keys[] = {VK_BACK, VK_END,    VK_HOME,   VK_LEFT, VK_UP, VK_RIGHT,
                             VK_DOWN, VK_INSERT, VK_DELETE, VK_B,    VK_I,  VK_SUBTRACT};
    const unsigned chars[] = {'x', ' ', VK_RETURN, VK_TAB, 'y', 0xE9};
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        const int mods = int(next(4)) == 0 ? int(next(4)) : kNone;
        const TPoint p(int(next(100)), int(next(80)));
        switch (next(9)) {
        case 0:
        case 1:
        case 2:
            Press(text, keys[next(12)], mods);
            break;
        case 3:
        case 4:
            text->Char(chars[next(6)], 1, 0);
            break;
        case 5:
            text->LButtonDown(kLeft, p);
            text->MouseMove(kLeft, TPoint(int(next(100)), p.y));
            text->LButtonUp(0, p);
            break;
        case 6:
            text->LButtonDblClk(kLeft, p);
            break;
        case 7:
            StatusBar = next(2) ? &overtype : nullptr;
            break;
        default:
            switch (next(3)) {
            case 0:
                text->CmCopy();
                break;
            case 1:
                text->CmCut();
                break;
            default:
                text->CmPaste();
                break;
            }
        }
        const TTextChars& now = text->GetText();
        ASSERT_EQ(now.size(), text->GetCharData().size()) << step;
        ASSERT_FALSE(now.empty());
        ASSERT_EQ(now.back(), ' ') << step;
        ASSERT_GE(text->GetCaret(), 0) << step;
        ASSERT_LT(text->GetCaret(), int(now.size())) << step;
        // Every line break typed or pasted carries its element.
        for (std::size_t i = 0; i + 1 < now.size(); ++i) {
            if (now[i] == '\r') {
                ASSERT_NE(text->GetCharData()[i].fObject, nullptr) << step;
            }
        }
        if (now.size() == 1 && view.IsDeletePending())
            break;
    }
    StatusBar = nullptr;
    SetMessageBoxHandler(old);
}
