// Reading and writing whole pages: generated pages of 100 KB, 1 MB and 5 MB
// (headings, paragraphs with styles, FONT SIZE runs, entities, links,
// targets and line breaks, tables kept verbatim, block quotes, preformatted
// blocks) read into a page root and written back, in MB/s of the page. The
// time per byte must not grow with the page: the complexity fit over the
// three sizes should come out as O(N).
//
// The page is read from memory, as the linked-page generator reads one,
// into a page root without a view, and as the editing view reads one, into
// its page root with the view (which registers every target name with the
// view); no file system and no window takes part. It is written as a save
// writes it, from column 0, into memory.

#include "BenchSettings.h"
#include "PageGenerator.h"

#include "document/TStorageObjectMain.h"
#include "reader/Parse.h"
#include "view/kvadWindowView.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// The folder the page is read from and saved into: relative links would be
// made full against it. Nothing is put there, since the pages link only to
// other hosts and have no background picture.
const std::string kPageFolder = "/tmp/quillfen-bench/";

const std::string& Page(std::size_t bytes)
{
    UseDefaultSettings();
    static std::map<std::size_t, std::string> pages;
    auto found = pages.find(bytes);
    if (found == pages.end())
        found = pages.emplace(bytes, GenerateHtmlPage(bytes)).first;
    return found->second;
}

std::unique_ptr<TStorageObjectMain> ReadPage(const std::string& html)
{
    auto root = std::make_unique<TStorageObjectMain>(nullptr, nullptr);
    std::istringstream in(html);
    Parse reader(in, root.get(), nullptr, 0);
    reader.SetPageFolder(kPageFolder);
    reader.ParseContent();
    return root;
}

std::string WritePage(TStorageObjectMain& root)
{
    std::ostringstream out;
    int column = 0;
    root.WriteHtml(out, kPageFolder, column);
    return out.str();
}

void BM_ReadPage(benchmark::State& state)
{
    const std::string& html = Page(std::size_t(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TStorageObjectMain> root = ReadPage(html);
        benchmark::DoNotOptimize(root.get());
        // Taking the tree down is not reading.
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(html.size()));
    state.SetComplexityN(std::int64_t(html.size()));
}

void BM_ReadPageInView(benchmark::State& state)
{
    const std::string& html = Page(std::size_t(state.range(0)));
    int targets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<kvadWindowView>();
        std::istringstream in(html);
        state.ResumeTiming();
        Parse reader(in, view->GetRoot(), view.get(), 0);
        reader.SetPageFolder(kPageFolder);
        reader.ParseContent();
        state.PauseTiming();
        targets = view->GetTargetCount();
        view.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(html.size()));
    state.SetComplexityN(std::int64_t(html.size()));
    state.counters["targets"] = double(targets);
}

void BM_WritePage(benchmark::State& state)
{
    const std::string& html = Page(std::size_t(state.range(0)));
    std::unique_ptr<TStorageObjectMain> root = ReadPage(html);
    if (root->GetChildren().empty()) {
        state.SkipWithError("the page read holds no element");
        return;
    }
    std::size_t written = 0;
    for (auto _ : state) {
        const std::string bytes = WritePage(*root);
        written = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    // MB/s of the page read, so that the two figures compare; the bytes
    // written are reported beside it.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(html.size()));
    state.SetComplexityN(std::int64_t(html.size()));
    state.counters["written_bytes"] = double(written);
    state.counters["children"] = double(root->GetChildren().size());
}

void PageSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100 * 1024)->Arg(1024 * 1024)->Arg(5 * 1024 * 1024);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_ReadPage)->Apply(PageSizes);
BENCHMARK(BM_ReadPageInView)->Apply(PageSizes);
BENCHMARK(BM_WritePage)->Apply(PageSizes);

} // namespace
