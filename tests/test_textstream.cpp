#include "platform/TTextStream.h"

#include "platform/Paths.h"
#include "platform/TNewFile.h"
#include "platform/TSaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

class TextStream : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char folder[] = "/tmp/quillfen-textstream-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;
    }
    void TearDown() override
    {
        chmod(fFolder.c_str(), 0700);
        std::string command = "rm -rf '" + fFolder + "'";
        (void)!std::system(command.c_str());
    }
    std::string Path(const char* name) const { return fFolder + "/" + name; }
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void PutBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    int FileCount() const
    {
        std::string command = "test $(ls -A '" + fFolder + "' | wc -l) -eq ";
        for (int n = 0; n < 10; ++n)
            if (std::system((command + std::to_string(n)).c_str()) == 0)
                return n;
        return -1;
    }
    // The descriptors the process holds open.
    static int OpenDescriptors()
    {
        int count = 0;
        if (DIR* folder = ::opendir("/proc/self/fd")) {
            while (::readdir(folder) != nullptr)
                ++count;
            ::closedir(folder);
        }
        return count;
    }
    std::string fFolder;
};

} // namespace

TEST_F(TextStream, WritingPutsCRBeforeEveryLineFeedOnce)
{
    struct Row {
        const char* text;
        const char* bytes;
    };
    const Row rows[] = {
        {"a\nb\n", "a\r\nb\r\n"}, {"a\r\nb", "a\r\nb"}, // a CR already there is not doubled
        {"\n\n", "\r\n\r\n"},     {"a\rb", "a\rb"},     // a lone CR stays
        {"a\r\r\n", "a\r\r\n"},   {"", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TTextOutStream::ToFileBytes(row.text), row.bytes) << row.text;
        const std::string path = Path("out.txt");
        ASSERT_TRUE(TTextOutStream::WriteFile(path, row.text));
        EXPECT_EQ(Bytes(path), row.bytes) << row.text;
    }
}

TEST_F(TextStream, CRBeforeLineFeedIsSeenAcrossSeparateWrites)
{
    const std::string path = Path("split.txt");
    TTextOutStream out(path);
    ASSERT_TRUE(out.IsOpen());
    out << "a\r";
    // The flush sends the CR out before the line feed arrives. The stream must remember the last
    // character across writes, or the file would hold two CRs here.
    out.flush();
    out << "\nb" << '\n';
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(Bytes(path), "a\r\nb\r\n");
}

TEST_F(TextStream, LargeTextsWrittenByCharacterAndByPieceGiveTheSameBytes)
{
    // Line ends of every kind at every distance, over many blocks of the
    // stream's buffer, so that a CR and its LF fall on both sides of a
    // block's end somewhere.
    std::string text;
    for (int i = 0; text.size() < 200000; ++i) {
        text.append(std::size_t(i % 37), 'x');
        text += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    const std::string bytes = TTextOutStream::ToFileBytes(text);
    for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(16), std::size_t(17),
                              std::size_t(5000), text.size()}) {
        const std::string path = Path("large.txt");
        TTextOutStream out(path);
        ASSERT_TRUE(out.IsOpen());
        for (std::size_t at = 0; at < text.size(); at += piece) {
            if (piece == 1)
                out.put(text[at]);
            else
                out.write(text.data() + at, std::streamsize(std::min(piece, text.size() - at)));
            if (at % 65536 == 0) {
                EXPECT_EQ(out.tellp(),
                          std::streampos(std::streamoff(at + std::min(piece, text.size() - at))))
                    << piece;
            }
        }
        ASSERT_TRUE(out.Commit()) << piece;
        EXPECT_EQ(Bytes(path), bytes) << piece;
    }
}

TEST_F(TextStream, RewindDropsWhatFollowsTheMark)
{
    // What stands before the mark, what is written after it and dropped,
    // and what is written after the rewind; long pieces reach the file
    // before the rewind, which must then cut it back.
    struct Row {
        std::string before, dropped, after;
    };
    const std::string longText(300000, 'y');
    const Row rows[] = {
        {"ab\n", "cd\n", "ef\n"},
        {"", "cd\n", "ef"},
        {"a\r", "\n", "\nb"}, // the CR before the mark still counts
        {"a", "\r", "\n"},    // the dropped CR does not
        {longText, longText + "\n", "z\n"},
        {"a\n", longText, "b"},
        {longText + "\r", "x", "\n" + longText},
    };
    for (const Row& row : rows) {
        const std::string path = Path("rewind.txt");
        TTextOutStream out(path);
        ASSERT_TRUE(out.IsOpen());
        out << row.before;
        const TTextOutStream::TMark mark = out.Mark();
        out << row.dropped;
        out.flush();
        ASSERT_TRUE(out.Rewind(mark));
        EXPECT_EQ(out.tellp(), std::streampos(std::streamoff(row.before.size())));
        out << row.after;
        ASSERT_TRUE(out.Commit());
        EXPECT_EQ(Bytes(path), TTextOutStream::ToFileBytes(row.before + row.after))
            << row.before.size() << " " << row.dropped.size();
    }
}

