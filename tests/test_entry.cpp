// The entry function's rules: one instance per user, the exception box, and the
// process-wide moved-element record.
#include "platform/MessageBox.h"
#include "platform/TInstanceLock.h"
#include "shell/EntryFunction.h"
#include "shell/kvadApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Keeps the text, caption and type of the last box alone; count tells one box from several.
struct RecordedBox {
    std::string text, caption;
    unsigned type = 0;
    int count = 0;
};

// Installs its recording handler for as long as it lives and puts the former one back when it
// goes, so a test left early by a failed ASSERT restores it too. The handler captures this, so the
// object must stay where it was built.
class ScriptedBoxes
{
  public:
    ScriptedBoxes()
    {
        fOld = SetMessageBoxHandler([this](const std::string& t, const std::string& c, unsigned f) {
            fBox.text = t;
            fBox.caption = c;
            fBox.type = f;
            ++fBox.count;
            return IDOK;
        });
    }
    ~ScriptedBoxes() { SetMessageBoxHandler(fOld); }
    const RecordedBox& Box() const { return fBox; }

  private:
    RecordedBox fBox;
    TMessageBoxHandler fOld;
};

// A private lock folder per test run, so the tests never meet a real editor's lock.
class EntryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillfen-entry-XXXXXX";
        // mkdtemp writes the final name over the X's, which is why pattern is a writable array and
        // is copied only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fFolder = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // getenv answers null for an unset variable, and a std::string cannot be built from null.
        // The value is copied before setenv replaces it, and fHadRuntime keeps "unset" apart from
        // "set but empty" for TearDown.
        fOldRuntime = old ? old : "";
        fHadRuntime = old != nullptr;
        setenv("XDG_RUNTIME_DIR", fFolder.c_str(), 1);
    }
    void TearDown() override
    {
        if (fHadRuntime)
            setenv("XDG_RUNTIME_DIR", fOldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::string cmd = "rm -rf '" + fFolder + "'";
        (void)std::system(cmd.c_str());
    }
    std::string fFolder, fOldRuntime;
    bool fHadRuntime = false;
};

} // namespace

TEST_F(EntryTest, RunsTheApplicationAndAnswersItsResult)
{
    ScriptedBoxes boxes;
    int runs = 0;
    EXPECT_EQ(QuillfenMainWith(0, nullptr,
                               [&] {
                                   ++runs;
                                   return 7;
                               }),
              7);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(boxes.Box().count, 0);
}

TEST_F(EntryTest, AnExceptionIsShownAndEndsWithMinusOne)
{
    ScriptedBoxes boxes;
    // The lambda spells out its int result because a body that only throws would be deduced as
    // void.
    int result =
        QuillfenMainWith(0, nullptr, []() -> int { throw std::runtime_error("disk on fire"); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(boxes.Box().text, "disk on fire");
    EXPECT_EQ(boxes.Box().caption, "Exception");
    EXPECT_EQ(boxes.Box().type, unsigned(MB_OK));
    // The lock went with the failed run: a new start is not refused.
    EXPECT_EQ(QuillfenMainWith(0, nullptr, [] { return 0; }), 0);
}

// The second instance is a real second process: the child re-runs this test
// program with only the probe below, while this process holds the lock.
TEST_F(EntryTest, ASecondProcessIsRefusedWithTheWarning)
{
    // Held to the end of the test, so the lock is taken during the whole life of the child
    // process.
    TInstanceLock first(UniqueMutexName);
    ASSERT_EQ(first.Result(), TInstanceLock::Acquired);

    // The process id is written into the path here, since /proc/self would mean the shell or the
    // child once popen has started them. The child inherits XDG_RUNTIME_DIR and so looks in the
    // same lock folder.
    std::string command = "QUILLFEN_ENTRY_PROBE=1 /proc/" + std::to_string(getpid()) +
                          "/exe --gtest_filter=EntryProbe.SecondInstance 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    // Read to the end before pclose, or the child could still be writing when the pipe is closed.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("box: Cannot run multiple copies of Quillfen|Quillfen|48"),
              std::string::npos)
        << output;
    // The refusal gives the same -1 as an exception, so "ran: 0" is what shows that the
    // application callable was not called.
    EXPECT_NE(output.find("result: -1 ran: 0"), std::string::npos) << output;
    // The first instance still holds its lock.
    TInstanceLock again(UniqueMutexName);
    EXPECT_EQ(again.Result(), TInstanceLock::AlreadyHeld);
}

TEST(EntryProbe, SecondInstance)
{
    // In an ordinary run the variable is unset and this test skips itself; the test above sets it
    // for the child.
    if (std::getenv("QUILLFEN_ENTRY_PROBE") == nullptr)
        GTEST_SKIP() << "runs only as the second process of the single-instance test";
    SetMessageBoxHandler([](const std::string& t, const std::string& c, unsigned f) {
        std::printf("box: %s|%s|%u\n", t.c_str(), c.c_str(), f);
        return IDOK;
    });
    int ran = 0;
    int result = QuillfenMainWith(0, nullptr, [&] {
        ++ran;
        return 0;
    });
    std::printf("result: %d ran: %d\n", result, ran);
    std::fflush(stdout);
}

TEST(MovedElement, SetClearCancel)
{
    // A made-up address is enough here, because the test only compares the pointer and never reads
    // through it.
    auto* element = reinterpret_cast<TStorageObject*>(0x1000);
    // The record is static and outlives each test, so it is emptied first. CancelMove then answers
    // 0 for nothing to cancel, and 1 further down when an element was recorded.
    kvadApp::ClearMovedElement();
    EXPECT_EQ(kvadApp::CancelMove(), 0);
    EXPECT_EQ(kvadApp::SetMovedElement(element), 1);
    EXPECT_EQ(kvadApp::GetMovedElement(), element);
    EXPECT_EQ(kvadApp::HasMovedElement(), 1);
    EXPECT_EQ(kvadApp::CancelMove(), 1);
    EXPECT_EQ(kvadApp::GetMovedElement(), nullptr);
    kvadApp::SetMovedElement(element);
    kvadApp::ClearMovedElement();
    EXPECT_EQ(kvadApp::HasMovedElement(), 0);
}
