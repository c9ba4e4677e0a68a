#include "document/TBackgroundPicture.h"

#include "document/TURL.h"
#include "platform/Group42Image.h"
#include "platform/Paths.h"
#include "platform/TPixelImage.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Opens a regular file for reading without waiting on it (a pipe or a device
// put in the picture's place must not hang the program); -1 for anything else.
int OpenRegularFile(const std::string& path)
{
    if (!IsAbsolutePath(path))
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

ssize_t ReadSome(int fd, unsigned char* buffer, std::size_t count)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, count);
    while (got < 0 && errno == EINTR);
    return got;
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        count -= std::size_t(put);
    }
    return true;
}

// Gives the finished temporary file the target's name unless that name is
// taken. 1 done, 0 the name was taken, -1 failed.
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

std::unique_ptr<Group42Image> TBackgroundPicture::Read(const std::string& path, bool& opened)
{
    const int fd = OpenRegularFile(path);
    opened = fd >= 0;
    if (!opened)
        return nullptr;
    auto picture = std::make_unique<Group42Image>();
    unsigned char buffer[kPieceSize];
    while (picture->IsValid() && !picture->IsDone()) {
        const ssize_t got = ReadSome(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        picture->ReadImage(buffer, unsigned(got));
    }
    ::close(fd);
    return picture;
}

TPixelImage TBackgroundPicture::Compose(Group42Image& picture, COLORREF pageColor)
{
    const TPixelImage* bitmap = picture.GetBitmap();
    if (bitmap == nullptr)
        return TPixelImage();
    TPixelImage result(*bitmap);
    const TPixelImage* mask = picture.GetMask();
    const std::uint32_t page = 0xFF000000u | (std::uint32_t(GetRValue(pageColor)) << 16) |
                               (std::uint32_t(GetGValue(pageColor)) << 8) |
                               std::uint32_t(GetBValue(pageColor));
    for (std::size_t i = 0; i < result.pixels.size(); ++i) {
        const bool transparent = mask != nullptr && i < mask->pixels.size() &&
                                 (mask->pixels[i] & 0x00FFFFFFu) == 0x00FFFFFFu;
        result.pixels[i] = transparent ? page : (result.pixels[i] | 0xFF000000u);
    }
    if (mask != nullptr)
        picture.DestroyMask();
    return result;
}

bool TBackgroundPicture::IsLocalLink(const TURL& link)
{
    return link.GetScheme()->empty() && link.GetHost()->empty() && IsAbsolutePath(*link.GetPath());
}

bool TBackgroundPicture::IsCopyableSource(const TURL& link)
{
    return IsLocalLink(link) && IsRegularFile(*link.GetPath());
}

std::string TBackgroundPicture::PathBeside(const std::string& pageFolder,
                                           const std::string& sourcePath)
{
    if (!IsAbsolutePath(pageFolder) || pageFolder.back() != '/')
        return std::string();
    const std::string name = FileNameOf(sourcePath);
    if (name.empty() || name == "." || name == "..")
        return std::string();
    return pageFolder + name;
}

bool TBackgroundPicture::NameTaken(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

TBackgroundPicture::TCopyResult TBackgroundPicture::CopyIfAbsent(const std::string& source,
                                                                 const std::string& target)
{
    if (NameTaken(target))
        return TCopyResult::Exists;
    const int in = OpenRegularFile(source);
    if (in < 0)
        return TCopyResult::Failed;
    std::string temporary = target + ".XXXXXX";
    const int out = ::mkstemp(temporary.data());
    if (out < 0) {
        ::close(in);
        return TCopyResult::Failed;
    }
    // mkstemp makes the file private; a picture beside a page is as readable
    // as any other file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(out, 0666 & ~mask) == 0;
    unsigned char buffer[65536];
    while (ok) {
        const ssize_t got = ReadSome(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        ok = got > 0 && WriteAll(out, buffer, std::size_t(got));
    }
    ::close(in);
    ok = ok && ::fsync(out) == 0;
    if (::close(out) != 0)
        ok = false;
    int placed = ok ? RenameNoReplace(temporary, target) : -1;
    if (placed != 1)
        ::unlink(temporary.c_str());
    if (placed == 1)
        return TCopyResult::Copied;
    return placed == 0 ? TCopyResult::Exists : TCopyResult::Failed;
}

bool TBackgroundPicture::WriteAsGif(Group42Image& picture, const std::string& target)
{
    const G42ImageType type = picture.GetType();
    const long long area = static_cast<long long>(picture.GetWidth()) * picture.GetHeight();
    picture.SetType(G42Gif);
    if (picture.WriteFile(target, G42Gif, area >= kInterlaceArea ? 1 : 0))
        return true;
    picture.SetType(type);
    return false;
}
