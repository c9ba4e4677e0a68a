/*
 * Reads picture files into the image library, flattens a picture onto the page colour, and puts
 * picture files beside a saved page. Load wraps Read with the wait cursor and drops pictures that
 * are unusable. For saving, PathBeside forms the target name, CopyIfAbsent copies the bytes,
 * WriteAsGif converts instead, and HoldsSameFile tells whether a name already taken holds the same
 * picture. The functions keep no state between calls and report failure through their results.
 */
#include "document/TBackgroundPicture.h"

#include "document/TURL.h"
#include "document/TViewServices.h"
#include "platform/Group42Image.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/TNewFile.h"
#include "platform/TPixelImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Opens a regular file named by a full path for reading without waiting on
// it (a pipe or a device put in the picture's place must not hang the
// program); -1 for anything else.
int OpenPictureFile(const std::string& path, TLinkRule links = TLinkRule::Follow)
{
    return IsAbsolutePath(path) ? OpenRegularFile(path, links) : -1;
}

// A read interrupted by a signal is started again. Answers 0 at the end of the file and a negative
// value on a real error.
ssize_t ReadSome(int fd, unsigned char* buffer, std::size_t count)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, count);
    while (got < 0 && errno == EINTR);
    return got;
}

// One read may bring fewer bytes than asked for, so this goes on until the buffer is full or the
// file ends. A got below count with a true answer therefore means the end of the file, which
// HoldsSameFile relies on to compare equal blocks.
bool ReadFull(int fd, unsigned char* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    while (got < count) {
        const ssize_t n = ReadSome(fd, buffer + got, count - got);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return true;
}

} // namespace

