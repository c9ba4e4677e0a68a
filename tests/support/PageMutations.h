#pragma once
// Damaged pages for the reader tests: a page with one to eight random edits
// (a cut, an inserted markup character, a replaced byte, a truncation).

#include <random>
#include <string>

// seed with the edits drawn from random; inserted characters come from pieces.
std::string MutatedPage(const std::string& seed, std::mt19937& random, const std::string& pieces);
