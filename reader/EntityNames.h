#pragma once
// The named character references of HTML 4.01: the 252 names and the Unicode
// characters they stand for. The reader turns a name into the code page 1252
// character where the code page holds one and keeps the reference as written
// where it does not.

#include <string>

// The code point a reference name stands for (the name without "&" and ";"),
// 0 for no name of the set. Names are matched exactly, as a browser matches
// them: "rArr" and "rarr" stay apart, and "EACUTE" or "aMP" is none. The
// upper-case forms a browser knows besides (the legacy "AMP", "COPY", "GT",
// "LT", "QUOT", "REG", and "TRADE") are names of the set.
[[nodiscard]] char32_t NamedReferenceCodePoint(const std::string& name);

// The name is none of the set, but one of it in another case ("EACUTE",
// "aMP", "Nbsp"): a browser shows such a reference as it stands.
[[nodiscard]] bool IsNamedReferenceInOtherCase(const std::string& name);

// Whether a browser reads the name without a ";" after it: the names of the
// Latin-1 characters and "quot", "amp", "lt", "gt" (and the upper-case
// "QUOT", "AMP", "LT", "GT", "COPY", "REG"). Any other name is text unless a
// ";" closes it ("&trade" shows as written).
[[nodiscard]] bool IsReadWithoutSemicolon(const std::string& name);

// The length of the longest name at the start of text that a browser reads
// without a ";" ("copy" in "copy2003", "not" in "notin"), 0 for none.
[[nodiscard]] std::size_t ReadWithoutSemicolonPrefix(const std::string& text);
