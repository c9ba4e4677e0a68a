// Deeply nested lists: a page of nested <UL><LI> opened as the editing view
// opens one (read, laid out, its window painted once), laid out and painted
// again at a new window width, and the painting of a list tree nested
// thousands deep built without the reader (which nests only so deep and keeps
// the rest as text). Layout and painting must grow with the number of levels,
// not with its square.
//
// The view's window has fixed metrics (TFixedMetricDC); its device records
// how many pixels of off-screen surfaces a paint makes ("surface_pixels"),
// which is what a real device has to fill: it must stay near the window's
// area, however deep the nesting.

#include "BenchSettings.h"
#include "TBenchWindow.h"
#include "TFixedMetricDC.h"

#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "reader/Parse.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace
{

const TSize kClient(640, 480);

// Counts the pixels of every off-screen surface made from it.
class TCountingDC : public TFixedMetricDC
{
  public:
    explicit TCountingDC(TSize surface, std::int64_t* pixels)
        : TFixedMetricDC(surface), fPixels(pixels)
    {
    }
    std::unique_ptr<TDC> CreateCompatible(const TSize& size) const override
    {
        *fPixels += std::int64_t(size.cx) * size.cy;
        return std::make_unique<TCountingDC>(size, fPixels);
    }

  private:
    std::int64_t* fPixels;
};

// The pixels of the surfaces one paint of the view's window makes.
std::int64_t PaintWindow(kvadWindowView& view, TSize client)
{
    std::int64_t pixels = 0;
    TCountingDC dc(client, &pixels);
    view.PaintClient(dc, TRect(TPoint(), client));
    return pixels;
}

std::string NestedListPage(int levels)
{
    std::string page;
    page.reserve(std::size_t(levels) * 9);
    for (int i = 0; i < levels; ++i)
        page += "<UL><LI>\n";
    return page;
}

// levels <UL><LI> read into the view and laid out, as opening the file does.
void ReadNestedPage(kvadWindowView& view, const std::string& html)
{
    std::istringstream in(html);
    Parse reader(in, view.GetRoot(), &view, 0);
    reader.ParseContent();
    view.LayoutPage();
}

void BM_OpenNestedListPage(benchmark::State& state)
{
    UseDefaultSettings();
    const std::string html = NestedListPage(int(state.range(0)));
    std::int64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBenchWindow window(kClient);
        auto view = std::make_unique<kvadWindowView>();
        view->SetWindow(&window);
        state.ResumeTiming();
        ReadNestedPage(*view, html);
        pixels = PaintWindow(*view, kClient);
        state.PauseTiming();
        view->SetWindow(nullptr);
        view.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["surface_pixels"] = double(pixels);
}

void BM_ResizeNestedListPage(benchmark::State& state)
{
    UseDefaultSettings();
    TBenchWindow window(kClient);
    kvadWindowView view;
    view.SetWindow(&window);
    ReadNestedPage(view, NestedListPage(int(state.range(0))));
    std::int64_t pixels = 0;
    int step = 0;
    for (auto _ : state) {
        const TSize client(kClient.cx - 40 * (step++ % 2), kClient.cy);
        window.SetClientSize(client);
        view.LayoutPage();
        pixels = PaintWindow(view, client);
    }
    view.SetWindow(nullptr);
    state.SetComplexityN(state.range(0));
    state.counters["surface_pixels"] = double(pixels);
}

// A tree of depth unordered lists, each item a short paragraph and the next
// list, laid out once; a paint of the window scrolled to its middle.
void BM_PaintDeepListTree(benchmark::State& state)
{
    UseDefaultSettings();
    const int depth = int(state.range(0));
    TBenchWindow window(kClient);
    kvadWindowView view;
    view.SetWindow(&window);
    TSOLayout* parent = view.GetRoot();
    for (int level = 0; level < depth; ++level) {
        auto* list = new TStorageObjectList(parent, &view);
        list->SetListKind(lkUL);
        parent->GetChildren().push_back(list);
        auto* item = new TStorageObjectListItem(list, &view);
        item->SetItemKind(ikLI);
        list->GetChildren().push_back(item);
        auto* text = new TStorageObjectText(item, &view, pkP);
        const TCharData format = std::as_const(text->GetCharData()).back();
        for (char c : std::string("level"))
            text->AppendChar(c, format);
        item->GetChildren().push_back(text);
        parent = item;
    }
    view.LayoutPage();
    window.ScrollTo(0, view.GetDocHeight() / 2);
    std::int64_t pixels = 0;
    for (auto _ : state)
        pixels = PaintWindow(view, kClient);
    view.SetWindow(nullptr);
    state.SetComplexityN(depth);
    state.counters["surface_pixels"] = double(pixels);
}

BENCHMARK(BM_OpenNestedListPage)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ResizeNestedListPage)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PaintDeepListTree)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
