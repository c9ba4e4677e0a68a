/*
 * Holds the program's version strings and translation list as constant tables and hands out one
 * shared block that refers to them.
 */
#include "platform/TVersionInfo.h"

#include <iterator>

namespace
{

// Language 0x0409 in the low half, code page 0x04E4 in the high half.
const std::uint32_t kTranslations[] = {0x04E40409u};

const TVersionString kStrings[] = {
    {"CompanyName", "The Quillfen authors"},
    {"FileDescription", "Quillfen web page editor"},
    {"FileVersion", "2.0.1"},
    {"InternalName", "Quillfen"},
    {"LegalCopyright", "Copyright \xA9 1996-1997 The Quillfen authors"},
    {"OriginalFilename", "quillfen"},
    {"ProductName", "Quillfen"},
    {"ProductVersion", "2.0.1 [32]"},
};

// The block only points at the two arrays, which live as long as the program. The counts follow
// the arrays when entries are added.
const TVersionBlock kProgramBlock = {kTranslations, std::size(kTranslations), kStrings,
                                     std::size(kStrings)};

} // namespace

const TVersionBlock& ProgramVersionBlock()
{
    return kProgramBlock;
}
