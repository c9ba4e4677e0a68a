#include "platform/TTextStream.h"

#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/TSaveFile.h"

#include <algorithm>
#include <cerrno>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Reads a descriptor in chunks and hands out its bytes without the CRs. With
// lone CRs as line ends, a CR not followed by a LF is handed out as a LF, the
// way a browser reads a page written on a machine that ends lines in CR alone.
class TDropCRBuffer : public std::streambuf
{
  public:
    TDropCRBuffer(int fd, TTextInStream::TLineEnds lineEnds)
        : fFd(fd), fOpened(fd >= 0), fLoneCR(lineEnds == TTextInStream::TLineEnds::LoneCRToo),
          fChunk(64 * 1024), fOut(fChunk.size() + 1)
    {
    }
    ~TDropCRBuffer() override
    {
        if (fFd >= 0)
            ::close(fFd);
    }
    bool IsOpen() const { return fOpened; }
    bool Failed() const { return fFailed; }

  protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        while (fFd >= 0) {
            const ssize_t n = ReadSome(fChunk.data(), fChunk.size());
            if (n == 0)
                break;
            char* out = fOut.data();
            const char* in = fChunk.data();
            const char* const end = in + n;
            while (in < end) {
                // A CR held (at the end of the last chunk too) learns only
                // now whether a LF follows it.
                if (fCRHeld && *in != '\n')
                    *out++ = '\n';
                fCRHeld = false;
                const auto* cr =
                    static_cast<const char*>(std::memchr(in, '\r', std::size_t(end - in)));
                const char* const stop = cr != nullptr ? cr : end;
                std::memcpy(out, in, std::size_t(stop - in));
                out += stop - in;
                if (cr == nullptr)
                    break;
                fCRHeld = fLoneCR;
                in = cr + 1;
            }
            if (out != fOut.data()) {
                setg(fOut.data(), fOut.data(), out);
                return traits_type::to_int_type(*gptr());
            }
        }
        if (fCRHeld) {
            fCRHeld = false;
            fOut[0] = '\n';
            setg(fOut.data(), fOut.data(), fOut.data() + 1);
            return traits_type::to_int_type(*gptr());
        }
        return traits_type::eof();
    }
    // A reader that takes many bytes at once (a whole page) has them read
    // from the file straight into its own room, the CRs dropped there, not
    // through the chunk and the get area. Lone CRs, which need a look at
    // the byte after them, take the ordinary way.
    std::streamsize xsgetn(char* s, std::streamsize n) override
    {
        std::streamsize done = std::min<std::streamsize>(n, egptr() - gptr());
        if (done > 0) {
            std::memcpy(s, gptr(), std::size_t(done));
            gbump(int(done));
        }
        while (!fLoneCR && fFd >= 0 && n - done >= std::streamsize(fChunk.size())) {
            const ssize_t got = ReadSome(s + done, std::size_t(n - done));
            if (got == 0)
                break;
            done += DropCRs(s + done, std::size_t(got));
        }
        return done < n ? done + std::streambuf::xsgetn(s + done, n - done) : done;
    }
    // The bytes left in the file: an estimate (CRs still count) that lets a
    // reader make room for the whole at once.
    std::streamsize showmanyc() override
    {
        struct stat status;
        if (fFd < 0 || ::fstat(fFd, &status) != 0 || !S_ISREG(status.st_mode))
            return 0;
        const off_t at = ::lseek(fFd, 0, SEEK_CUR);
        return at < 0 || status.st_size <= at ? 0 : std::streamsize(status.st_size - at);
    }

  private:
    // Reads what the file gives next, at most size bytes; at its end or on
    // an error the file is closed (the error kept) and the answer is 0.
    ssize_t ReadSome(char* to, std::size_t size)
    {
        for (;;) {
            const ssize_t got = ::read(fFd, to, size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                fFailed = got < 0;
                ::close(fFd);
                fFd = -1;
                return 0;
            }
            return got;
        }
    }
    // Takes the CRs out of the size bytes at bytes, closing up the rest;
    // answers how many are left.
    static std::streamsize DropCRs(char* bytes, std::size_t size)
    {
        char* const end = bytes + size;
        auto* cr = static_cast<char*>(std::memchr(bytes, '\r', size));
        if (cr == nullptr)
            return std::streamsize(size);
        char* out = cr;
        const char* in = cr + 1;
        while (in < end) {
            const auto* next =
                static_cast<const char*>(std::memchr(in, '\r', std::size_t(end - in)));
            const char* const stop = next != nullptr ? next : end;
            std::memmove(out, in, std::size_t(stop - in));
            out += stop - in;
            in = stop + 1;
        }
        return out - bytes;
    }

    int fFd;
    bool fOpened;
    bool fLoneCR;
    bool fCRHeld = false;
    std::vector<char> fChunk;
    std::vector<char> fOut; // a chunk and the LF of a CR held before it
    bool fFailed = false;
};

} // namespace

