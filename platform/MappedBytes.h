#pragma once
// The bytes of a regular file seen in place, mapped read-only into memory:
// read from the system's file cache where they stand, they cost neither the
// copy that reading them into a buffer costs nor the clearing of the fresh
// memory such a buffer takes (for a page of megabytes, a millisecond or
// more of the read).
//
// The mapping follows the file: a file cut short by another program while
// it is mapped ends the program at the first look past its new end (the
// system's SIGBUS), so a mapping is held only while a page is read.

#include <cstddef>

class TMappedBytes
{
  public:
    TMappedBytes() = default;
    TMappedBytes(TMappedBytes&& other) noexcept;
    TMappedBytes& operator=(TMappedBytes&& other) noexcept;
    TMappedBytes(const TMappedBytes&) = delete;
    TMappedBytes& operator=(const TMappedBytes&) = delete;
    ~TMappedBytes() { Reset(); }

    // Maps the bytes of the regular file open as fd from offset up to the
    // size it has now; false, and nothing mapped, when there are none there
    // or the system maps none.
    bool Map(int fd, std::size_t offset);
    // The mapping goes.
    void Reset() noexcept;

    const char* data() const { return fData; }
    std::size_t size() const { return fSize; }
    bool empty() const { return fSize == 0; }

  private:
    void* fBase = nullptr;       // the mapping, from the file's start
    std::size_t fLength = 0;     // its length
    const char* fData = nullptr; // the bytes from offset on
    std::size_t fSize = 0;
};
