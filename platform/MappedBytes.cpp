#include "platform/MappedBytes.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <utility>

TMappedBytes::TMappedBytes(TMappedBytes&& other) noexcept
    : fBase(std::exchange(other.fBase, nullptr)), fLength(std::exchange(other.fLength, 0)),
      fData(std::exchange(other.fData, nullptr)), fSize(std::exchange(other.fSize, 0))
{
}

TMappedBytes& TMappedBytes::operator=(TMappedBytes&& other) noexcept
{
    if (this != &other) {
        Reset();
        fBase = std::exchange(other.fBase, nullptr);
        fLength = std::exchange(other.fLength, 0);
        fData = std::exchange(other.fData, nullptr);
        fSize = std::exchange(other.fSize, 0);
    }
    return *this;
}

bool TMappedBytes::Map(int fd, std::size_t offset)
{
    Reset();
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        std::size_t(status.st_size) <= offset)
        return false;
    const std::size_t length = std::size_t(status.st_size);
    // From the file's start, as a mapping must begin on a page. Filled in
    // at once: the reader goes over all of it, and one call of the system
    // costs less than a fault for each few pages.
    int flags = MAP_PRIVATE;
#if defined(MAP_POPULATE)
    flags |= MAP_POPULATE;
#endif
    void* const base = ::mmap(nullptr, length, PROT_READ, flags, fd, 0);
    if (base == MAP_FAILED)
        return false;
    fBase = base;
    fLength = length;
    fData = static_cast<const char*>(base) + offset;
    fSize = length - offset;
    return true;
}

void TMappedBytes::Reset() noexcept
{
    if (fBase != nullptr)
        ::munmap(fBase, fLength);
    fBase = nullptr;
    fLength = 0;
    fData = nullptr;
    fSize = 0;
}
