#pragma once
// Memory for pools that cut many small cells from large blocks and keep the
// blocks for the program's life: a long page's texts fill tens of megabytes
// of them, which the system would otherwise hand over page by page, each
// page costing a fault on its first touch.

#include <cstddef>
#include <memory>

// Under AddressSanitizer every cell a pool would cut from its blocks is an
// allocation of its own instead, so that the sanitizer sees each cell's
// bounds and life.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLFEN_CELLS_ALONE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILLFEN_CELLS_ALONE 1
#endif

// The size of a large block.
constexpr std::size_t kLargeBlockSize = std::size_t(2) << 20;

// A block of kLargeBlockSize bytes, aligned to its size, never given back.
// On Linux it asks for transparent huge pages (madvise), which the system
// grants where its settings allow; elsewhere, or when the system has no
// block to give, it is an ordinary allocation. On Linux, from a program's
// second block on, a thread of its own maps and touches the next blocks
// before they are asked for, so that the faults and the system's search
// for free huge pages cost the caller nothing; one or two blocks readied
// may stay unused. Safe to call from any thread. Throws std::bad_alloc
// when no memory is left.
void* TakeLargeBlock();

// The size of a medium block.
constexpr std::size_t kMediumBlockSize = std::size_t(64) << 10;

// A block of kMediumBlockSize bytes, aligned as pointers are, never given
// back: the pools of one thread cut all theirs from the same large blocks,
// one after the other, so that only the last large block is partly used.
// A huge page is cleared whole at its first touch, so a large block of each
// pool's own would cost the clearing of its unused part as well, for every
// pool. Serves one thread; each thread cuts from a large block of its own.
// Throws std::bad_alloc when no memory is left.
void* TakeMediumBlock();

// Where a buffer of TakeWholeBuffer goes back: to the system when it was
// mapped (mapped bytes), else to the allocator.
struct TWholeBufferRelease {
    std::size_t mapped = 0;
    void operator()(char* bytes) const noexcept;
};
using TWholeBuffer = std::unique_ptr<char[], TWholeBufferRelease>;

// Room for size bytes of no set content, about to be filled whole: a long
// buffer, such as a page's bytes read at once. On Linux a buffer of a
// quarter of a large block or more is a mapping of its own, aligned to and
// rounded up to whole large blocks and advised to take transparent huge
// pages, so that filling it costs a page fault for every 2 MB rather than
// every 4 KB, its last part included; elsewhere, for less, or when the
// system has no mapping to give, it is an ordinary allocation. Throws
// std::bad_alloc when no memory is left.
TWholeBuffer TakeWholeBuffer(std::size_t size);
