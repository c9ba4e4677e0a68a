/*
 * Judges from the head of a page whether a browser would lay it out in quirks mode. FirstItemAt
 * passes what may stand before the document type, and TypeAtAsksForQuirks then moves one index
 * forward through the name, the keyword and the quoted identifiers. Whatever it cannot parse
 * counts as quirks; identifiers it has read are compared, without regard to case, with whole names
 * and lists of prefixes. Nothing is kept between calls.
 */
#include "reader/DocumentMode.h"

#include "platform/Strings.h"

namespace
{

// Public identifiers that put a page in quirks mode when they begin it.
const char* const kQuirksPublicPrefixes[] = {
    "+//Silmaril//dtd html Pro v0r11 19970101//",
    "-//AS//DTD HTML 3.0 asWedit + extensions//",
    "-//AdvaSoft Ltd//DTD HTML 3.0 asWedit + extensions//",
    "-//IETF//DTD HTML 2.0 Level 1//",
    "-//IETF//DTD HTML 2.0 Level 2//",
    "-//IETF//DTD HTML 2.0 Strict Level 1//",
    "-//IETF//DTD HTML 2.0 Strict Level 2//",
    "-//IETF//DTD HTML 2.0 Strict//",
    "-//IETF//DTD HTML 2.0//",
    "-//IETF//DTD HTML 2.1E//",
    "-//IETF//DTD HTML 3.0//",
    "-//IETF//DTD HTML 3.2 Final//",
    "-//IETF//DTD HTML 3.2//",
    "-//IETF//DTD HTML 3//",
    "-//IETF//DTD HTML Level 0//",
    "-//IETF//DTD HTML Level 1//",
    "-//IETF//DTD HTML Level 2//",
    "-//IETF//DTD HTML Level 3//",
    "-//IETF//DTD HTML Strict Level 0//",
    "-//IETF//DTD HTML Strict Level 1//",
    "-//IETF//DTD HTML Strict Level 2//",
    "-//IETF//DTD HTML Strict Level 3//",
    "-//IETF//DTD HTML Strict//",
    "-//IETF//DTD HTML//",
    "-//Metrius//DTD Metrius Presentational//",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML Strict//",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML//",
    "-//Microsoft//DTD Internet Explorer 2.0 Tables//",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML Strict//",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML//",
    "-//Microsoft//DTD Internet Explorer 3.0 Tables//",
    "-//Netscape Comm. Corp.//DTD HTML//",
    "-//Netscape Comm. Corp.//DTD Strict HTML//",
    "-//O'Reilly and Associates//DTD HTML 2.0//",
    "-//O'Reilly and Associates//DTD HTML Extended 1.0//",
    "-//O'Reilly and Associates//DTD HTML Extended Relaxed 1.0//",
    "-//SQ//DTD HTML 2.0 HoTMetaL + extensions//",
    "-//SoftQuad Software//DTD HoTMetaL PRO 6.0::19990601::extensions to HTML 4.0//",
    "-//SoftQuad//DTD HoTMetaL PRO 4.0::19971010::extensions to HTML 4.0//",
    "-//Spyglass//DTD HTML 2.0 Extended//",
    "-//Sun Microsystems Corp.//DTD HotJava HTML//",
    "-//Sun Microsystems Corp.//DTD HotJava Strict HTML//",
    "-//W3C//DTD HTML 3 1995-03-24//",
    "-//W3C//DTD HTML 3.2 Draft//",
    "-//W3C//DTD HTML 3.2 Final//",
    "-//W3C//DTD HTML 3.2//",
    "-//W3C//DTD HTML 3.2S Draft//",
    "-//W3C//DTD HTML 4.0 Frameset//",
    "-//W3C//DTD HTML 4.0 Transitional//",
    "-//W3C//DTD HTML Experimental 19960712//",
    "-//W3C//DTD HTML Experimental 970421//",
    "-//W3C//DTD W3 HTML//",
    "-//W3O//DTD W3 HTML 3.0//",
    "-//WebTechs//DTD Mozilla HTML 2.0//",
    "-//WebTechs//DTD Mozilla HTML//",
};

// Public identifiers that do so only without a system identifier.
const char* const kQuirksWithoutSystemPrefixes[] = {
    "-//W3C//DTD HTML 4.01 Frameset//",
    "-//W3C//DTD HTML 4.01 Transitional//",
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Leaves "at" at page.size() when only blanks remain, so callers check the bound before they read
// page[at].
void SkipBlanks(std::string_view page, std::size_t& at)
{
    while (at < page.size() && IsBlank(page[at]))
        ++at;
}

// Reads a quoted identifier at "at"; false when it is not quoted or not
// closed before the tag ends, which makes the type malformed.
bool ReadIdentifier(std::string_view page, std::size_t& at, std::string& id)
{
    // On failure id is unchanged, but "at" may have moved past blanks and the opening quote; the
    // callers give up then and do not use it again.
    SkipBlanks(page, at);
    if (at >= page.size() || (page[at] != '"' && page[at] != '\''))
        return false;
    const char quote = page[at++];
    // Whichever comes first decides, the closing quote or a ">", so a ">" within the quotes makes
    // the identifier malformed. For "abc" with its opening quote at 0, the text starts at 1, end
    // is 4, and "at" goes on to 5.
    const std::size_t end = page.find_first_of(std::string(1, quote) + ">", at);
    if (end == std::string::npos || page[end] != quote)
        return false;
    id = page.substr(at, end - at);
    at = end + 1;
    return true;
}

// Whether the document type at "at" of page ("<!DOCTYPE" and on) asks for
// quirks mode.
bool TypeAtAsksForQuirks(std::string_view page, std::size_t at)
{
    // A page that begins with anything but a document type ends here, as quirks.
    if (!StartsWithNoCase(page, at, "<!DOCTYPE"))
        return true;
    at += 9;
    SkipBlanks(page, at);
    const std::size_t nameStart = at;
    while (at < page.size() && !IsBlank(page[at]) && page[at] != '>')
        ++at;
    if (!EqualsNoCase(std::string(page.substr(nameStart, at - nameStart)), "html"))
        return true;
    SkipBlanks(page, at);
    if (at >= page.size())
        return true;
    // The short form "<!DOCTYPE html>" leaves here without quirks, having no identifiers to judge.
    if (page[at] == '>')
        return false;
    std::string publicId;
    std::string systemId;
    bool hasSystem = false;
    if (StartsWithNoCase(page, at, "PUBLIC")) {
        at += 6;
        if (!ReadIdentifier(page, at, publicId))
            return true;
        SkipBlanks(page, at);
        // The system identifier may be missing after a public one. A flag records it instead of a
        // test for empty text, because an identifier written as "" still counts as present.
        if (at < page.size() && page[at] != '>') {
            if (!ReadIdentifier(page, at, systemId))
                return true;
            hasSystem = true;
        }
    } else if (StartsWithNoCase(page, at, "SYSTEM")) {
        at += 6;
        if (!ReadIdentifier(page, at, systemId))
            return true;
        hasSystem = true;
    } else {
        return true;
    }
    // After the identifiers only blanks may come before the ">"; any other text makes the type
    // malformed.
    SkipBlanks(page, at);
    if (at >= page.size() || page[at] != '>')
        return true;
    // These match as a whole, not as prefixes. After SYSTEM alone publicId is empty, so only the
    // last comparison can hold.
    if (EqualsNoCase(publicId, "-//W3O//DTD W3 HTML Strict 3.0//EN//") ||
        EqualsNoCase(publicId, "-/W3C/DTD HTML 4.0 Transitional/EN") ||
        EqualsNoCase(publicId, "HTML") ||
        EqualsNoCase(systemId, "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd"))
        return true;
    // The prefixes stop before the language, so "-//W3C//DTD HTML 3.2//EN" matches just as the
    // same identifier ending in "//DE" does.
    for (const char* prefix : kQuirksPublicPrefixes)
        if (StartsWithNoCase(publicId, prefix))
            return true;
    // "-//W3C//DTD HTML 4.01 Transitional//EN" alone gives quirks; followed by a system identifier
    // it falls through to false.
    if (!hasSystem)
        for (const char* prefix : kQuirksWithoutSystemPrefixes)
            if (StartsWithNoCase(publicId, prefix))
                return true;
    return false;
}

// Where the page's first item after white space and comments begins; npos
// when a comment runs to the end. An XML declaration ("<?xml ...?>") is a
// comment to a browser, up to the first ">".
std::size_t FirstItemAt(std::string_view page)
{
    std::size_t at = 0;
    for (;;) {
        SkipBlanks(page, at);
        // "at" is at most page.size() here, which compare accepts without throwing. At the very
        // end it compares an empty piece, neither test matches, and the page's size is returned,
        // not npos.
        const bool comment = page.compare(at, 4, "<!--") == 0;
        if (!comment && page.compare(at, 2, "<?") != 0)
            return at;
        // The search starts behind the opening mark, so the dashes of "<!--" cannot serve as the
        // end. In "<!--a-->x" end is 5 and the next round starts at 8, on the "x".
        const std::size_t end = comment ? page.find("-->", at + 4) : page.find('>', at + 2);
        if (end == std::string::npos)
            return std::string::npos;
        at = end + (comment ? 3 : 1);
    }
}

} // namespace

bool IsQuirksModePage(std::string_view page)
{
    const std::size_t at = FirstItemAt(page);
    // The npos test has to come first, as the parser takes a real position. A page lost in an
    // unclosed comment has no type and so is quirks.
    return at == std::string::npos || TypeAtAsksForQuirks(page, at);
}

bool PageBeginsWithType(std::string_view page)
{
    const std::size_t at = FirstItemAt(page);
    return at != std::string::npos && StartsWithNoCase(page, at, "<!DOCTYPE");
}

// No blanks or comments are skipped here: text that does not start with "<!DOCTYPE" itself answers
// true.
bool TypeAsksForQuirks(const std::string& type)
{
    return TypeAtAsksForQuirks(type, 0);
}
