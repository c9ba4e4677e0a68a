/*
 * Sets up a page whose texts and message boxes a test can compare as short strings. The
 * constructor resets the application data, fixes the fonts and installs its own message box
 * handler; the destructor puts the previous handler back, detaches the window and resets the data
 * again. AddText builds a text and lays the page out, and the remaining functions turn its
 * characters, highlight and selection into strings.
 */
#include "TSearchPage.h"

#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectMain.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "text/TParagraphKind.h"

TSearchPage::TSearchPage()
{
    TAppData::ResetForTesting();
    TFontBuilder::Configure("Times New Roman", "Courier New", -16);
    view.SetWindow(&window);
    fPreviousBox = SetMessageBoxHandler(
        [this](const std::string& text, const std::string& caption, unsigned type) {
            boxes.push_back(caption + "|" + text + "|" + std::to_string(type));
            return DefaultMessageBoxAnswer(type);
        });
}

TSearchPage::~TSearchPage()
{
    SetMessageBoxHandler(fPreviousBox);
    view.SetWindow(nullptr);
    TAppData::ResetForTesting();
}

TStorageObjectText* TSearchPage::AddText(const std::string& chars)
{
    TStorageObjectMain* root = view.GetRoot();
    auto* text = new TStorageObjectText(root, &view, pkP);
    root->GetChildren().push_back(text);
    for (char c : chars) {
        TCharData format = text->GetCharData().back();
        char stored = c;
        if (c == '#') {
            format.fObject = new TStorageObjectImage(text, &view);
            stored = 27;
        }
        text->AppendChar(stored, format);
    }
    texts.push_back(text);
    view.LayoutPage();
    return text;
}

std::string TSearchPage::Chars(TStorageObjectText* text)
{
    std::string chars(text->GetText(), 0, text->GetText().size() - 1);
    for (char& c : chars)
        if (c == 27)
            c = '#';
    return chars;
}

std::string TSearchPage::Highlight(TStorageObjectText* text)
{
    int from = -1, to = -1;
    const auto& data = text->GetCharData();
    // With characters 2 and 3 selected, from stays 2 and to ends at 4, which gives "2-4". If 5 is
    // selected as well, to is still 4 when the loop reaches it, so the gap shows and the answer is
    // "mixed".
    for (int i = 0; i < int(data.size()); ++i) {
        if ((data[i].fStyle & csSelected) == 0)
            continue;
        if (from < 0)
            from = i;
        else if (to != i)
            return "mixed";
        to = i + 1;
    }
    return from < 0 ? std::string() : std::to_string(from) + "-" + std::to_string(to);
}

std::string TSearchPage::Selection(TStorageObjectText* text)
{
    return std::to_string(text->GetSelStart()) + "-" + std::to_string(text->GetSelEnd());
}
