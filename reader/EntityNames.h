#pragma once
// The named character references of HTML 4.01: the 252 names and the Unicode
// characters they stand for. The reader turns a name into the code page 1252
// character where the code page holds one and keeps the reference as written
// where it does not.

#include <string>

// The code point a reference name stands for (the name without "&" and ";"),
// 0 for no name of the set. Names are matched exactly first, so that "rArr"
// and "rarr" stay apart; failing that, the first letter exactly and the rest
// ignoring case ("aMP" is "amp", "AMP" is none), as old pages were read.
[[nodiscard]] char32_t NamedReferenceCodePoint(const std::string& name);
