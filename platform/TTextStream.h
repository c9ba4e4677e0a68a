#pragma once
// Text-mode file streams. The files the program writes keep the line ends of
// the platform the program came from: each line feed reaches the file as
// CR LF, and a CR that already stands before the LF is not doubled. Reading
// drops every CR byte, so the program only ever sees line feeds.

#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

// Reads a file in text mode. A file that cannot be opened gives a stream in the
// failed state (IsOpen() false) that reads nothing.
class TTextInStream : public std::istream
{
  public:
    explicit TTextInStream(const std::string& path);
    ~TTextInStream() override;
    TTextInStream(const TTextInStream&) = delete;
    TTextInStream& operator=(const TTextInStream&) = delete;

    bool IsOpen() const;

    // The whole file in text mode; false when it cannot be opened or read.
    static bool ReadFile(const std::string& path, std::string& text);

  private:
    std::unique_ptr<std::streambuf> fBuffer;
};

// Writes a file in text mode and replaces the target atomically: the bytes go
// to a temporary file in the target's folder, every write and the close are
// checked, and only Commit renames the temporary file over the target. When
// anything fails, or the stream is destroyed without Commit, the temporary file
// is removed and the old target stays as it was.
class TTextOutStream : public std::ostream
{
  public:
    explicit TTextOutStream(const std::string& path);
    ~TTextOutStream() override;
    TTextOutStream(const TTextOutStream&) = delete;
    TTextOutStream& operator=(const TTextOutStream&) = delete;

    // False when the temporary file could not be created.
    bool IsOpen() const;

    // Flushes, closes and renames over the target. True only when every byte
    // reached the file and the rename succeeded. The stream is finished after it.
    [[nodiscard]] bool Commit();

    // Drops what was written; the target is left untouched.
    void Abandon();

    // Writes text to path in text mode, atomically; true on success.
    [[nodiscard]] static bool WriteFile(const std::string& path, const std::string& text);

    // The bytes text mode puts in a file for text.
    static std::string ToFileBytes(const std::string& text);

  private:
    class TBuffer;
    std::unique_ptr<TBuffer> fBuffer;
};
