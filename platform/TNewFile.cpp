#include "platform/TNewFile.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// 1 done, 0 the name was taken, -1 failed.
int RenameNoReplace(const std::string& temporary, const std::string& target)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 1;
    if (errno == EEXIST)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the no-replace rename: a hard link refuses a
    // taken name just as well.
    if (::link(temporary.c_str(), target.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 1;
    }
    return errno == EEXIST ? 0 : -1;
}

} // namespace

bool WriteFully(int fd, const void* bytes, std::size_t count)
{
    const char* data = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t put = ::write(fd, data, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        count -= std::size_t(put);
    }
    return true;
}

unsigned NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int OpenUnnamedIn(const std::string& folder, unsigned mode)
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                  mode_t(mode));
}

std::string FdPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

TNewFile::TNewFile(const std::string& target) : fTarget(target)
{
    // Where the file system allows it the file has no name until it is
    // placed, so that a program killed meanwhile leaves nothing behind; it
    // can only be named later through /proc.
    fFd = OpenUnnamedIn(FolderOf(target), 0600);
    fUnnamed = fFd >= 0;
    if (fFd < 0) {
        fTemporary = target + ".XXXXXX";
        fFd = ::mkstemp(fTemporary.data());
        if (fFd < 0)
            return;
        fMade = true;
    }
    // mkstemp makes the file private; a file beside a page is as readable as
    // any other file the user creates.
    fOk = ::fchmod(fFd, mode_t(NewFileMode())) == 0;
}

TNewFile::~TNewFile()
{
    if (fFd >= 0)
        ::close(fFd);
    if (fMade && !fPlaced)
        ::unlink(fTemporary.c_str());
}

bool TNewFile::Write(const void* bytes, std::size_t count)
{
    fOk = fOk && WriteFully(fFd, bytes, count);
    return fOk;
}

TNewFile::TPlaced TNewFile::Place()
{
    if (fFd < 0)
        return Failed;
    bool ok = fOk && ::fsync(fFd) == 0;
    int placed = -1;
    if (ok && fUnnamed) {
        // A link to the unnamed file takes the target's name only if it is
        // free, as the no-replace rename does.
        const std::string self = FdPath(fFd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, fTarget.c_str(), AT_SYMLINK_FOLLOW) == 0)
            placed = 1;
        else
            placed = errno == EEXIST ? 0 : -1;
    }
    if (::close(fFd) != 0 && placed != 1)
        ok = false;
    fFd = -1;
    if (ok && !fUnnamed)
        placed = RenameNoReplace(fTemporary, fTarget);
    fPlaced = placed == 1;
    return placed == 1 ? Placed : placed == 0 ? Taken : Failed;
}
