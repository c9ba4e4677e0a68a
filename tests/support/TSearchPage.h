#pragma once
// A page for the find, replace and spelling tests: a real view with a test
// window (TElementTestTree.h), real text elements laid out on the test
// device, and recorded message boxes ("caption|text|type").

#include "TElementTestTree.h"
#include "platform/MessageBox.h"
#include "text/TStorageObjectText.h"

#include <string>
#include <vector>

class TSearchPage
{
  public:
    TSearchPage();
    ~TSearchPage();
    TSearchPage(const TSearchPage&) = delete;
    TSearchPage& operator=(const TSearchPage&) = delete;

    // A paragraph appended to the page holding chars; '#' stands for an
    // inline image. The page is laid out again.
    TStorageObjectText* AddText(const std::string& chars);
    // The characters of text without its sentinel; an inline element as '#'.
    static std::string Chars(TStorageObjectText* text);
    // The highlighted characters of text as a range "from-to" (half-open),
    // "" when none, "mixed" when they are not one run.
    static std::string Highlight(TStorageObjectText* text);
    // The selection as "start-end".
    static std::string Selection(TStorageObjectText* text);

    TElementsTestWindow window{TSize(400, 300)};
    kvadWindowView view;
    std::vector<TStorageObjectText*> texts;
    std::vector<std::string> boxes;

  private:
    TMessageBoxHandler fPreviousBox;
};
