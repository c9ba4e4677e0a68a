// Outside libraries are loaded only from one folder given by absolute path
// (the program's own), under their old name with ".so" for ".dll".
#include "platform/Paths.h"
#include "platform/TOutsideLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

// Checks how a library's old name becomes a path and which folders may supply it. The name mapping
// is tested alone, then a library that is absent beside the program, then a real shared object
// reached through a symlink in a fresh temporary folder. That last test moves the process into the
// temporary folder, so it must go back before the folder is deleted.
TEST(OutsideLibrary, FileNames)
{
    struct Row {
        const char* oldName;
        const char* linuxName;
    } rows[] = {
        {"Vostery.dll", "Vostery.so"},
        {"Marlowenz.DLL", "Marlowenz.so"},
        {"plain", "plain.so"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TOutsideLibrary::LinuxFileName(row.oldName), row.linuxName) << row.oldName;
}

TEST(OutsideLibrary, LooksBesideTheProgramOnly)
{
    TOutsideLibrary startUp("Vostery.dll");
    EXPECT_EQ(startUp.GetPath(), FolderOf(ProgramPath()) + "Vostery.so");
    EXPECT_FALSE(startUp.IsLoaded());
    EXPECT_EQ(startUp.GetFunction<int (*)(const char*, const char*, int)>("StartUpApp"), nullptr);
}

TEST(OutsideLibrary, LoadsFromAnAbsoluteFolderAndNeverFromTheCurrentOne)
{
    Dl_info info{};
    // The typed pointer picks the double overload of std::cos, which dladdr then traces to its
    // file.
    double (*cosine)(double) = std::cos;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(cosine), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    char pattern[] = "/tmp/quillfen-lib-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // The system's own library, linked under a new name, answers to Fake.dll, so nothing has to be
    // built for the test.
    ASSERT_EQ(symlink(info.dli_fname, (folder + "/Fake.so").c_str()), 0);

    {
        TOutsideLibrary library(folder, "Fake.dll");
        ASSERT_TRUE(library.IsLoaded()) << library.GetPath();
        auto f = library.GetFunction<double (*)(double)>("cos");
        ASSERT_NE(f, nullptr);
        EXPECT_DOUBLE_EQ(f(0.0), 1.0);
        EXPECT_EQ(library.GetFunction<void (*)()>("NoSuchExport"), nullptr);
    }
    // A relative folder, even one naming the current directory, loads nothing.
    const std::string start = GetCurrentDir();
    // Fake.so now lies in the current directory, so a search there would find it and fail the
    // checks below.
    ASSERT_TRUE(SetCurrentDir(folder));
    TOutsideLibrary relative(".", "Fake.dll");
    EXPECT_FALSE(relative.IsLoaded());
    EXPECT_EQ(relative.GetPath(), "");
    TOutsideLibrary besideProgram("Fake.dll");
    EXPECT_FALSE(besideProgram.IsLoaded());
    SetCurrentDir(start);
    (void)std::system(("rm -rf '" + folder + "'").c_str());
}
