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
