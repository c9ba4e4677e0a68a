#include "platform/LargeBlocks.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace
{

// Anonymous memory of whole huge pages, advised as such, or nullptr. A
// large block more is mapped, so that an aligned stretch lies inside; the
// rest goes back at once.
char* MapHugePages(std::size_t whole)
{
    const std::size_t span = whole + kLargeBlockSize;
    void* mapped =
        ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargeBlockSize - 1) & ~(kLargeBlockSize - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    const std::uintptr_t end = aligned + whole;
    if (start + span > end)
        ::munmap(reinterpret_cast<void*>(end), start + span - end);
    char* bytes = reinterpret_cast<char*>(aligned);
    // Only advice: a system without huge pages keeps ordinary ones.
    ::madvise(bytes, whole, MADV_HUGEPAGE);
    return bytes;
}

// Huge pages, on a system that grants them only on advice, come at the
// first touch, and the system may have to compact its memory then to free
// one: a few milliseconds for some blocks on a busy machine, whichever the
// pools are filling; where it finds none, the block comes as 512 small
// pages, each a fault of its own. Once a program cuts its pools from more
// than one large block, a thread of its own maps and touches the next ones
// while the pools fill the one they have, so that those waits and the
// clearing of the blocks fall outside the thread that reads the page. One
// block is kept ready, two once the pools have taken kDeeperFrom blocks (a
// long page's read, which takes one every two or three milliseconds): the
// memory readied and never used stays that small.
class TBlockAhead
{
  public:
    // A block mapped and touched, or nullptr when none is ready: the caller
    // maps its own. The first call of a program only counts; from the
    // second on, the blocks taken are readied again.
    char* Take()
    {
        std::unique_lock<std::mutex> hold(fLock);
        ++fTaken;
        if (!fStarted) {
            if (fTaken < 2)
                return nullptr;
            fStarted = true;
            try {
                std::thread([this] { Run(); }).detach();
            } catch (const std::system_error&) {
                // Without the thread every block is mapped where it is taken.
                return nullptr;
            }
        }
        char* const block = fReadyCount > 0 ? fReady[--fReadyCount] : nullptr;
        hold.unlock();
        fChanged.notify_one();
        return block;
    }

  private:
    static constexpr int kMostReady = 2;
    static constexpr int kDeeperFrom = 8;

    // The blocks to keep ready now; under fLock.
    int Wanted() const { return fTaken < kDeeperFrom ? 1 : kMostReady; }

    void Run()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(fLock);
                fChanged.wait(hold, [this] { return fReadyCount < Wanted(); });
            }
            char* block = MapHugePages(kLargeBlockSize);
            if (block == nullptr) {
                // No memory to map now: the blocks are mapped where they
                // are taken until this thread is asked again.
                std::unique_lock<std::mutex> hold(fLock);
                fChanged.wait(hold);
                continue;
            }
            // A write to every small page: one fault brings a huge page
            // whole, or, where none is granted, every small one comes now.
            for (std::size_t at = 0; at < kLargeBlockSize; at += 4096)
                static_cast<volatile char*>(block)[at] = 0;
            std::unique_lock<std::mutex> hold(fLock);
            fReady[fReadyCount++] = block;
        }
    }

    std::mutex fLock;
    std::condition_variable fChanged;
    char* fReady[kMostReady] = {};
    int fReadyCount = 0;
    int fTaken = 0;
    bool fStarted = false;
};

// Never destroyed: its thread may wait on it while the program ends.
TBlockAhead& BlockAhead()
{
    static TBlockAhead* const ahead = new TBlockAhead;
    return *ahead;
}

} // namespace
#endif

void* TakeLargeBlock()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (char* block = BlockAhead().Take())
        return block;
    if (char* block = MapHugePages(kLargeBlockSize))
        return block;
#endif
    return ::operator new(kLargeBlockSize, std::align_val_t(kLargeBlockSize));
}

void* TakeMediumBlock()
{
    static_assert(kLargeBlockSize % kMediumBlockSize == 0, "a large block holds medium ones");
    thread_local char* next = nullptr;
    thread_local char* end = nullptr;
    if (next == end) {
        next = static_cast<char*>(TakeLargeBlock());
        end = next + kLargeBlockSize;
    }
    void* block = next;
    next += kMediumBlockSize;
    return block;
}

TWholeBuffer TakeWholeBuffer(std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(QUILLFEN_CELLS_ALONE)
    // Below a quarter of a huge page, clearing the rest of one would cost
    // more than the faults it saves.
    if (size >= kLargeBlockSize / 4 && size <= SIZE_MAX - 2 * kLargeBlockSize) {
        const std::size_t whole = (size + kLargeBlockSize - 1) & ~(kLargeBlockSize - 1);
        if (char* bytes = MapHugePages(whole))
            return TWholeBuffer(bytes, TWholeBufferRelease{whole});
    }
#endif
    return TWholeBuffer(new char[size], TWholeBufferRelease{0});
}

void TWholeBufferRelease::operator()(char* bytes) const noexcept
{
#if defined(__linux__)
    if (mapped != 0) {
        ::munmap(bytes, mapped);
        return;
    }
#endif
    delete[] bytes;
}