TTextInStream::TTextInStream(const std::string& path, TLineEnds lineEnds) : std::istream(nullptr)
{
    fBuffer =
        std::make_unique<TDropCRBuffer>(OpenRegularFile(path, TLinkRule::Follow, &fOpen), lineEnds);
    rdbuf(fBuffer.get());
    if (!IsOpen())
        setstate(std::ios::failbit);
}

TTextInStream::~TTextInStream() = default;

bool TTextInStream::IsOpen() const
{
    return static_cast<const TDropCRBuffer*>(fBuffer.get())->IsOpen();
}

bool TTextInStream::ReadFile(const std::string& path, std::string& text)
{
    text.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    TDropCRBuffer buffer(fd, TLineEnds::CRLF);
    std::vector<char> chunk(64 * 1024);
    while (true) {
        const std::streamsize n = buffer.sgetn(chunk.data(), std::streamsize(chunk.size()));
        if (n <= 0)
            break;
        text.append(chunk.data(), std::size_t(n));
    }
    return !buffer.Failed();
}

// Converts line feeds on the way and collects the file's bytes in a temporary
// file beside the target.
class TTextOutStream::TBuffer : public std::streambuf
{
  public:
    explicit TBuffer(const std::string& path) : fFile(path, TSaveFile::TLinks::Follow)
    {
        if (fFile.IsOpen())
            setp(fArea, fArea + sizeof fArea);
    }
    ~TBuffer() override { Abandon(); }

    bool IsOpen() const { return fFile.IsOpen(); }

    bool Commit()
    {
        if (!fFile.IsOpen())
            return false;
        Convert();
        setp(nullptr, nullptr);
        const bool drained = !fFailed && Drain();
        // A file whose writing failed is abandoned, never put in place: the
        // old target stays as it was.
        if (!drained) {
            fFile.Abandon();
            return false;
        }
        return fFile.Commit();
    }

    void Abandon()
    {
        // What is put after the end is refused, not gathered.
        setp(nullptr, nullptr);
        fFile.Abandon();
    }

    TTextOutStream::TMark Mark()
    {
        if (fFile.IsOpen())
            Convert();
        return {fCount, fDrained + std::streamoff(fUsed), fLastWasCR};
    }

    bool Rewind(const TTextOutStream::TMark& mark)
    {
        if (!fFile.IsOpen() || fFailed || mark.given > Given())
            return false;
        setp(fArea, fArea + sizeof fArea);
        if (mark.fileBytes >= fDrained) {
            fUsed = std::size_t(mark.fileBytes - fDrained);
        } else {
            fUsed = 0;
            if (!fFile.Truncate(std::size_t(mark.fileBytes))) {
                fFailed = true;
                return false;
            }
            fDrained = mark.fileBytes;
        }
        fCount = mark.given;
        fLastWasCR = mark.lastWasCR;
        return true;
    }

  protected:
    // Characters gather in the put area and are turned into file bytes a
    // block at a time, so that a writer putting one character at a time
    // costs a store, not a call.
    int_type overflow(int_type ch) override
    {
        if (!fFile.IsOpen())
            return traits_type::eof();
        Convert();
        if (!traits_type::eq_int_type(ch, traits_type::eof()))
            sputc(traits_type::to_char_type(ch));
        return fFailed ? traits_type::eof() : traits_type::not_eof(ch);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (!fFile.IsOpen())
            return 0;
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, std::size_t(n));
            pbump(int(n));
        } else {
            Convert();
            Append(s, std::size_t(n));
        }
        return fFailed ? 0 : n;
    }

    int sync() override
    {
        if (!fFile.IsOpen())
            return -1;
        Convert();
        return Drain() ? 0 : -1;
    }

    // Positioning only stays where the stream is (the start of a fresh
    // stream among them) and tells the position: the file is written
    // front to back, never rewound.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override
    {
        if (dir == std::ios_base::cur && off == 0 && (which & std::ios_base::out))
            return pos_type(Given());
        if (dir == std::ios_base::beg)
            return seekpos(pos_type(off), which);
        return pos_type(off_type(-1));
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        if ((which & std::ios_base::out) && pos == pos_type(Given()))
            return pos;
        return pos_type(off_type(-1));
    }

  private:
    // Characters given so far, before line ends are expanded.
    std::streamoff Given() const { return fCount + (pptr() - pbase()); }

    // Moves the put area's characters into the pending file bytes.
    void Convert()
    {
        Append(pbase(), std::size_t(pptr() - pbase()));
        setp(fArea, fArea + sizeof fArea);
    }

    // Adds text to the pending file bytes, a CR before every LF that has
    // none, and writes them out once they fill a block. The bytes go into
    // the block a line at a time: each piece taken is at most half the room
    // left, which holds it even if every byte were a LF.
    void Append(const char* text, std::size_t n)
    {
        fCount += std::streamoff(n);
        const char* const start = text;
        const char* end = text + n;
        while (text < end) {
            const std::size_t room = (sizeof fPending - fUsed) / 2;
            const char* pieceEnd = text + std::min(std::size_t(end - text), room);
            char* to = fPending + fUsed;
#if defined(__SSE2__)
            // Sixteen bytes at a time while the piece holds as many: a block
            // goes to the file bytes whole, and one with a LF is taken up to
            // its first LF. Stores reach past a LF's place only into room
            // the piece may fill.
            const __m128i lineFeeds = _mm_set1_epi8('\n');
            // The block is stored already: the bytes up to the first LF
            // stay, and the LF goes after them with its CR.
            auto TakeFirstLineFeed = [&](unsigned found) {
                const int at = __builtin_ctz(found);
                const bool afterCR = at > 0         ? text[at - 1] == '\r'
                                     : text > start ? text[-1] == '\r'
                                                    : fLastWasCR;
                to += at;
                if (!afterCR)
                    *to++ = '\r';
                *to++ = '\n';
                text += at + 1;
            };
            // Two blocks at a time while the piece holds as many: most of a
            // page's lines are longer.
            while (pieceEnd - text >= 32) {
                const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
                const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), first);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), second);
                const unsigned found =
                    unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(first, lineFeeds))) |
                    unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(second, lineFeeds))) << 16;
                if (found == 0) {
                    text += 32;
                    to += 32;
                    continue;
                }
                TakeFirstLineFeed(found);
            }
            while (pieceEnd - text >= 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
                const unsigned found =
                    unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeeds)));
                if (found == 0) {
                    text += 16;
                    to += 16;
                    continue;
                }
                TakeFirstLineFeed(found);
            }
            if (text > start)
                fLastWasCR = text[-1] == '\r';
