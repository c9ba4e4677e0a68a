#include "platform/TSaveFile.h"

#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/TNewFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{

// Links deeper than this are a loop, as the kernel counts them.
constexpr int kMaxLinkDepth = 40;
constexpr std::size_t kSuffixLength = 6;
// The bytes written after which the disk is asked to take them. The sync at
// the commit then waits only for what came after the last request, not for
// a whole page written while nothing moved to the disk.
constexpr std::size_t kWritebackStep = 256 * 1024;

// The file that path names once every symbolic link on its last component is
// followed; a link naming nothing gives the path it names, which a save
// creates. Folders on the way are left as they are: the rename goes through
// them as any path does. found tells whether something is there, and st then
// holds what lstat says of it.
std::string FollowLinks(const std::string& path, bool& loop, bool& found, struct stat& st)
{
    loop = false;
    found = false;
    std::string current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        found = ::lstat(current.c_str(), &st) == 0;
        if (!found || !S_ISLNK(st.st_mode))
            return current;
        std::string target(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || std::size_t(n) >= target.size())
            return current;
        target.resize(std::size_t(n));
        current = IsAbsolutePath(target) ? target : FolderOf(current) + target;
    }
    loop = true;
    return current;
}

bool IsSuffixCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string RandomSuffix()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, int(sizeof kLetters) - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i)
        suffix += kLetters[pick(generator)];
    return suffix;
}

// The replaced file from which its going is left to a thread of its own.
constexpr off_t kLetGoLaterFrom = 256 * 1024;

// Holds the file at path, to be let go by LetGo once it is replaced; -1
// when there is none, or when it is too small for its going to matter.
// A replaced file goes when its last holder lets it go: for a long page
// that is the system dropping its cached pages and freeing its blocks,
// milliseconds that a save need not wait for.
int HoldReplaced(const std::string& path)
{
#if defined(O_PATH)
    const int held = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0)
        return -1;
    struct stat st;
    if (::fstat(held, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        st.st_size >= kLetGoLaterFrom)
        return held;
    ::close(held);
#else
    (void)path;
#endif
    return -1;
}

void LetGo(int held)
{
    if (held < 0)
        return;
    try {
        std::thread([held] { ::close(held); }).detach();
    } catch (const std::system_error&) {
        ::close(held);
    }
}

} // namespace

TSaveFile::TSaveFile(const std::string& target, TLinks links)
{
    bool loop = false;
    bool found = false;
    struct stat st;
    if (links == TLinks::Follow) {
        fFinal = FollowLinks(target, loop, found, st);
    } else {
        fFinal = target;
        found = ::lstat(fFinal.c_str(), &st) == 0;
    }
    if (loop || fFinal.empty() || FileNameOf(fFinal).empty())
        return;
    mode_t mode = mode_t(NewFileMode());
    if (found && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    else if (found && links == TLinks::Follow)
        // A pipe or a device is never replaced by a page.
        return;
    RemoveStaleTemporaries();

    const std::string folder = FolderOf(fFinal);
    // An unnamed file can only be named later through /proc.
    fFd = OpenUnnamedIn(folder, mode);
    fUnnamed = fFd >= 0;
    if (fFd < 0) {
        std::string name = folder + "." + FileNameOf(fFinal) + ".XXXXXX";
        fFd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fFd < 0)
            return;
        fTemporary = name;
    }
    // The umask applied at the open; the old file's mode is taken whole.
    fOk = ::fchmod(fFd, mode) == 0;
}

TSaveFile::~TSaveFile()
{
    Abandon();
}

bool TSaveFile::Write(const void* bytes, std::size_t count)
{
    fOk = fOk && fFd >= 0 && WriteFully(fFd, bytes, count);
    if (!fOk)
        return false;
    fWritten += count;
    if (fWritten - fWritebackAsked >= kWritebackStep) {
        // Only a request: whether the bytes reached the disk is the sync's
        // to say.
        ::sync_file_range(fFd, off_t(fWritebackAsked), off_t(fWritten - fWritebackAsked),
                          SYNC_FILE_RANGE_WRITE);
        fWritebackAsked = fWritten;
    }
    return true;
}

bool TSaveFile::Truncate(std::size_t size)
{
    fOk = fOk && fFd >= 0 && ::ftruncate(fFd, off_t(size)) == 0 &&
          ::lseek(fFd, off_t(size), SEEK_SET) == off_t(size);
    fWritten = size;
    fWritebackAsked = std::min(fWritebackAsked, size);
    return fOk;
}

bool TSaveFile::NameTemporary()
{
    const std::string stem = FolderOf(fFinal) + "." + FileNameOf(fFinal) + ".";
    const std::string self = FdPath(fFd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + RandomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            fTemporary = name;
            fUnnamed = false;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool TSaveFile::Commit()
{
    if (fFd < 0)
        return false;
    bool ok = fOk && ::fsync(fFd) == 0;
    const int replaced = ok ? HoldReplaced(fFinal) : -1;
    // Naming the unnamed file and putting it in place follow each other at
    // once (the close comes after), so that a kill between them, which would
    // leave the named file for the next save to remove, is as unlikely as
    // it can be made.
    if (ok && fUnnamed)
        ok = NameTemporary();
    if (ok)
        ok = ::rename(fTemporary.c_str(), fFinal.c_str()) == 0;
    LetGo(replaced);
    if (::close(fFd) != 0)
        ok = false;
    fFd = -1;
    if (!ok && !fTemporary.empty())
        ::unlink(fTemporary.c_str());
    fTemporary.clear();
    fUnnamed = false;
    fOk = false;
    return ok;
}

void TSaveFile::Abandon()
{
    if (fFd >= 0) {
        ::close(fFd);
        fFd = -1;
    }
    if (!fTemporary.empty()) {
        ::unlink(fTemporary.c_str());
        fTemporary.clear();
    }
    fUnnamed = false;
    fOk = false;
}

bool TSaveFile::WriteCopyOf(const std::string& source)
{
    const int in = OpenRegularFile(source);
    if (in < 0) {
        fOk = false;
        return false;
    }
    char chunk[64 * 1024];
    while (fOk) {
        const ssize_t got = ::read(in, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fOk = false;
        if (got <= 0)
            break;
        Write(chunk, std::size_t(got));
    }
    ::close(in);
    return fOk;
}

bool TSaveFile::CopyFile(const std::string& source, const std::string& target, TLinks links)
{
    TSaveFile out(target, links);
    return out.IsOpen() && out.WriteCopyOf(source) && out.Commit();
}

bool TSaveFile::IsTemporaryNameOf(const std::string& name, const std::string& targetName)
{
    const std::size_t stem = targetName.size() + 2;
    if (targetName.empty() || name.size() != stem + kSuffixLength || name[0] != '.' ||
        name.compare(1, targetName.size(), targetName) != 0 || name[stem - 1] != '.')
        return false;
    for (std::size_t i = stem; i < name.size(); ++i)
        if (!IsSuffixCharacter(name[i]))
            return false;
    return true;
}

void TSaveFile::RemoveStaleTemporaries() const
{
    const std::string folder = FolderOf(fFinal);
    const std::string targetName = FileNameOf(fFinal);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    // Only the user's own regular files of exactly that pattern go: one
    // program runs per user, so no save of this target is under way.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryNameOf(name, targetName))
            continue;
        const std::string path = folder + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}
