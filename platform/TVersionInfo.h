#pragma once
// The program's own version block, compiled into the program: what the
// platform's version resource carried. It holds one string table, for
// language 0409 (US English) and code page 04E4 (1252), and the translation
// list that names it. Texts are code page 1252.

#include <cstddef>
#include <cstdint>

struct TVersionString {
    const char* key;
    const char* value;
};

struct TVersionBlock {
    // The translation list ("\VarFileInfo\Translation") as the block stores
    // it: each value holds the language in its low 16 bits and the code page
    // in its high 16 bits. Null with count 0 for a block without the list.
    const std::uint32_t* translations;
    std::size_t translationCount;
    // The string table of the first translation.
    const TVersionString* strings;
    std::size_t stringCount;
};

// The program's block. "SpecialBuild" is not in it.
const TVersionBlock& ProgramVersionBlock();