#endif
            while (text < pieceEnd) {
                const char* lf =
                    static_cast<const char*>(std::memchr(text, '\n', std::size_t(pieceEnd - text)));
                const char* stop = lf ? lf : pieceEnd;
                if (stop > text) {
                    std::memcpy(to, text, std::size_t(stop - text));
                    to += stop - text;
                    fLastWasCR = stop[-1] == '\r';
                }
                if (lf) {
                    if (!fLastWasCR)
                        *to++ = '\r';
                    *to++ = '\n';
                    fLastWasCR = false;
                    ++stop;
                }
                text = stop;
            }
            fUsed = std::size_t(to - fPending);
            if (fUsed >= kBlock)
                Drain();
        }
    }

    bool Drain()
    {
        if (!fFailed && fUsed != 0 && !fFile.Write(fPending, fUsed))
            fFailed = true;
        fDrained += std::streamoff(fUsed);
        fUsed = 0;
        return !fFailed;
    }

    TSaveFile fFile;
    static constexpr std::size_t kBlock = 64 * 1024;
    // The file bytes not written yet: a block and room for what the last
    // piece added beyond it.
    char fPending[2 * kBlock];
    std::size_t fUsed = 0;
    bool fLastWasCR = false;
    bool fFailed = false;
    std::streamoff fCount = 0;   // characters converted, before line ends are expanded
    std::streamoff fDrained = 0; // file bytes handed to the file
    char fArea[16 * 1024];
};

thread_local TDirectOutBuffer* TDirectOutBuffer::sOpen = nullptr;

TTextOutStream::TTextOutStream(const std::string& path)
    : std::ostream(nullptr), fBuffer(std::make_unique<TBuffer>(path))
{
    rdbuf(fBuffer.get());
    if (!fBuffer->IsOpen())
        setstate(std::ios::badbit);
}

TTextOutStream::~TTextOutStream()
{
    // Without Commit the target stays untouched.
    fBuffer->Abandon();
}

bool TTextOutStream::IsOpen() const
{
    return fBuffer->IsOpen();
}

// If the stream has already failed, the buffer's Commit is not called; the temporary file then
// remains until Abandon or the destructor removes it. A second call also fails and sets badbit.
bool TTextOutStream::Commit()
{
    // A failed stream has dropped what was written after the failure.
    const bool ok = !fail() && fBuffer->Commit();
    if (!ok)
        setstate(std::ios::badbit);
    return ok;
}

void TTextOutStream::Abandon()
{
    fBuffer->Abandon();
}

TTextOutStream::TMark TTextOutStream::Mark()
{
    return fBuffer->Mark();
}

bool TTextOutStream::Rewind(const TMark& mark)
{
    if (fail() || !fBuffer->Rewind(mark)) {
        setstate(std::ios::badbit);
        return false;
    }
    return true;
}

// A failed open needs no check of its own: badbit turns the write into a no-op and makes Commit
// return false.
bool TTextOutStream::WriteFile(const std::string& path, const std::string& text)
{
    TTextOutStream out(path);
    out.write(text.data(), std::streamsize(text.size()));
    return out.Commit();
}

// Applies the same rule as TBuffer::Put, and the two must stay in step. The reserve allows for one
// added CR in every 16 characters; with more, the string simply grows.
std::string TTextOutStream::ToFileBytes(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    bool lastWasCR = false;
    for (char c : text) {
        if (c == '\n' && !lastWasCR)
            out += '\r';
        out += c;
        lastWasCR = c == '\r';
    }
    return out;
}
