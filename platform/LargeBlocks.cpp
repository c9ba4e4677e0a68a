#include "platform/LargeBlocks.h"

#include <cstdint>
#include <new>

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

} // namespace
#endif

void* TakeLargeBlock()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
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
