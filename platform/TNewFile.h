#pragma once
// A file that must not replace anything: written whole to a temporary file
// beside its target, then given the target's name only if that name is still
// free. Nothing is ever written through a link at the target, and a file that
// was not placed leaves nothing behind (where the file system allows it the
// temporary file has no name at all until it is placed).

#include <cstddef>
#include <string>

// Writes every byte to fd, going on after interruptions; false on any failure.
bool WriteFully(int fd, const void* bytes, std::size_t count);
// The permission bits a file the user creates gets: 0666 less the umask.
unsigned NewFileMode();
// A file without a name in folder ("" for the current one), open for writing
// with the given permission bits, or -1 where the file system or /proc cannot
// make one (it can only be named later through FdPath).
int OpenUnnamedIn(const std::string& folder, unsigned mode);
// The /proc name through which an open file can be linked into a folder.
std::string FdPath(int fd);

class TNewFile
{
  public:
    enum TPlaced { Failed = -1, Taken = 0, Placed = 1 };

    // Makes the temporary file, readable as any file the user creates.
    explicit TNewFile(const std::string& target);
    // Removes the temporary file unless Place gave it the target's name.
    ~TNewFile();
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    // False once anything failed; later writes then do nothing.
    bool Write(const void* bytes, std::size_t count);
    // Syncs and closes the file, then names it after the target unless the
    // target's name is taken. After a failed write it answers Failed.
    TPlaced Place();

  private:
    std::string fTarget;
    std::string fTemporary;
    int fFd = -1;
    bool fMade = false;    // fTemporary names a file made here
    bool fUnnamed = false; // the file has no name until Place links it
    bool fOk = false;
    bool fPlaced = false;
};