TEST_F(TextStream, ReadingDropsEveryCR)
{
    const std::string path = Path("in.txt");
    PutBytes(path, "a\r\nb\rc\r\r\n\r");
    std::string text;
    ASSERT_TRUE(TTextInStream::ReadFile(path, text));
    EXPECT_EQ(text, "a\nbc\n");

    TTextInStream in(path);
    ASSERT_TRUE(in.IsOpen());
    std::string line, lines;
    // The lone CR after the last line feed vanishes, so it does not produce a third, empty line.
    while (std::getline(in, line))
        lines += "[" + line + "]";
    EXPECT_EQ(lines, "[a][bc]");
    EXPECT_TRUE(in.IsOpen());
}

TEST_F(TextStream, APageReadsALoneCRAsALineEnd)
{
    const std::string chunkEnd(64 * 1024 - 1, 'x'); // the next byte ends the first chunk
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"a\rb\r\nc\nd", "a\nb\nc\nd"},         // each kind of line end is one LF
        {"a\r\r\nb", "a\n\nb"},                 // a lone CR and then a CR LF
        {"a\r\r\rb\r", "a\n\n\nb\n"},           // CRs in a row, and one at the end
        {"\r", "\n"},                           // nothing but a CR
        {chunkEnd + "\r\nb", chunkEnd + "\nb"}, // a CR LF across two chunks
        {chunkEnd + "\rb", chunkEnd + "\nb"},   // a lone CR at a chunk's end
        {chunkEnd + "\r", chunkEnd + "\n"},     // and at the file's end
    };
    for (const auto& c : cases) {
        const std::string path = Path("page.htm");
        PutBytes(path, c.bytes);
        TTextInStream in(path, TTextInStream::TLineEnds::LoneCRToo);
        ASSERT_TRUE(in.IsOpen());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        EXPECT_EQ(text, c.text) << c.bytes.substr(c.bytes.size() > 8 ? c.bytes.size() - 8 : 0);
    }
}

TEST_F(TextStream, ReadingALargeFileAcrossChunks)
{
    std::string bytes, expected;
    // Makes 240000 bytes that must shrink to 200000. Lines of 6 bytes do not fit evenly into
    // buffers sized by powers of two, so chunk ends can fall between a CR and its line feed.
    for (int i = 0; i < 40000; ++i) {
        bytes += "line\r\n";
        expected += "line\n";
    }
    const std::string path = Path("large.txt");
    PutBytes(path, bytes);
    std::string text;
    ASSERT_TRUE(TTextInStream::ReadFile(path, text));
    EXPECT_EQ(text, expected);
}

TEST_F(TextStream, ReadingAtOnceGivesWhatReadingByCharacterGives)
{
    // Files of a few bytes and of several chunks, with CRs first, last, in
    // a row and across a chunk's edge, read character by character, in one
    // request larger than the file, and in one after the first characters
    // were taken: the same text each way, in each kind of line ends.
    const std::string chunk(64 * 1024 - 1, 'x');
    std::string many;
    for (int i = 0; i < 30000; ++i)
        many += i % 7 == 0 ? "ab\r\r\ncd\r" : "line\r\n";
    const std::string files[] = {
        "", "\r", "\r\r\r", "a\r\nb", "\ra\rb\r", chunk + "\r\n" + chunk + "\r", many,
    };
    for (const auto lineEnds :
         {TTextInStream::TLineEnds::CRLF, TTextInStream::TLineEnds::LoneCRToo}) {
        for (const std::string& bytes : files) {
            const std::string path = Path("page.htm");
            PutBytes(path, bytes);
            TTextInStream byCharacter(path, lineEnds);
            const std::string expected{std::istreambuf_iterator<char>(byCharacter),
                                       std::istreambuf_iterator<char>()};
            for (const std::size_t first : {std::size_t(0), std::size_t(3)}) {
                TTextInStream in(path, lineEnds);
                std::string text;
                for (std::size_t i = 0; i < first && in.peek() != EOF; ++i)
                    text += char(in.get());
                std::string rest(bytes.size() + 100, '\0');
                const std::streamsize got =
                    in.rdbuf()->sgetn(&rest[0], std::streamsize(rest.size()));
                text.append(rest, 0, std::size_t(got));
                EXPECT_EQ(text, expected) << bytes.size() << " bytes, " << first << " first";
            }
        }
    }
}

