#pragma once
// A page for the text element's caret, mouse and key tests: a real view on a
// test window that remembers its caret, the page root of the view, and text
// elements laid out on the test device (page font 16 high, every character
// 8 pixels wide). ESC characters carry a 10 by 12 inline box.

#include "TElementTestTree.h"
#include "document/TManipulationObject.h"
#include "document/TStorageObjectMain.h"
#include "text/TStorageObjectText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A window that remembers its caret.
class TCaretTestWindow : public TElementsTestWindow
{
  public:
    TCaretTestWindow() : TElementsTestWindow(TSize(400, 300)) {}
    void CreateCaret(int width, int height) override { caretSize = TSize(width, height); }
    void SetCaretPos(const TPoint& p) override { caretPos = p; }
    TSize caretSize;
    TPoint caretPos;
};

// An inline element of a set kind, 10 by 12, that records the events handed to it.
class TInlineTestBox : public TStorageObject
{
  public:
    TInlineTestBox(TStorageObject* parent, kvadWindowView* view, TElementKind kind = ekImage);
    ~TInlineTestBox() override;
    TElementKind GetKind() override { return fKind; }
    TSize GetExtent() override { return TSize(10, 12); }
    void Paint(TDC& lineDC, const TRect& lineRect) override;
    int LButtonDblClk(unsigned, const TPoint&) override;
    int RButtonDown(unsigned, const TPoint&) override;
    int CursorAtPoint(const TPoint&) override { return 777; }
    int CursorInRect(const TRect&) override { return 777; }

    TElementKind fKind;
    std::vector<std::string>* log = nullptr;
    bool* destroyed = nullptr;
};

class TextEditPage : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // A text of kind appended to the page root holding chars.
    TStorageObjectText* AddText(int kind, const std::string& chars,
                                TElementKind inlineKind = ekImage);
    // Lays text out between left and right with its top at top.
    void LayOut(TStorageObjectText* text, int left = 0, int right = 400, int top = 10);
    // The line ranges "first-last" of text, one per line, blank-separated.
    static std::string Lines(TStorageObjectText* text);
    // The highlighted characters as '#', the others as '.'.
    static std::string Highlight(TStorageObjectText* text);

    TCaretTestWindow window;
    kvadWindowView view;
    TStorageObjectMain* root = nullptr; // the view's
    std::vector<std::string> events;
};
