/*
 * These tests pin down how TProfileFile and TProfile read, change and write ini files. Each test
 * puts exact bytes into a file in a folder of its own, works on it through the classes, then
 * compares either the values read back or the raw bytes on disk. TProfileFile works on a copy in
 * memory that reaches the disk at Flush. TProfile covers one section, either of a path, where each
 * write goes straight to disk, or of a TProfileFile, where it waits for that object's Flush.
 */
#include "platform/TProfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The folder is new for each test and the ini file does not exist until PutBytes or a write makes
// it, so a test that skips PutBytes starts from a missing file.
class Profile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char folder[] = "/tmp/quillfen-profile-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        fFolder = folder;
        fPath = fFolder + "/test.ini";
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + fFolder + "'";
        (void)!std::system(command.c_str());
    }
    std::string Bytes() const
    {
        // Binary mode keeps CR and LF apart, which the line-end checks depend on. A missing file
        // gives an empty string, just as an empty one does.
        std::ifstream in(fPath, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void PutBytes(const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the caller goes on. Earlier content is replaced.
        std::ofstream(fPath, std::ios::binary) << bytes;
    }
    std::string fFolder;
    std::string fPath;
};

// Lines end in LF or CR LF at random; names and values carry blanks and odd case.
const char kHandWritten[] = "; kept as it is\r\n"
                            "[ General ]\r\n"
                            "  Site Name  =  \"My Site\"  \n"
                            "published=1\r\n"
                            "Quoted='x'\n"
                            "Mismatched=\"x'\n"
                            "Empty=\n"
                            "Neg = -16px\n"
                            "Plus=+7\n"
                            "Bad=abc\n"
                            "Big=99999999999\n"
                            "Small=-99999999999\n"
                            "NoEquals\n"
                            "\n"
                            "[general]\n"
                            "Site Name=second\n"
                            "[Other]\r\n"
                            "Key = other\r\n";

} // namespace

TEST_F(Profile, ReadsByTheProfileRules)
{
    PutBytes(kHandWritten);
    TProfileFile file(fPath);
    struct StringRow {
        const char* section;
        const char* key;
        const char* expected;
    };
    // The sample has the section twice, as "[ General ]" and "[general]", each with a Site Name.
    // The expected "My Site" shows that the first one wins over "second".
    const StringRow strings[] = {
        {"general", "site name", "My Site"}, // case, blanks and quotes
        {"  GENERAL ", " SITE NAME ", "My Site"},
        {"General", "Quoted", "x"},
        {"General", "Mismatched", "\"x'"}, // quotes that do not pair stay
        {"General", "Empty", ""},          // present but empty: not the default
        {"General", "Key", "dflt"},        // only the section's own keys count
        {"Other", "key", "other"},
        {"Missing", "Key", "dflt"},
    };
    for (const StringRow& row : strings)
        EXPECT_EQ(file.GetString(row.section, row.key, "dflt"), row.expected)
            << row.section << " / " << row.key;

    struct IntRow {
        const char* key;
        int expected;
    };
    // The default of 42 tells a missing or empty value from one that is there but is no number:
    // "abc" gives 0, not 42. "-16px" stops at the p and gives -16, and 99999999999 is held at
    // INT_MAX.
    const IntRow ints[] = {
        {"published", 1},   {"Neg", -16},  // sign and leading digits
        {"Plus", 7},        {"Bad", 0},    // not a number
        {"Big", INT_MAX},                  // saturates
        {"Small", INT_MIN}, {"Empty", 42}, // empty: the default
        {"Absent", 42},     {"Site Name", 0},
    };
    for (const IntRow& row : ints)
        EXPECT_EQ(file.GetInt("General", row.key, 42), row.expected) << row.key;

    // A buffer of 4 holds three characters and the terminating zero.
    EXPECT_EQ(file.GetString("General", "Site Name", "", 4), "My ");
    // The size limit cuts the default as well as a stored value.
    EXPECT_EQ(file.GetString("General", "Absent", "default", 4), "def");
}

TEST_F(Profile, WritingKeepsTheRestOfTheFile)
{
    PutBytes("; note\n"
             "[A]\n"
             " One = 1 \n"
             "two=2\n"
             "\n"
             "[B]\r\n"
             "x=y\r\n");
    TProfileFile file(fPath);
    EXPECT_TRUE(file.WriteInt("a", "ONE", 10));       // in place, the caller's spelling
    EXPECT_TRUE(file.WriteString("A", "three", "3")); // after the section's last key
    EXPECT_TRUE(file.WriteString("C", "new", "value with  blanks"));
    EXPECT_TRUE(file.WriteInt("C", "n", -5));
    ASSERT_TRUE(file.Flush());
    // Flush ends every line in CR LF, even the untouched "; note" that came with LF alone. The new
    // key "three" goes before the blank line that closes section A, and section C is added at the
    // end.
    EXPECT_EQ(Bytes(), "; note\r\n"
                       "[A]\r\n"
                       "ONE=10\r\n"
                       "two=2\r\n"
                       "three=3\r\n"
                       "\r\n"
                       "[B]\r\n"
                       "x=y\r\n"
                       "[C]\r\n"
                       "new=value with  blanks\r\n"
                       "n=-5\r\n");

    file.DeleteKey("a", "TWO");
    file.DeleteKey("a", "absent");
    ASSERT_TRUE(file.Flush());
    // A second object reads the file afresh, so these checks see what was flushed and not what the
    // first object still holds.
    TProfileFile again(fPath);
    EXPECT_FALSE(again.HasKey("A", "two"));
    EXPECT_EQ(again.GetInt("A", "one", 0), 10);
    EXPECT_EQ(again.GetString("C", "new", ""), "value with  blanks");
}