TEST_F(TextStream, MissingFileCannotBeRead)
{
    // Starts non-empty to show that a failed read clears the string.
    std::string text = "x";
    EXPECT_FALSE(TTextInStream::ReadFile(Path("none.txt"), text));
    EXPECT_EQ(text, "");
    TTextInStream in(Path("none.txt"));
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

TEST_F(TextStream, SavesOverLargeFilesGiveTheNewBytesWhole)
{
    // The old file's size (0: none), the new one's, and where the save cuts
    // back and writes again (0: nowhere); the writes go in blocks of 64 KB,
    // as a page's do, and the disk is asked to take them as they go.
    struct Row {
        std::size_t old, size, cut;
    };
    const std::size_t kKB = 1024;
    const Row rows[] = {
        {0, 3000 * kKB, 0},
        {100, 10, 0},
        {0, 256 * kKB, 0},
        {300 * kKB, 256 * kKB + 1, 0},
        {5000 * kKB, 300 * kKB, 0},
        {5000 * kKB, 5000 * kKB, 0},
        {2000 * kKB, 1000 * kKB, 700 * kKB},
        {0, 600 * kKB, 300 * kKB},
        {0, 300 * kKB, 1},
    };
    const int descriptors = OpenDescriptors();
    int round = 0;
    for (const Row& row : rows) {
        const std::string path = Path("page.htm");
        std::string old(row.old, 'o');
        ::unlink(path.c_str());
        if (row.old > 0)
            PutBytes(path, old);
        // A reader of the old file keeps reading it after the save.
        std::ifstream reader(path, std::ios::binary);
        std::string bytes(row.size, ' ');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char('a' + (i * 7 + std::size_t(round)) % 26);
        TSaveFile save(path);
        ASSERT_TRUE(save.IsOpen());
        auto writeUpTo = [&](std::size_t from, std::size_t to, char fill) {
            for (std::size_t at = from; at < to; at += 64 * kKB) {
                const std::size_t count = std::min(to - at, 64 * kKB);
                const std::string piece =
                    fill != 0 ? std::string(count, fill) : bytes.substr(at, count);
                ASSERT_TRUE(save.Write(piece.data(), piece.size()));
            }
        };
        if (row.cut > 0) {
            writeUpTo(0, row.cut, 0);
            writeUpTo(row.cut, row.cut + 900 * kKB, 'x');
            ASSERT_TRUE(save.Truncate(row.cut));
            writeUpTo(row.cut, row.size, 0);
        } else {
            writeUpTo(0, row.size, 0);
        }
        ASSERT_TRUE(save.Commit());
        EXPECT_TRUE(Bytes(path) == bytes) << row.old << " " << row.size;
        EXPECT_EQ(FileCount(), 1);
        if (row.old > 0) {
            std::ostringstream seen;
            seen << reader.rdbuf();
            EXPECT_TRUE(seen.str() == old) << row.old;
        }
        ++round;
    }
    // Every old file is let go, if not at once then soon after.
    for (int wait = 0; wait < 200 && OpenDescriptors() > descriptors; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(TextStream, TargetChangesOnlyAtCommit)
{
    const std::string path = Path("page.htm");
    PutBytes(path, "old");
    {
        TTextOutStream out(path);
        out << "new\n";
        // Even flushed output must not reach the target before Commit.
        out.flush();
        EXPECT_EQ(Bytes(path), "old");
        // Destroyed without Commit: nothing changes, no temporary file stays.
    }
    EXPECT_EQ(Bytes(path), "old");
    EXPECT_EQ(FileCount(), 1);

    TTextOutStream out(path);
    out << "new\n";
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(Bytes(path), "new\r\n");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(TextStream, FailedRenameIsReportedAndLeavesNoTemporaryFile)
{
    // A folder in the target's place cannot be replaced by a file, whoever runs this.
    const std::string path = Path("page.htm");
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_FALSE(TTextOutStream::WriteFile(path, "new\n"));
    // The one entry is the folder standing in the target's place.
    EXPECT_EQ(FileCount(), 1);
    EXPECT_FALSE(TTextOutStream::WriteFile(Path("no-folder/x.txt"), "x"));
}

TEST_F(TextStream, FailedWriteIsReportedAndLeavesTheOldFile)
{
    const std::string path = Path("page.htm");
    PutBytes(path, "old");
    // Writes beyond 16 bytes fail with EFBIG instead of raising a signal.
    struct sigaction ignore = {}, previous;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = TTextOutStream::WriteFile(path, std::string(1000, 'x'));
    // The limit is lifted before the signal action is put back and before any check runs, so
    // neither the default action nor a message written by the test framework can meet the 16-byte
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(Bytes(path), "old");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(TextStream, UnwritableFolderIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const std::string path = Path("page.htm");
    PutBytes(path, "old");
    chmod(fFolder.c_str(), 0500); // no temporary file can be made beside the target
    TTextOutStream out(path);
    EXPECT_FALSE(out.IsOpen());
    // Writing to a stream that did not open must do no harm, and Commit must still report the
    // failure.
    out << "new\n";
    EXPECT_FALSE(out.Commit());
    chmod(fFolder.c_str(), 0700);
    EXPECT_EQ(Bytes(path), "old");
}

TEST_F(TextStream, LinksAreFollowedOrReplacedAsAsked)
{
    // A chain of two links, the second one relative to its own folder.
    ASSERT_EQ(mkdir(Path("real").c_str(), 0700), 0);
    PutBytes(Path("real/page.htm"), "old");
    ASSERT_EQ(symlink("page.htm", Path("real/inner.htm").c_str()), 0);
    ASSERT_EQ(symlink("real/inner.htm", Path("outer.htm").c_str()), 0);
    chmod(Path("real/page.htm").c_str(), 0640);

    TTextOutStream out(Path("outer.htm"));
    out << "new\n";
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(Bytes(Path("real/page.htm")), "new\r\n");
    struct stat st;
    ASSERT_EQ(lstat(Path("outer.htm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
    ASSERT_EQ(lstat(Path("real/inner.htm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(Path("real/page.htm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its permissions";

    // Replace puts the copy in the link's place; the file it named is untouched.
    ASSERT_TRUE(
        TSaveFile::CopyFile(Path("real/page.htm"), Path("outer.htm"), TSaveFile::TLinks::Replace));
    ASSERT_EQ(lstat(Path("outer.htm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Bytes(Path("outer.htm")), "new\r\n");
    EXPECT_EQ(FileCount(), 2);

    // A loop of links is no file to save.
    ASSERT_EQ(symlink("b.htm", Path("a.htm").c_str()), 0);
    ASSERT_EQ(symlink("a.htm", Path("b.htm").c_str()), 0);
    EXPECT_FALSE(TTextOutStream(Path("a.htm")).IsOpen());
}

TEST_F(TextStream, PipesAndDevicesAreNeitherReadNorReplaced)
{
    const std::string fifo = Path("pipe.htm");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", Path("zero.htm").c_str()), 0);
    for (const std::string& path : {fifo, Path("zero.htm"), fFolder}) {
        TTextInStream in(path);
        EXPECT_FALSE(in.IsOpen()) << path;
        EXPECT_TRUE(in.IsNotRegularFile()) << path;
        std::string text;
        EXPECT_FALSE(TTextInStream::ReadFile(path, text)) << path;
    }
    EXPECT_FALSE(TTextInStream(Path("none.htm")).IsNotRegularFile());
    EXPECT_FALSE(TTextOutStream(fifo).IsOpen()) << "a page never takes a pipe's place";
    EXPECT_FALSE(TTextOutStream(Path("zero.htm")).IsOpen());
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(FileCount(), 2);
}

TEST_F(TextStream, TemporaryNamesOfASave)
{
    const struct {
        const char* name;
        bool temporary;
    } rows[] = {
        {".page.htm.Ab12Cd", true}, // the hidden name and six letters or digits
        {".page.htm.XXXXXX", true},   {".page.htm.Ab12C", false}, // five
        {".page.htm.Ab12Cde", false},                             // seven
        {".page.htm.Ab-2Cd", false},                              // not a letter or digit
        {"page.htm.Ab12Cd", false},                               // not hidden
        {".page.html.Ab12Cd", false},                             // another page
        {".Page.htm.Ab12Cd", false},                              // names keep their case
    };
    for (const auto& row : rows)
        EXPECT_EQ(TSaveFile::IsTemporaryNameOf(row.name, "page.htm"), row.temporary) << row.name;
}

TEST_F(TextStream, AWriteKilledBeforeItsEndLeavesTheOldFileAndNoTemporaryOne)
{
    const std::string page = Path("page.htm");
    const std::string picture = Path("picture.gif");
    PutBytes(page, "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Half written, then held until the parent kills it.
        TSaveFile save(page);
        TNewFile beside(picture);
        const std::string half(1 << 20, 'x');
        const bool written =
            save.Write(half.data(), half.size()) && beside.Write(half.data(), half.size());
        (void)!write(ready[1], written ? "1" : "0", 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, '1');
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(Bytes(page), "old");
    EXPECT_FALSE(IsRegularFile(picture));
    // Where a temporary file had to have a name, the next save of the page
    // takes it away.
    ASSERT_TRUE(TTextOutStream::WriteFile(page, "new"));
    EXPECT_EQ(Bytes(page), "new");
    if (FileCount() != 1) {
        EXPECT_EQ(std::system(("ls -A '" + fFolder +
                               "' | grep -v '^page.htm$' | grep -q "
                               "'^picture.gif.......$'")
                                  .c_str()),
                  0)
            << "only the no-replace writer's name may stay";
    }
}
