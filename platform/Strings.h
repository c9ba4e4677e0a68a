#pragma once
// Case rules for code page 1252 text. Names, tags, paths and URLs are compared
// ignoring case (ASCII letters and the accented letters of the code page);
// everything else compares exactly. There is no global switch: callers pick.

#include <cstddef>
#include <string>
#include <string_view>

char ToUpper1252(char c);
char ToLower1252(char c);
std::string ToUpper1252(const std::string& text);
std::string ToLower1252(const std::string& text);

// <0, 0 or >0 as strcmp, comparing the case-folded bytes as unsigned.
int CompareNoCase(const std::string& a, const std::string& b);
bool EqualsNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
// Whether text[pos..] starts with prefix; false when pos is past the end.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix);
bool EndsWithNoCase(const std::string& text, const std::string& suffix);

// Position of the first occurrence of needle at or after from, or npos.
std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Whether a tag's text, or the attribute text of one, holds the attribute
// name as a whole word outside quoted values, ignoring case: at the start or
// after white space, and followed by the end, "=", ">" or white space.
bool HoldsAttributeName(std::string_view text, std::string_view name);
