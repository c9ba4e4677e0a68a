#pragma once
// Pages made up for the benchmarks: the same bytes for the same size on every
// run, so figures of two runs can be compared.

#include <cstddef>
#include <string>

// An HTML page of at least minBytes bytes (at most one section more), with
// line feeds for line ends as the reader sees a file: a document type, a head
// with a title and a META tag, then sections of a heading, paragraphs with
// character styles, FONT SIZE runs, entities, links to other sites, targets
// and line breaks, a table (read verbatim), a block quote and a
// preformatted block. Links name other hosts only, so that writing the page
// carries no linked page into the page's folder. Target names are unique.
std::string GenerateHtmlPage(std::size_t minBytes);

// Words of the made-up text, separated by single blanks: count words from a
// fixed sequence that starts at seed.
std::string GenerateWords(int count, unsigned seed);
