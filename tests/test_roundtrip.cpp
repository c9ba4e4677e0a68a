// Pages opened and saved unchanged, as the editor does it: every NAME.htm of
// the round-trip folder is opened in a view and saved, and the file must hold
// exactly the bytes of NAME.out.htm beside it. NAME.out.htm opened and saved
// again must give itself: a second save changes nothing. Neither reading nor
// saving may ask the user anything. On a difference the bytes written are
// left beside the case as NAME.actual.htm (first save) or NAME.again.htm
// (second save), so that they can be read, diffed or shown in a browser.
#include "platform/TTextStream.h"
#include "settings/TAppData.h"
#include "support/TRecordedBoxes.h"
#include "support/TScriptedDialogs.h"
#include "support/TestFiles.h"
#include "view/kvadWindowView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

std::string CaseFolder()
{
    return std::string(QUILLFEN_TEST_DATA) + "/roundtrip/";
}

// The cases: the .htm files whose name holds no other dot, so that the
// expected (.out.htm) and the left-behind (.actual.htm, .again.htm) files are
// not cases of their own.
std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(CaseFolder())) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".htm" && file.find('.') == file.rfind('.'))
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class RoundTrip : public ::testing::TestWithParam<std::string>
{
  protected:
    void SetUp() override
    {
        TAppData::ResetForTesting();
        char pattern[] = "/tmp/quillfen-roundtrip-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fDir = std::string(pattern) + "/";
        // Every setting at its default, as on a machine that never saved any.
        TAppData::LoadFile(fDir + "none.ini");
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(fDir, ignored);
        TAppData::ResetForTesting();
    }

    // The file bytes a page of bytes is saved as after it was opened in a view
    // under the case's own name, in a folder of its own.
    std::string OpenAndSave(const std::string& bytes)
    {
        const std::string path = fDir + GetParam() + ".htm";
        WriteBytes(path, bytes);
        TRecordedBoxes boxes;
        TScriptedDialogs dialogs; // no step: any dialog fails the test
        {
            kvadWindowView view;
            view.SetDocPath(path);
            view.SetupWindow();
            EXPECT_EQ(view.SaveRoad(), TSaveResult::Saved);
        }
        EXPECT_TRUE(boxes.boxes.empty()) << "a message box: " << boxes.boxes[0].text;
        EXPECT_TRUE(dialogs.Shown().empty()) << "a dialog ran: " << dialogs.Shown()[0];
        return ReadBytes(path);
    }

    // Compares, and leaves the bytes beside the case when they differ.
    void Expect(const std::string& actual, const std::string& expected, const std::string& leftAs,
                const char* what)
    {
        const std::string left = CaseFolder() + GetParam() + leftAs;
        if (actual == expected) {
            std::error_code ignored;
            fs::remove(left, ignored);
            return;
        }
        WriteBytes(left, actual);
        ADD_FAILURE() << what << ": the bytes written are in " << left;
        EXPECT_EQ(actual, expected);
    }

    std::string fDir;
};

TEST_P(RoundTrip, SavesTheExpectedBytesAndTheSameAgain)
{
    const std::string base = CaseFolder() + GetParam();
    const std::string input = ReadBytes(base + ".htm");
    const std::string expected = ReadBytes(base + ".out.htm");
    ASSERT_FALSE(input.empty()) << base << ".htm";
    ASSERT_FALSE(expected.empty()) << base << ".out.htm";

    Expect(OpenAndSave(input), expected, ".actual.htm", "first save");
    Expect(OpenAndSave(expected), expected, ".again.htm", "second save");
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum((unsigned char)c); }, '_');
                             return name;
                         });

} // namespace
