/*
 * Builds text elements on a page for editing tests and turns their state into short strings that
 * are easy to compare. SetUp prepares settings, fonts and the view, and the tests then call
 * AddText, LayOut and the two string helpers. Inline boxes stand in for embedded objects and
 * report clicks to the fixture's shared event list.
 */
#include "TTextEditFixture.h"

#include "TTestElementMenus.h"
#include "document/TAppServices.h"
#include "document/TContextMenu.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "text/TMOText.h"

#include <sstream>

TInlineTestBox::TInlineTestBox(TStorageObject* parent, kvadWindowView* view, TElementKind kind)
    : TStorageObject(parent, view), fKind(kind)
{
    fManipulationObjects.push_back(new TManipulationObject(view));
}

TInlineTestBox::~TInlineTestBox()
{
    if (destroyed != nullptr)
        *destroyed = true;
}

void TInlineTestBox::Paint(TDC& lineDC, const TRect&)
{
    // Moving the pen is all the box paints: it takes up 10 units of the line, so what follows
    // starts at x + 10.
    const TPoint at = lineDC.GetCurrentPosition();
    lineDC.MoveTo(at.x + 10, at.y);
}

int TInlineTestBox::LButtonDblClk(unsigned, const TPoint&)
{
    if (log != nullptr)
        log->push_back("box double click");
    return 1;
}

int TInlineTestBox::RButtonDown(unsigned, const TPoint&)
{
    if (log != nullptr)
        log->push_back("box right click");
    return 1;
}

void TextEditPage::SetUp()
{
    TAppData::ResetForTesting();
    TAppData::Set(sidFontCacheSize, 12);
    TFontBuilder::Configure("Times New Roman", "Courier New", -16);
    view.SetWindow(&window);
    root = view.GetRoot();
}

void TextEditPage::TearDown()
{
    StatusBar = nullptr;
    BoldButton = nullptr;
    ItalicButton = nullptr;
    SetKeyStateHandler(nullptr);
    SetMessageBoxHandler(nullptr);
    // This clears the tracker only; the menu double stays installed and forwards to the menus it
    // displaced.
    TTestElementMenus::SetTracker(nullptr);
    view.SetWindow(nullptr);
    TAppData::ResetForTesting();
}

TStorageObjectText* TextEditPage::AddText(int kind, const std::string& chars,
                                          TElementKind inlineKind)
{
    auto* text = new TStorageObjectText(root, &view, kind);
    root->GetChildren().push_back(text);
    for (char c : chars) {
        // Each character inherits the format of the last entry, so the text must already hold one
        // before the first append. The object pointer is cleared because a character after a box
        // would otherwise refer to that box too.
        TCharData format = text->GetCharData().back();
        format.fObject = nullptr;
        // Code 27 marks an inline object: "a", 27, "b" gives a letter, a box and a letter. The
        // code itself is still appended, with the box attached to its format.
        if (c == 27) {
            auto* box = new TInlineTestBox(text, &view, inlineKind);
            box->log = &events;
            format.fObject = box;
        }
        text->AppendChar(c, format);
    }
    return text;
}

void TextEditPage::LayOut(TStorageObjectText* text, int left, int right, int top)
{
    // Layout receives only the horizontal edges, so the top has to be set on the root beforehand.
    root->SetEdges(left, right);
    root->SetCurrentY(top);
    text->Layout(left, right);
}

std::string TextEditPage::Lines(TStorageObjectText* text)
{
    std::ostringstream out;
    const auto& pieces = text->GetManipulationObjects();
    // Pieces before kFirstLinePiece are not lines. Two lines covering 0 to 4 and 5 to 9 give "0-4
    // 5-9".
    for (std::size_t i = TStorageObjectText::kFirstLinePiece; i < pieces.size(); ++i) {
        TMOText* line = pieces[i]->AsMOText();
        if (line == nullptr)
            continue;
        if (i > std::size_t(TStorageObjectText::kFirstLinePiece))
            out << " ";
        out << line->GetFirst() << "-" << line->GetLast();
    }
    return out.str();
}

std::string TextEditPage::Highlight(TStorageObjectText* text)
{
    std::string out;
    // One mark per character entry, so three entries with the middle one selected give ".#.".
    for (const TCharData& data : text->GetCharData())
        out += (data.fStyle & csSelected) ? '#' : '.';
    return out;
}
