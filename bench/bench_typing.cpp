// A keystroke in a paragraph: one character typed into the middle paragraph
// of a laid-out page of 100 and of 10,000 paragraphs, followed by the text
// element's reflow, as the keyboard handler does it. Only the caret's
// paragraph is refilled, so the time per keystroke must be the same for both
// pages. For comparison, the whole page laid out once.
//
// The view has a window whose client device contexts have fixed metrics
// (TFixedMetricDC): the figures are those of the model, not of a font
// engine or a screen.

#include "BenchSettings.h"
#include "PageGenerator.h"
#include "TBenchWindow.h"

#include "document/TStorageObjectMain.h"
#include "shell/kvadWindowView.h"
#include "text/TStorageObjectText.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
            const TCharData format = text->GetCharData().back();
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

void BM_TypeCharacter(benchmark::State& state)
{
    const int count = int(state.range(0));
    TParagraphPage page(count);
    TStorageObjectText* text = page.Paragraph(count / 2);
    const int start = text->GetLength() / 2;
    const TCharData format = text->GetCharData()[start];
    const TRect before = text->GetRect();

    int typed = 0;
    long long resized = 0;
    text->SetCaret(start);
    for (auto _ : state) {
        const int caret = start + typed;
        text->InsertChar(caret, 'x', format);
        text->SetCaret(caret + 1);
        text->Reflow(1);
        if (++typed == kTypedRun) {
            state.PauseTiming();
            if (text->GetRect().Height() != before.Height())
                ++resized;
            text->EraseChars(start, start + kTypedRun);
            text->SetCaret(start);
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
BENCHMARK(BM_TypeCharacter)->Arg(100)->Arg(10000);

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
