// Arbitrary bytes read as a page, written, read and written again, and once
// more: the second and third writes must be the same bytes (a page the
// program saved, opened and saved again, does not change), and nothing may
// crash, leak or overflow on the way. The first write may still differ from
// the second where a construct reads back differently once written.
#include "FuzzSupport.h"

#include "document/TStorageObjectMain.h"
#include "platform/TTextStream.h"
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

// The file bytes the program saves the page of bytes as.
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
    return TTextOutStream::ToFileBytes(out.str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareFuzzing();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string first = ReadAndWrite(input);
    const std::string second = ReadAndWrite(first);
    const std::string third = ReadAndWrite(second);
    // QUILLFEN_FUZZ_STRICT=1 asks more: already the first save, read and
    // saved again, gives the same bytes.
    static const bool strict = std::getenv("QUILLFEN_FUZZ_STRICT") != nullptr;
    if (strict && first != second) {
        std::fprintf(stderr,
                     "A saved page changes when saved again.\n--- second\n%s\n--- third\n%s\n",
                     first.c_str(), second.c_str());
        std::abort();
    }
    if (second != third) {
        std::fprintf(stderr,
                     "A saved page changes when saved again.\n--- second\n%s\n--- third\n%s\n",
                     second.c_str(), third.c_str());
        std::abort();
    }
    return 0;
}
