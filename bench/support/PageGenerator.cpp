/*
 * Builds the benchmark pages and word runs from a fixed word table and a seeded pseudo-random
 * sequence, so equal arguments give equal bytes. A page is a fixed head, sections numbered from 1
 * and a fixed tail. Each section seeds a sequence of its own with its number, so section 7 reads
 * the same on every page long enough to hold it.
 */
#include "PageGenerator.h"

#include <cstdint>

namespace
{

const char* const kWords[] = {
    "page",    "garden",  "letters", "window",  "morning", "river",   "stone",  "lantern",
    "quiet",   "harbour", "paper",   "orchard", "winter",  "bridge",  "copper", "meadow",
    "station", "candle",  "market",  "valley",  "ribbon",  "thunder", "basket", "island",
    "a",       "of",      "the",     "and",     "to",      "in",      "with",   "under",
};
constexpr unsigned kWordCount = sizeof kWords / sizeof kWords[0];

// A small linear congruential sequence: deterministic and cheap.
class TSequence
{
  public:
    // The arithmetic wraps at 32 bits, and the odd factor keeps different seeds at different
    // starting states; seed 0 starts at 1.
    explicit TSequence(unsigned seed) : fState(seed * 2654435761u + 1u) {}
    unsigned Next(unsigned bound)
    {
        fState = fState * 1664525u + 1013904223u;
        // The low bits of such a sequence repeat soonest, so they are dropped. With the table's 32
        // words the index is bits 8 to 12 of the state. The bound must not be 0.
        return (fState >> 8) % bound;
    }

  private:
    std::uint32_t fState;
};

void AppendWords(std::string& out, TSequence& sequence, int count)
{
    for (int i = 0; i < count; ++i) {
        // Blanks go only between words, so the caller writes those around the run.
        if (i > 0)
            out += ' ';
        out += kWords[sequence.Next(kWordCount)];
    }
}

// One section, about 2.2 KB; n makes its names and links unique.
void AppendSection(std::string& out, unsigned n)
{
    // One sequence runs through the whole section, so changing a count below changes the words
    // after it.
    TSequence words(n);
    const std::string id = std::to_string(n);

    out += "<H2>Section " + id + ": ";
    AppendWords(out, words, 4);
    out += "</H2>\n<P>";
    AppendWords(out, words, 18);
    out += " <B>";
    AppendWords(out, words, 3);
    out += "</B> ";
    AppendWords(out, words, 12);
    out += " <I>";
    AppendWords(out, words, 2);
    out += "</I>, <A HREF=\"http://www.example.com/section" + id + "/notes.htm\">";
    AppendWords(out, words, 3);
    out += "</A> ";
    AppendWords(out, words, 14);
    out += " caf&eacute; &amp; tea, <FONT SIZE=+1>";
    AppendWords(out, words, 3);
    out += "</FONT> ";
    AppendWords(out, words, 10);
    out += " <TT>";
    AppendWords(out, words, 2);
    out += "</TT> ";
    AppendWords(out, words, 16);
    out += ".</P>\n<P><A NAME=\"s" + id + "\">";
    AppendWords(out, words, 3);
    out += "</A> ";
    AppendWords(out, words, 20);
    out += "<BR>\n";
    AppendWords(out, words, 12);
    out += " <STRONG><EM>";
    AppendWords(out, words, 4);
    out += "</EM></STRONG> ";
    AppendWords(out, words, 24);
    out += " <A HREF=\"#s" + id + "\">";
    AppendWords(out, words, 2);
    out += "</A>.</P>\n";

    out += "<TABLE BORDER=1 CELLPADDING=2>\n";
    for (int row = 0; row < 3; ++row) {
        out += "<TR>";
        for (int cell = 0; cell < 3; ++cell) {
            out += "<TD>";
            AppendWords(out, words, 2);
            out += "</TD>";
        }
        out += "</TR>\n";
    }
    out += "</TABLE>\n<BLOCKQUOTE>";
    AppendWords(out, words, 30);
    out += "</BLOCKQUOTE>\n<PRE>\n";
    for (int line = 0; line < 4; ++line) {
        out += "    ";
        AppendWords(out, words, 6);
        out += '\n';
    }
    out += "</PRE>\n<P>";
    AppendWords(out, words, 40);
    out += " <U>";
    AppendWords(out, words, 3);
    out += "</U> ";
    AppendWords(out, words, 30);
    out += ".</P>\n";
}

} // namespace

std::string GenerateHtmlPage(std::size_t minBytes)
{
    std::string out;
    // The spare room is for the section that carries the page past minBytes, to save reallocating
    // a large string.
    out.reserve(minBytes + 4096);
    out += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n<HTML>\n<HEAD>\n"
           "<TITLE>Generated page</TITLE>\n"
           "<META NAME=\"generator\" CONTENT=\"quillfen benchmark\">\n"
           "</HEAD>\n<BODY>\n";
    const std::string tail = "</BODY>\n</HTML>\n";
    // The tail is counted before it is appended, so the finished page has at least minBytes. If
    // head and tail alone reach minBytes, the page has no section.
    for (unsigned n = 1; out.size() + tail.size() < minBytes; ++n)
        AppendSection(out, n);
    out += tail;
    return out;
}

std::string GenerateWords(int count, unsigned seed)
{
    std::string out;
    TSequence sequence(seed);
    AppendWords(out, sequence, count);
    return out;
}
