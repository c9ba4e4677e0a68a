#include "platform/TInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        return runtime;
    std::string folder = "/tmp/quillfen-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    // A folder someone else made under our name is not trusted with the lock.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return std::string();
    return folder;
}

// The mutex name may hold characters a file name should not: keep it readable,
// replace only the separator.
std::string FileNameFor(const std::string& name)
{
    std::string r;
    for (char c : name)
        r += (c == '/') ? '_' : c;
    return r + ".lock";
}

} // namespace

TInstanceLock::TInstanceLock(const std::string& name)
{
    std::string folder = LockFolder();
    if (folder.empty())
        return;
    fPath = folder + "/" + FileNameFor(name);
    // Close-on-exec, so a browser or editor started later does not inherit the lock.
    fFd = open(fPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fFd < 0)
        return;
    if (flock(fFd, LOCK_EX | LOCK_NB) == 0) {
        fResult = Acquired;
        return;
    }
    fResult = (errno == EWOULDBLOCK) ? AlreadyHeld : Unavailable;
    close(fFd);
    fFd = -1;
}

TInstanceLock::~TInstanceLock()
{
    Release();
}

void TInstanceLock::Release()
{
    if (fFd >= 0) {
        close(fFd);
        fFd = -1;
    }
}
