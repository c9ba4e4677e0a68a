#pragma once
// Whether a browser lays a page out in quirks mode, judged from the document
// type at the page's start as browsers judge it: none, a malformed one, one
// not named "html", or one of the old public identifiers. Quirks mode
// changes how the page looks: a table, for one, takes neither the size nor
// the weight of the FONT and B tags around it.

#include <string>
#include <string_view>

// The page's text as read (a byte-order mark already gone); white space and
// comments before the document type do not count.
[[nodiscard]] bool IsQuirksModePage(std::string_view page);

// Whether a document type begins the page, after white space and comments:
// a browser takes none from anywhere else.
[[nodiscard]] bool PageBeginsWithType(std::string_view page);

// The same for a document type as written, "<!DOCTYPE" to its ">".
[[nodiscard]] bool TypeAsksForQuirks(const std::string& type);
