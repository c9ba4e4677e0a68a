#pragma once
// A file replaced whole, as a save must replace it: the bytes go to a
// temporary file in the target's folder, every write, the sync and the close
// are checked, and only Commit puts the new file in the target's place, with
// one rename. A failed or abandoned save leaves the old file as it was.
//
// Where the file system allows it the temporary file has no name until Commit
// (O_TMPFILE), so that even a killed program leaves nothing behind; elsewhere
// it is a hidden file "." + name + "." + six letters or digits. Such a file
// left by a save that was killed is removed by the next save of the same
// target.

#include <cstddef>
#include <string>

class TSaveFile
{
  public:
    // What a symbolic link standing at the target means.
    enum class TLinks {
        Follow,  // the file the link names is replaced and the link stays
        Replace, // the link itself is replaced; nothing is written through it
    };

    explicit TSaveFile(const std::string& target, TLinks links = TLinks::Follow);
    // Without Commit the old file stays and the temporary file goes.
    ~TSaveFile();
    TSaveFile(const TSaveFile&) = delete;
    TSaveFile& operator=(const TSaveFile&) = delete;

    // False when the temporary file could not be made, or when what the
    // target names (links followed) is there but no regular file.
    bool IsOpen() const { return fFd >= 0; }
    // The file Commit replaces: the target, or with TLinks::Follow the file
    // its links name.
    const std::string& FinalPath() const { return fFinal; }

    // False once anything failed; later writes then do nothing.
    bool Write(const void* bytes, std::size_t count);
    // Cuts the temporary file to its first size bytes, which must all have
    // been written, and goes on writing after them; false once anything failed.
    bool Truncate(std::size_t size);
    // Syncs, names and closes the temporary file and renames it over the
    // final path. True only when every byte reached the file and the rename
    // succeeded. The file is finished afterwards, whatever the answer.
    [[nodiscard]] bool Commit();
    // Drops what was written; the target is left untouched.
    void Abandon();

    // Writes the bytes of the regular file source (links followed); false
    // when it cannot be read or a write failed.
    bool WriteCopyOf(const std::string& source);

    // Copies the regular file source (links followed) to target, whole or
    // not at all: on failure the old target stays.
    [[nodiscard]] static bool CopyFile(const std::string& source, const std::string& target,
                                       TLinks links);

    // Whether name (a file name without folder) is one of the hidden
    // temporary names a save of the file called targetName uses.
    static bool IsTemporaryNameOf(const std::string& name, const std::string& targetName);

  private:
    void RemoveStaleTemporaries() const;
    // Gives the unnamed temporary file its hidden name; false when it cannot.
    bool NameTemporary();

    std::string fFinal;
    std::string fTemporary; // the temporary file's name once it has one
    int fFd = -1;
    // The bytes written, and how many of them the disk was asked to take.
    std::size_t fWritten = 0;
    std::size_t fWritebackAsked = 0;
    bool fUnnamed = false; // made with O_TMPFILE and not yet named
    bool fOk = false;
};
