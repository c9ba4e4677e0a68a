#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, TLinkRule links, TOpenResult* result)
{
    TOpenResult answer = TOpenResult::Failed;
    int fd = -1;
    if (!path.empty()) {
        int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        if (links == TLinkRule::Refuse)
            flags |= O_NOFOLLOW;
        fd = ::open(path.c_str(), flags);
        if (fd < 0 && errno == ENXIO) {
            // A socket, or a device without its driver: there, but no file.
            answer = TOpenResult::NotRegular;
        } else if (fd >= 0) {
            struct stat st;
            if (::fstat(fd, &st) != 0) {
                ::close(fd);
                fd = -1;
            } else if (!S_ISREG(st.st_mode)) {
                ::close(fd);
                fd = -1;
                answer = TOpenResult::NotRegular;
                errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            } else {
                // Reads of a regular file never wait; the flag only goes so
                // that nobody taking the descriptor meets EAGAIN.
                const int status = ::fcntl(fd, F_GETFL);
                if (status != -1)
                    ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
                answer = TOpenResult::Opened;
            }
        }
    } else {
        errno = ENOENT;
    }
    if (result)
        *result = answer;
    return fd;
}
