#include "platform/LargeBlocks.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>

#include <cstdint>
#endif

void* TakeLargeBlock()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Twice the size, so that an aligned block lies inside; the rest goes
    // back at once.
    const std::size_t span = 2 * kLargeBlockSize;
    void* mapped =
        ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kLargeBlockSize - 1) & ~(kLargeBlockSize - 1);
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        const std::uintptr_t end = aligned + kLargeBlockSize;
        if (start + span > end)
            ::munmap(reinterpret_cast<void*>(end), start + span - end);
        void* block = reinterpret_cast<void*>(aligned);
        // Only advice: a system without huge pages keeps ordinary ones.
        ::madvise(block, kLargeBlockSize, MADV_HUGEPAGE);
        return block;
    }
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

void AdviseFilledWhole(void* start, std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + kLargeBlockSize - 1) & ~(kLargeBlockSize - 1);
    const std::uintptr_t last = (from + size) & ~(kLargeBlockSize - 1);
    // Only advice: memory the system will not take it for stays as it is.
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}
