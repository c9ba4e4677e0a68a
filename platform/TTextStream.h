#pragma once
// Text-mode file streams. The files the program writes keep the line ends of
// the platform the program came from: each line feed reaches the file as
// CR LF, and a CR that already stands before the LF is not doubled. Reading
// drops every CR byte, so the program only ever sees line feeds.

#include "platform/RegularFile.h"

#include <cstddef>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// Reads a file in text mode. A file that cannot be opened, and anything that
// is no regular file (a named pipe or a device would block or never end),
// gives a stream in the failed state (IsOpen() false) that reads nothing.
class TTextInStream : public std::istream
{
  public:
    // CRLF: every CR is dropped. LoneCRToo: a CR followed by a LF is dropped
    // and any other CR is read as a LF, as a browser reads the line ends of a
    // page from a machine that ends lines in CR alone.
    enum class TLineEnds { CRLF, LoneCRToo };

    explicit TTextInStream(const std::string& path, TLineEnds lineEnds = TLineEnds::CRLF);
    ~TTextInStream() override;
    TTextInStream(const TTextInStream&) = delete;
    TTextInStream& operator=(const TTextInStream&) = delete;

    bool IsOpen() const;
    // Something is at the path, but it is no regular file, so it was not opened.
    bool IsNotRegularFile() const { return fOpen == TOpenResult::NotRegular; }

    // The whole file in text mode; false when it cannot be opened, is no
    // regular file or cannot be read.
    static bool ReadFile(const std::string& path, std::string& text);

  private:
    std::unique_ptr<std::streambuf> fBuffer;
    TOpenResult fOpen = TOpenResult::Failed;
};

// Writes a file in text mode and replaces the target atomically (TSaveFile):
// the bytes go to a temporary file in the target's folder, every write and the
// close are checked, and only Commit renames the temporary file over the
// target. A target reached through a symbolic link is the file the link
// names, and the link stays. When anything fails, or the stream is destroyed
// without Commit, the temporary file is removed and the old target stays as
// it was.
class TTextOutStream : public std::ostream
{
  public:
    explicit TTextOutStream(const std::string& path);
    ~TTextOutStream() override;
    TTextOutStream(const TTextOutStream&) = delete;
    TTextOutStream& operator=(const TTextOutStream&) = delete;

    // False when the temporary file could not be created, or the target is
    // there but no regular file.
    bool IsOpen() const;

    // Flushes, closes and renames over the target. True only when every byte
    // reached the file and the rename succeeded. The stream is finished after it.
    [[nodiscard]] bool Commit();

    // Drops what was written; the target is left untouched.
    void Abandon();

    // A place in what the stream was given, to come back to with Rewind.
    struct TMark {
        std::streamoff given = 0;     // characters, before line ends are expanded
        std::streamoff fileBytes = 0; // the bytes they made in the file
        bool lastWasCR = false;
    };
    TMark Mark();
    // Drops everything written after mark, a place of this stream, so that
    // what follows stands right after it in the file, as if the rest had
    // never been written. False, with the stream failed, when the file
    // cannot be cut back or the stream failed before.
    [[nodiscard]] bool Rewind(const TMark& mark);

    // Writes text to path in text mode, atomically; true on success.
    [[nodiscard]] static bool WriteFile(const std::string& path, const std::string& text);

    // The bytes text mode puts in a file for text.
    static std::string ToFileBytes(const std::string& text);

  private:
    class TBuffer;
    std::unique_ptr<TBuffer> fBuffer;
};

// An output buffer that a writer may fill in place while it is the one being
// written to (TOpen): the page writers put a page's text in pieces by the
// hundred thousand, and a call into the buffer for each, or a gathering
// buffer of their own in front of it, costs more than the copy.
class TDirectOutBuffer : public std::streambuf
{
  public:
    // The free room of the put area, for a writer that fills it in place:
    // Filled says how far it got, and no other put may come between.
    char* Cursor() const { return pptr(); }
    char* Limit() const { return epptr(); }
    void Filled(char* to) { pbump(int(to - pptr())); }

    // The buffer open for direct puts while it stands; the one open before
    // comes back after it.
    class TOpen
    {
      public:
        explicit TOpen(TDirectOutBuffer& buffer) : fBefore(sOpen) { sOpen = &buffer; }
        ~TOpen() { sOpen = fBefore; }
        TOpen(const TOpen&) = delete;
        TOpen& operator=(const TOpen&) = delete;

      private:
        TDirectOutBuffer* fBefore;
    };
    // The open buffer when it is buffer, else null.
    static TDirectOutBuffer* OpenAs(const std::streambuf* buffer)
    {
        return sOpen != nullptr && sOpen == buffer ? sOpen : nullptr;
    }

  private:
    static thread_local TDirectOutBuffer* sOpen;
};

// Bytes straight into an output stream's buffer, as an insertion puts them
// but without a sentry each: the writers put a page's pieces by the
// thousand. Into the put area of a page buffer open for direct puts they
// are copied where they go when they fit, as its own put would copy them,
// without the call. A buffer that takes fewer fails the stream, as an
// insertion would.
inline void PutBytes(std::ostream& out, const char* bytes, std::size_t count)
{
    if (!out.good() || count == 0)
        return;
    if (TDirectOutBuffer* const direct = TDirectOutBuffer::OpenAs(out.rdbuf());
        direct != nullptr && count <= std::size_t(direct->Limit() - direct->Cursor())) {
        std::memcpy(direct->Cursor(), bytes, count);
        direct->Filled(direct->Cursor() + count);
        return;
    }
    if (out.rdbuf()->sputn(bytes, std::streamsize(count)) != std::streamsize(count))
        out.setstate(std::ios::badbit);
}

inline void PutText(std::ostream& out, std::string_view text)
{
    PutBytes(out, text.data(), text.size());
}