std::unique_ptr<Group42Image> TBackgroundPicture::Read(const std::string& path, bool& opened)
{
    const int fd = OpenPictureFile(path);
    opened = fd >= 0;
    if (!opened)
        return nullptr;
    auto picture = std::make_unique<Group42Image>();
    unsigned char buffer[kPieceSize];
    // The picture itself says when it has enough, so bytes after its end are not read. A file that
    // ends early, or a read error, leaves it not done but still returned.
    while (picture->IsValid() && !picture->IsDone()) {
        const ssize_t got = ReadSome(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        picture->ReadImage(buffer, unsigned(got));
    }
    ::close(fd);
    return picture;
}

std::unique_ptr<Group42Image> TBackgroundPicture::Load(const std::string& path, TViewServices* view)
{
    if (view != nullptr)
        view->ShowWaitCursor();
    bool opened = false;
    std::unique_ptr<Group42Image> picture = Read(path, opened);
    if (picture != nullptr && !(picture->IsValid() && picture->IsInfoValid() &&
                                picture->GetWidth() != 0 && picture->GetHeight() != 0))
        picture.reset();
    if (view != nullptr)
        view->ShowArrowCursor();
    return picture;
}

TPixelImage TBackgroundPicture::Compose(Group42Image& picture, COLORREF pageColor)
{
    const TPixelImage* bitmap = picture.GetBitmap();
    if (bitmap == nullptr)
        return TPixelImage();
    // The work is done on a copy, so the picture's own bitmap keeps its pixels.
    TPixelImage result(*bitmap);
    const TPixelImage* mask = picture.GetMask();
    // COLORREF has red in its low byte while the pixels have blue there, so the channels are
    // swapped: RGB(0x10, 0x20, 0x30) becomes 0xFF102030.
    const std::uint32_t page = 0xFF000000u | (std::uint32_t(GetRValue(pageColor)) << 16) |
                               (std::uint32_t(GetGValue(pageColor)) << 8) |
                               std::uint32_t(GetBValue(pageColor));
    for (std::size_t i = 0; i < result.pixels.size(); ++i) {
        // A white mask pixel marks a transparent one; its top byte is ignored. Pixels beyond the
        // end of a shorter mask count as opaque.
        const bool transparent = mask != nullptr && i < mask->pixels.size() &&
                                 (mask->pixels[i] & 0x00FFFFFFu) == 0x00FFFFFFu;
        result.pixels[i] = transparent ? page : (result.pixels[i] | 0xFF000000u);
    }
    // Only after the loop, which reads the mask through this pointer.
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
    // For the folder "/site/" and the source "/home/pics/a.png" the result is "/site/a.png". The
    // names "." and ".." would mean folders, so they are refused.
    const std::string name = FileNameOf(sourcePath);
    if (name.empty() || name == "." || name == "..")
        return std::string();
    return pageFolder + name;
}

bool TBackgroundPicture::NameTaken(const std::string& path)
{
    struct stat st;
    // lstat looks at the link itself, so a dangling link counts as taken; stat would report it as
    // absent.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

TBackgroundPicture::TCopyResult TBackgroundPicture::CopyIfAbsent(const std::string& source,
                                                                 const std::string& target)
{
    // An early answer that spares the copying. The name can still be taken while the bytes are
    // copied, which Place reports as Taken below.
    if (NameTaken(target))
        return TCopyResult::Exists;
    const int in = OpenPictureFile(source);
    if (in < 0)
        return TCopyResult::Failed;
    TNewFile out(target);
    unsigned char buffer[65536];
    bool ok = true;
    while (ok) {
        const ssize_t got = ReadSome(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        // A read error or a failed write clears ok, and the file is then not placed. The end of
        // the file leaves ok set, so an empty source is copied as an empty file.
        ok = got > 0 && out.Write(buffer, std::size_t(got));
    }
    ::close(in);
    const TNewFile::TPlaced placed = ok ? out.Place() : TNewFile::Failed;
    if (placed == TNewFile::Placed)
        return TCopyResult::Copied;
    return placed == TNewFile::Taken ? TCopyResult::Exists : TCopyResult::Failed;
}

bool TBackgroundPicture::WriteAsGif(Group42Image& picture, const std::string& target)
{
    const G42ImageType type = picture.GetType();
    // Widened before multiplying so that large sides do not overflow int. A picture of 40 by 25
    // has exactly 1000 pixels and is interlaced; one of 33 by 30 has 990 and is not.
    const long long area = static_cast<long long>(picture.GetWidth()) * picture.GetHeight();
    picture.SetType(G42Gif);
    if (picture.WriteFile(target, G42Gif, area >= kInterlaceArea ? 1 : 0))
        return true;
    picture.SetType(type);
    return false;
}

bool TBackgroundPicture::HoldsSameFile(const std::string& source, const std::string& target)
{
    struct stat s, t;
    // A link at source is followed but one at target is not, so a target link fails the
    // regular-file test below even when it points to the source.
    if (::stat(source.c_str(), &s) != 0 || ::lstat(target.c_str(), &t) != 0)
        return false;
    if (s.st_dev == t.st_dev && s.st_ino == t.st_ino)
        return true;
    // Files of different sizes cannot match, which saves reading them.
    if (!S_ISREG(t.st_mode) || s.st_size != t.st_size)
        return false;
    const int a = OpenPictureFile(source);
    if (a < 0)
        return false;
    const int b = OpenPictureFile(target, TLinkRule::Refuse);
    if (b < 0) {
        ::close(a);
        return false;
    }
    bool same = true;
    unsigned char x[16384], y[16384];
    while (same) {
        std::size_t gotX = 0, gotY = 0;
        // The counts differ when a file changes length during the comparison. Two counts of 0 mean
        // both ended without a difference, so two empty files are the same.
        if (!ReadFull(a, x, sizeof x, gotX) || !ReadFull(b, y, sizeof y, gotY) || gotX != gotY)
            same = false;
        else if (gotX == 0)
            break;
        else
            same = std::equal(x, x + gotX, y);
    }
    ::close(a);
    ::close(b);
    return same;
}
