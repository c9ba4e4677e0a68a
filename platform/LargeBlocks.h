#pragma once
// Memory for pools that cut many small cells from large blocks and keep the
// blocks for the program's life: a long page's texts fill tens of megabytes
// of them, which the system would otherwise hand over page by page, each
// page costing a fault on its first touch.

#include <cstddef>

// The size of a large block.
constexpr std::size_t kLargeBlockSize = std::size_t(2) << 20;

// A block of kLargeBlockSize bytes, aligned to its size, never given back.
// On Linux it asks for transparent huge pages (madvise), which the system
// grants where its settings allow; elsewhere, or when the system has no
// block to give, it is an ordinary allocation. Throws std::bad_alloc when
// no memory is left.
void* TakeLargeBlock();
