// One page file through the program, as a user meets it, for comparison with
// other programs run on the same file (bench/compare.sh does it):
//
//   measure_page generate BYTES OUT  writes the benchmarks' generated page
//                                of at least BYTES bytes to OUT
//   measure_page read IN         reads IN into a page root without a view
//   measure_page readwrite IN OUT  reads IN and writes the page to OUT
//   measure_page view IN OUT     opens IN in an editing view's window on the
//                                offscreen platform, lays it out, lays it
//                                out again after a resize, saves it as OUT
//   measure_page rects IN OUT RECTS [WIDTH NARROWER]
//                                as view, the window WIDTH (800) and then
//                                NARROWER (700) pixels wide, and writes to
//                                RECTS the box of every element and piece
//                                after the open and after the relayout, so
//                                that two builds' layouts can be compared
//
// Every mode takes the page down before it ends, as closing the page does.
// It prints one line of "name=value" figures: the milliseconds of each step
// (the view's steps also in processor time, *_cpu_ms), and peak_kb and
// start_kb, the peak resident size of the process and its resident size
// before the page was read, in KB; read and readwrite also huge_kb, the
// anonymous memory in transparent huge pages once the page is read, in KB,
// which tells whether the system granted them. The settings are the
// program's defaults, never the user's settings file.

#include "BenchSettings.h"
#include "PageGenerator.h"

#include "document/TStorageObjectMain.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/TFileDialog.h"
#include "platform/TTextStream.h"
#include "platform/qt/QtFaces.h"
#include "reader/Parse.h"
#include "shell/kvadViewWidget.h"
#include "text/TMOText.h"
#include "text/TStorageObjectText.h"
#include "view/kvadWindowView.h"