TEST_F(Profile, EveryValueWrittenReadsBackAsItWas)
{
    // Reading trims outer blanks and takes off one matching pair of quotes, so values that would
    // lose something that way are written inside an extra pair. Only the outer pair goes on
    // reading, which brings "double" back with its own quotes.
    const struct {
        const char* value;
        const char* line; // as the file holds it
    } rows[] = {
        {"plain value", "k=plain value"},
        {"Font Name Cut Where A Blank Is ", "k=\"Font Name Cut Where A Blank Is \""},
        {" leading", "k=\" leading\""},
        {"\ttab", "k=\"\ttab\""},
        {"'single'", "k=\"'single'\""}, // its own quotes would be taken off
        {"\"double\"", "k=\"\"double\"\""},
        {"'half", "k='half"}, // quotes that do not pair stay as they are
        {"", "k="},
    };
    for (const auto& row : rows) {
        {
            TProfileFile file(fPath);
            ASSERT_TRUE(file.WriteString("S", "k", row.value));
            ASSERT_TRUE(file.Flush());
        }
        EXPECT_EQ(Bytes(), std::string("[S]\r\n") + row.line + "\r\n") << row.value;
        EXPECT_EQ(TProfileFile(fPath).GetString("S", "k", "default"), row.value) << row.value;
        // A size of 32 leaves 31 characters. The font name row is exactly 31 long with its final
        // blank, but 33 in the file with its quotes, so cutting before unquoting would lose that
        // blank.
        EXPECT_EQ(TProfileFile(fPath).GetString("S", "k", "", 32),
                  std::string(row.value).substr(0, 31))
            << "the buffer cuts after the quotes are gone";
        // Removing the file makes the next row create its section anew.
        std::remove(fPath.c_str());
    }
}

TEST_F(Profile, RefusesWhatWouldNotReadBack)
{
    TProfileFile file(fPath);
    // Written as it is, this value would become three lines, among them a second section header
    // and another k.
    EXPECT_FALSE(file.WriteString("S", "k", "line\n[S]\nk=injected"));
    EXPECT_FALSE(file.WriteString("S", "k", "a\rb"));
    EXPECT_FALSE(file.WriteString("S", "a=b", "v"));
    EXPECT_FALSE(file.WriteString("S", " ", "v"));
    EXPECT_FALSE(file.WriteString("S]", "k", "v"));
    // A refused write must leave no trace, or a later Flush would rewrite the file for nothing.
    EXPECT_FALSE(file.IsModified());
}

TEST_F(Profile, FlushWritesOnlyWhatChanged)
{
    TProfileFile missing(fPath);
    ASSERT_TRUE(missing.Flush()); // a file that did not exist is created, empty
    EXPECT_EQ(Bytes(), "");

    PutBytes("[S]\nk=v\n");
    struct stat before, after;
    ASSERT_EQ(stat(fPath.c_str(), &before), 0);
    TProfileFile file(fPath);
    EXPECT_TRUE(file.WriteString("S", "k", "v")); // the same line: no change
    EXPECT_FALSE(file.IsModified());
    ASSERT_TRUE(file.Flush());
    ASSERT_EQ(stat(fPath.c_str(), &after), 0);
    // An unchanged inode shows that the file was not replaced. The bare LF ends checked next rule
    // out a rewrite in place, which would have made them CR LF.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(Bytes(), "[S]\nk=v\n");
}

TEST_F(Profile, SectionProfiles)
{
    // Of a path: every write reaches the disk at once and every read sees the disk.
    TProfile general("General", fPath);
    EXPECT_TRUE(general.WriteInt("Published", 1));
    EXPECT_EQ(Bytes(), "[General]\r\nPublished=1\r\n");
    // The file changes behind the profile's back, so reading 0 instead of the 1 it wrote proves
    // that nothing is cached.
    PutBytes("[General]\nPublished=0\nSite Name=site\n");
    EXPECT_EQ(general.GetInt("published"), 0);
    EXPECT_EQ(general.GetString("site name"), "site");
    EXPECT_TRUE(general.DeleteKey("Site Name"));
    EXPECT_EQ(Bytes(), "[General]\r\nPublished=0\r\n");

    // Of a file held in memory: the disk changes at Flush only.
    TProfileFile file(fPath);
    TProfile security("Security Data", file);
    EXPECT_TRUE(security.WriteString("Question", "Who?"));
    EXPECT_EQ(security.GetString("question"), "Who?");
    EXPECT_EQ(Bytes(), "[General]\r\nPublished=0\r\n");
    ASSERT_TRUE(file.Flush());
    EXPECT_EQ(Bytes(), "[General]\r\nPublished=0\r\n[Security Data]\r\nQuestion=Who?\r\n");
}

TEST_F(Profile, ByteOrderMarkIsNoPartOfTheFirstSection)
{
    // If the mark stayed in front of the bracket, the first line would not count as a section
    // header and GetInt would return its default, 0.
    PutBytes("\xEF\xBB\xBF[Font Data]\r\nfont size=-12\r\n");
    EXPECT_EQ(TProfileFile(fPath).GetInt("Font Data", "font size", 0), -12);
}
