// Reading and writing whole pages: a generated page of 100 KB, 1 MB and 5 MB
// read into the element tree, and the tree written back as HTML. The figures
// are bytes of page per second (MB/s), and the fitted complexity of each
// series shows that the cost grows linearly with the page.
//
// The page is read without a view, as the linked-page generator reads one,
// so that no registry or window takes part; the settings are the defaults of
// a missing settings file, as on a first run.

#include "PageGenerator.h"

#include "document/TStorageObjectMain.h"
#include "reader/Parse.h"
#include "settings/TAppData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace
{

const char* const kPageFolder = "/bench/";

void UseDefaultSettings()
{
    static const bool loaded = [] {
        TAppData::LoadFile("/nonexistent/quillfen-bench-reader.ini");
        return true;
    }();
    (void)loaded;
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

void BM_ReadPage(benchmark::State& state)
{
    UseDefaultSettings();
    const std::string html = GenerateHtmlPage(std::size_t(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TStorageObjectMain> root = ReadPage(html);
        benchmark::DoNotOptimize(root->GetChildren().data());
        state.PauseTiming(); // the tree's deletion is not reading
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(html.size()));
    state.SetComplexityN(std::int64_t(html.size()));
}

void BM_WritePage(benchmark::State& state)
{
    UseDefaultSettings();
    const std::string html = GenerateHtmlPage(std::size_t(state.range(0)));
    std::unique_ptr<TStorageObjectMain> root = ReadPage(html);
    std::size_t written = 0;
    for (auto _ : state) {
        std::ostringstream out;
        int column = 0;
        root->WriteHtml(out, kPageFolder, column);
        written = out.str().size();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(written));
    state.SetComplexityN(std::int64_t(html.size()));
}

constexpr std::int64_t k100KB = 100 << 10;
constexpr std::int64_t k1MB = 1 << 20;
constexpr std::int64_t k5MB = 5 << 20;

BENCHMARK(BM_ReadPage)
    ->Arg(k100KB)
    ->Arg(k1MB)
    ->Arg(k5MB)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_WritePage)
    ->Arg(k100KB)
    ->Arg(k1MB)
    ->Arg(k5MB)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