#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace
{

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// The processor time the process took so far, in ms: on a busy machine the
// wall time of a step counts the time other programs took as well.
double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The peak resident size so far, in KB.
long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The figure of the line beginning with key in a file of /proc, in KB.
long ProcKb(const char* file, const std::string& key)
{
    std::ifstream figures(file);
    std::string line;
    while (std::getline(figures, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

// The resident size now, in KB.
long ResidentKb()
{
    return ProcKb("/proc/self/status", "VmRSS:");
}

// The process's anonymous memory in transparent huge pages now, in KB.
long HugeKb()
{
    return ProcKb("/proc/self/smaps_rollup", "AnonHugePages:");
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

int Fail(const char* what, const std::string& path)
{
    std::fprintf(stderr, "measure_page: %s: %s\n", what, path.c_str());
    return 1;
}

int ReadAndWrite(const std::string& in, const std::string* out)
{
    const long startKb = ResidentKb();
    TClock::time_point start = TClock::now();
    auto root = std::make_unique<TStorageObjectMain>(nullptr, nullptr);
    {
        TTextInStream stream(in);
        if (!stream.IsOpen())
            return Fail("cannot read", in);
        Parse reader(stream, root.get(), nullptr, 0);
        reader.SetPageFolder(FolderOfPath(in));
        reader.ParseContent();
    }
    const double readMs = MsSince(start);
    const long hugeKb = HugeKb();
    double writeMs = 0;
    if (out) {
        start = TClock::now();
        TTextOutStream stream(*out);
        int column = 0;
        root->WriteHtml(stream, FolderOfPath(*out), column);
        if (!stream.good() || !stream.Commit())
            return Fail("cannot write", *out);
        writeMs = MsSince(start);
    }
    start = TClock::now();
    root.reset();
    const double freeMs = MsSince(start);
    std::printf("read_ms=%.2f write_ms=%.2f free_ms=%.2f peak_kb=%ld start_kb=%ld huge_kb=%ld\n",
                readMs, writeMs, freeMs, PeakKb(), startKb, hugeKb);
    return 0;
}

void PutRect(std::FILE* file, const TRect& r)
{
    std::fprintf(file, " %d %d %d %d", r.left, r.top, r.right, r.bottom);
}

// One line per element (its kind, depth and box), per piece (its box,
// baseline and offset, and a line's characters) and per inline element a
// text carries (its box), in the tree's order.
void DumpRects(std::FILE* file, TStorageObject* element, int depth)
{
    std::fprintf(file, "E %d %d", depth, int(element->GetKind()));
    PutRect(file, element->GetRect());
    std::fputc('\n', file);
    for (TManipulationObject* piece : element->GetManipulationObjects()) {
        std::fprintf(file, "P %d", piece->GetKind());
        PutRect(file, piece->GetRect());
        std::fprintf(file, " %d %d", piece->GetBaseline(), piece->GetXOffset());
        if (TMOText* line = piece->AsMOText())
            std::fprintf(file, " %d %d", line->GetFirst(), line->GetLast());
        std::fputc('\n', file);
    }
    if (auto* text = dynamic_cast<TStorageObjectText*>(element)) {
        // Only read: asking for the characters themselves would tell the text
        // they may change, which a layout then measures again.
        const std::size_t length = std::size_t(text->GetLength());
        const auto& records = static_cast<const TCharDataArray&>(text->GetCharData());
        for (std::size_t i = 0; i < length && i < records.size(); ++i)
            if (TStorageObject* object = records[i].fObject) {
                std::fprintf(file, "I %zu", i);
                PutRect(file, object->GetRect());
                std::fputc('\n', file);
                for (TManipulationObject* piece : object->GetManipulationObjects()) {
                    std::fprintf(file, "IP");
                    PutRect(file, piece->GetRect());
                    std::fputc('\n', file);
                }
            }
    }
    for (TStorageObject* child : element->GetChildren())
        DumpRects(file, child, depth + 1);
}

int ThroughView(int argc, char** argv, const std::string& in, const std::string& out,
                const char* rectsPath = nullptr, int openWidth = 800, int narrowWidth = 700)
{
    std::FILE* rects = nullptr;
    if (rectsPath != nullptr && (rects = std::fopen(rectsPath, "w")) == nullptr)
        return Fail("cannot write", rectsPath);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallLinuxFaces();
    UseDefaultSettings();
    SetFileDialogHandler([&out](TFileDialogKind, TOpenSaveData& data) {
        data.fileName = out;
        return true;
    });
    // Start-up ends with an empty window shown: what the toolkit costs
    // before the page comes is not the page's.
    {
        kvadViewWidget warm(std::make_unique<kvadWindowView>());
        warm.resize(800, 600);
        warm.show();
        QCoreApplication::processEvents();
    }
    const long startKb = ResidentKb();

    TClock::time_point start = TClock::now();
    double cpuStart = CpuMs();
    auto view = std::make_unique<kvadWindowView>();
    view->SetDocPath(in);
    auto widget = std::make_unique<kvadViewWidget>(std::move(view));
    const double readMs = MsSince(start);
    widget->resize(openWidth, 600);
    widget->show();
    QCoreApplication::processEvents();
    double openMs = MsSince(start);
    kvadWindowView* shown = widget->View();
    if (shown->GetRoot()->GetChildren().empty())
        return Fail("nothing read from", in);
    // The first paint lays the page out; a platform that painted nothing yet
    // has it laid out here, as its first paint would.
    if (shown->GetDocHeight() <= 1) {
        shown->LayoutPage();
        openMs = MsSince(start);
    }
    const double openCpuMs = CpuMs() - cpuStart;
    if (rects != nullptr) {
        std::fprintf(rects, "open height %d width %d\n", shown->GetDocHeight(),
                     shown->GetDocWidth());
        DumpRects(rects, shown->GetRoot(), 0);
    }

    start = TClock::now();
    cpuStart = CpuMs();
    widget->resize(narrowWidth, 600);
    QCoreApplication::processEvents();
    const double relayoutMs = MsSince(start);
    const double relayoutCpuMs = CpuMs() - cpuStart;
    if (rects != nullptr) {
        std::fprintf(rects, "relayout height %d width %d\n", shown->GetDocHeight(),
                     shown->GetDocWidth());
        DumpRects(rects, shown->GetRoot(), 0);
        std::fclose(rects);
    }

    start = TClock::now();
    cpuStart = CpuMs();
    shown->CmFileSaveAs();
    const double saveMs = MsSince(start);
    const double saveCpuMs = CpuMs() - cpuStart;

    const int docHeight = shown->GetDocHeight();
    start = TClock::now();
    widget.reset();
    const double closeMs = MsSince(start);
    std::printf("read_ms=%.2f open_ms=%.2f relayout_ms=%.2f saveas_ms=%.2f close_ms=%.2f "
                "open_cpu_ms=%.2f relayout_cpu_ms=%.2f saveas_cpu_ms=%.2f "
                "doc_height=%d peak_kb=%ld start_kb=%ld\n",
                readMs, openMs, relayoutMs, saveMs, closeMs, openCpuMs, relayoutCpuMs, saveCpuMs,
                docHeight, PeakKb(), startKb);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    SetKeyStateHandler([](int) { return false; });
    const std::string mode = argc > 1 ? argv[1] : "";
    // A timed run stops at a message box; a layout to compare answers it
    // (a missing picture, say) and goes on.
    const bool answer = mode == "rects";
    SetMessageBoxHandler(
        [answer](const std::string& text, const std::string& caption, unsigned) -> int {
            std::fprintf(stderr, "measure_page %s a message box: %s: %s\n",
                         answer ? "answered" : "stopped by", caption.c_str(), text.c_str());
            if (!answer)
                std::abort();
            return IDOK;
        });
    if (mode == "read" && argc == 3) {
        UseDefaultSettings();
        return ReadAndWrite(argv[2], nullptr);
    }
    if (mode == "readwrite" && argc == 4) {
        UseDefaultSettings();
        const std::string out = argv[3];
        return ReadAndWrite(argv[2], &out);
    }
    if (mode == "generate" && argc == 4) {
        UseDefaultSettings();
        std::ofstream out(argv[3], std::ios::binary);
        out << GenerateHtmlPage(std::size_t(std::atol(argv[2])));
        return out.good() ? 0 : Fail("cannot write", argv[3]);
    }
    if (mode == "view" && argc == 4)
        return ThroughView(argc, argv, argv[2], argv[3]);
    if (mode == "rects" && argc == 5)
        return ThroughView(argc, argv, argv[2], argv[3], argv[4]);
    if (mode == "rects" && argc == 7)
        return ThroughView(argc, argv, argv[2], argv[3], argv[4], std::atoi(argv[5]),
                           std::atoi(argv[6]));
    std::fprintf(stderr, "usage: measure_page generate BYTES OUT | read IN | readwrite IN OUT | "
                         "view IN OUT | rects IN OUT RECTS [WIDTH NARROWER]\n");
    return 2;
}
