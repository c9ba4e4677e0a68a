// Arbitrary bytes read as a page, written, read and written again, and once
// more: the second and third writes must be the same bytes (a page the
// program saved, opened and saved again, does not change), and nothing may
// crash, leak or overflow on the way.
//
// QUILLFEN_FUZZ_STRICT=1 asks more: already the first write, read and
// written again, gives the same bytes. One kind of input is let through
// that comparison: a page read as code page 1252 whose first write reads
// back in another encoding. That happens only where every byte that showed
// the page to be no UTF-8 stood in what the reader drops (a second TITLE, a
// value no tag keeps) and the bytes left happen to be valid UTF-8; the
// writer cannot keep such a page's encoding.
#include "FuzzSupport.h"

#include "document/TStorageObjectMain.h"
#include "platform/TTextStream.h"
#include "reader/PageEncoding.h"
#include "reader/Parse.h"

#include <algorithm>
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

// The encoding the reader takes bytes for: judged, as it judges them,
// without the CRs that reading drops.
TTextEncoding EncodingRead(std::string bytes)
{
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    bool byteOrderMark = false;
    return DetectPageEncoding(bytes, byteOrderMark);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareFuzzing();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string first = ReadAndWrite(input);
    const std::string second = ReadAndWrite(first);
    const std::string third = ReadAndWrite(second);
    static const bool strict = std::getenv("QUILLFEN_FUZZ_STRICT") != nullptr;
    if (strict && EncodingRead(input) == EncodingRead(first) && first != second) {
        std::fprintf(stderr,
                     "A saved page changes when saved again.\n--- first\n%s\n--- second\n%s\n",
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
