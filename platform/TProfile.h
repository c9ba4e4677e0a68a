#pragma once
// Private profile (.ini) files with the Windows profile rules:
// - section and key names are found ignoring case; blanks around names and
//   values are not part of them; the first of repeated sections or keys counts;
// - one pair of matching surrounding quotes (' or ") is stripped from a value read;
// - an integer is read as an optional sign and the leading digits; a value
//   that does not start so reads 0, a missing or empty one the default;
// - writing updates a key in place, appends a new key to its section and a new
//   section to the file, and keeps every other line of the file as it was;
// - a value with blanks at either end, or in a pair of quotes, is written in
//   double quotes, so that every value written reads back as it was;
// - the file is read with LF or CR LF lines and written with CR LF lines,
//   replacing the old file atomically.
//
// TProfileFile holds one file in memory: many reads and writes, one Flush.
// TProfile reaches one section, either of a TProfileFile (changes reach the
// disk at that file's Flush) or of a path alone (each call reads the file
// anew, and each write replaces it at once, as the Windows calls did).

#include <string>
#include <vector>

class TProfileFile
{
  public:
    // Reads path; a missing or unreadable file counts as empty.
    explicit TProfileFile(const std::string& path);

    const std::string& Path() const { return fPath; }

    // Reads the file again, dropping unflushed changes.
    void Reload();

    // The value of key in section, or defaultValue when the key is missing.
    // At most bufferSize - 1 characters come back (bufferSize counts the
    // terminating zero of the Windows calls; 0 means no limit).
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue, std::size_t bufferSize = 0) const;
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    bool HasKey(const std::string& section, const std::string& key) const;

    // False (nothing changed) when section, key or value holds a line break or
    // the key or section would not read back (empty, '=' in a key, ']' in a section).
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& key, int value);
    // Removes the key's line; nothing happens when there is none.
    void DeleteKey(const std::string& section, const std::string& key);

    bool IsModified() const { return fModified; }
    // Writes the file when it was changed (or does not exist yet); true when the
    // file on disk now holds the contents. On failure the old file is kept.
    [[nodiscard]] bool Flush();

    // The integer rule on its own: optional blanks, sign, leading digits.
    static int ParseInt(const std::string& text, int defaultValue);

  private:
    // Index of the section's header line, or -1.
    int FindSection(const std::string& section) const;
    // Index of the key's line inside the section starting at header, or -1.
    int FindKey(int header, const std::string& key) const;
    // One past the section's last key line (where a new key goes).
    int SectionInsertPoint(int header) const;

    std::string fPath;
    std::vector<std::string> fLines;
    bool fModified = false;
    bool fExists = false;
};

class TProfile
{
  public:
    // A section of a file held in memory; file must outlive the profile.
    TProfile(const std::string& section, TProfileFile& file);
    // A section of the file at path, read and written at every call.
    TProfile(const std::string& section, const std::string& path);

    std::string GetString(const std::string& key, const std::string& defaultValue = "",
                          std::size_t bufferSize = 0) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // True when the value was stored (for a path-only profile: written to disk).
    bool WriteString(const std::string& key, const std::string& value);
    bool WriteInt(const std::string& key, int value);
    bool DeleteKey(const std::string& key);

  private:
    std::string fSection;
    TProfileFile* fFile = nullptr;
    std::string fPath;
};
