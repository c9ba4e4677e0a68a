// Arbitrary bytes read as a page, written, read and written again, and once
// more: the second and third writes must be the same bytes (a page the
// program saved, opened and saved again, does not change), and nothing may
// crash, leak or overflow on the way.
#include "FuzzSupport.h"

#include "document/TStorageObjectMain.h"
#include "reader/Parse.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{

// A folder that does not exist: nothing a page links to is copied anywhere.
const char kFolder[] = "/nonexistent-quillfen-fuzz/";

// The page's bytes as the program saves them, line feeds standing for the
// CR LF of the file (reading drops every CR, so the two read the same).
std::string ReadAndWrite(const std::string& bytes)
{
    TStorageObjectMain root(nullptr, nullptr);
    std::istringstream in(bytes);
    {
        Parse reader(in, &root, nullptr, 0);
        reader.SetPageFolder(kFolder);
        reader.ParseContent();
    }
    std::ostringstream out;
    int column = 0;
    root.WriteHtml(out, kFolder, column);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareFuzzing();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string first = ReadAndWrite(input);
    const std::string second = ReadAndWrite(first);
    const std::string third = ReadAndWrite(second);
    if (second != third) {
        std::fprintf(stderr,
                     "A saved page changes when saved again.\n--- second\n%s\n--- third\n%s\n",
                     second.c_str(), third.c_str());
        std::abort();
    }
    return 0;
}
