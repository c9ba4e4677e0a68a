// A keystroke in a paragraph: one character typed into the middle paragraph
// of a laid-out page of 100 and of 10,000 paragraphs, through the text
// element's key handler, and the insertion with its reflow alone. Only the
// caret's paragraph is refilled, so the time per keystroke must be the same
// for both pages. For comparison, the whole page laid out once.
//
// The view has a window whose client device contexts have fixed metrics
// (TFixedMetricDC): the figures are those of the model, not of a font
// engine or a screen.

#include "BenchSettings.h"
#include "PageGenerator.h"
#include "TBenchWindow.h"

#include "document/TStorageObjectMain.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

namespace
{

// Words per paragraph: about 330 characters, five lines of the 640-pixel
// window with the default font, the last one short, so that the few
// characters typed between two resets never add a line. The paragraphs
// repeat every kDistinctParagraphs; the middle one, which is typed into,
// holds the same text on every page.
constexpr int kWordsPerParagraph = 52;
constexpr int kDistinctParagraphs = 100;
constexpr unsigned kTypedParagraphSeed = 1000;
// Characters typed before the paragraph is put back as it was.
constexpr int kTypedRun = 8;

// A view with a window and a page of count P paragraphs, laid out.
struct TParagraphPage {
    explicit TParagraphPage(int count)
    {
        UseDefaultSettings();
        view.SetWindow(&window);
        TStorageObjectMain* root = view.GetRoot();
        for (int i = 0; i < count; ++i) {
            auto* text = new TStorageObjectText(root, &view, pkP);
            // The sentinel's record is the paragraph's plain format.
            const TCharData format = std::as_const(text->GetCharData()).back();
            const unsigned seed =
                i == count / 2 ? kTypedParagraphSeed : unsigned(i % kDistinctParagraphs);
            for (char c : GenerateWords(kWordsPerParagraph, seed))
                text->AppendChar(c, format);
            root->GetChildren().push_back(text);
        }
        view.LayoutPage();
    }
    ~TParagraphPage() { view.SetWindow(nullptr); }

    TStorageObjectText* Paragraph(int index)
    {
        return view.GetRoot()->AsText(view.GetRoot()->GetChildren()[index]);
    }

    TBenchWindow window;
    kvadWindowView view;
};

// Types kTypedRun characters into the middle of the middle paragraph with
// type(text, caret), then puts the paragraph back as it was, untimed.
template <class TTyping> void RunTyping(benchmark::State& state, TTyping type)
{
    const int count = int(state.range(0));
    TParagraphPage page(count);
    TStorageObjectText* text = page.Paragraph(count / 2);
    text->Select();
    const int start = text->GetLength() / 2;
    const TRect before = text->GetRect();
    const int length = text->GetLength();

    int typed = 0;
    long long resized = 0;
    text->SetCaret(start);
    text->SetSelection(start, start);
    for (auto _ : state) {
        type(*text, start + typed);
        if (++typed == kTypedRun) {
            state.PauseTiming();
            if (text->GetLength() != length + kTypedRun) {
                state.SkipWithError("the typed characters are not in the text");
                state.ResumeTiming();
                break;
            }
            if (text->GetRect().Height() != before.Height())
                ++resized;
            text->EraseChars(start, start + kTypedRun);
            text->SetCaret(start);
            text->SetSelection(start, start);
            text->Reflow(-kTypedRun);
            typed = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(count) + " paragraphs");
    // Runs of typing after which the paragraph had another height: the reflow
    // then lays the paragraph out again through the page. 0 is expected.
    state.counters["resized_runs"] = double(resized);
    state.counters["lines"] =
        double(text->GetManipulationObjects().size() - TStorageObjectText::kFirstLinePiece);
}

// The keystroke as the view hands it to the selected text: the character
// inserted with the caret's format, the reflow, the caret placed and
// scrolled into view, the page marked modified.
void BM_TypeCharacter(benchmark::State& state)
{
    RunTyping(state, [](TStorageObjectText& text, int) { text.Char('x', 1, 0); });
}
BENCHMARK(BM_TypeCharacter)->Arg(100)->Arg(10000);

// Only the layout's share of it: the character inserted and the reflow.
void BM_ReflowAfterInsert(benchmark::State& state)
{
    RunTyping(state, [](TStorageObjectText& text, int caret) {
        text.InsertChar(caret, 'x', std::as_const(text.GetCharData())[std::size_t(caret)]);
        text.SetCaret(caret + 1);
        text.Reflow(1);
    });
}
BENCHMARK(BM_ReflowAfterInsert)->Arg(100)->Arg(10000);

void BM_LayoutPage(benchmark::State& state)
{
    const int count = int(state.range(0));
    TParagraphPage page(count);
    for (auto _ : state)
        page.view.LayoutPage();
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(std::to_string(count) + " paragraphs");
}
BENCHMARK(BM_LayoutPage)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
