// Arbitrary bytes read as the settings file, then written and read again:
// nothing may crash, leak or overflow, and the file written from what was
// read, read and written again, gives the same bytes.
#include "FuzzSupport.h"

#include "settings/TAppData.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Reads the settings from path and writes them back there.
std::string LoadAndSave(const std::string& path)
{
    TAppData::ResetForTesting();
    TAppData::LoadFile(path);
    if (!TAppData::Save())
        std::abort();
    return Bytes(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareFuzzing();
    static const std::string path =
        "/tmp/quillfen-fuzz-settings-" + std::to_string(getpid()) + ".ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::string first = LoadAndSave(path);
    const std::string second = LoadAndSave(path);
    if (first != second) {
        std::fprintf(stderr,
                     "Saved settings change when saved again.\n--- first\n%s\n--- second\n%s\n",
                     first.c_str(), second.c_str());
        std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
