#pragma once
// The plain-text import: a text file becomes paragraphs of a page. Every
// byte of the file becomes a character of a text element; the file is cut
// into paragraphs wherever the paragraph-break text of the settings occurs
// (compared ignoring case, the break itself dropped) and after every 15000
// characters of one paragraph; a line feed becomes a line break and every
// other white-space byte a blank. Nothing is read as HTML: "<" and "&" are
// characters like any other.
//
// Parse::ImportText runs it instead of reading HTML when the view opens a
// ".txt" file; it uses only the reader's source, target and view. An ESC or
// NUL byte comes in as a blank: neither can be a character of text.

#include <iosfwd>
#include <string>

class TSOLayout;
class TStorageObjectText;
class TViewServices;

class TTextImport
{
  public:
    // Paragraphs longer than this are cut without dropping anything.
    static constexpr int kParagraphLimit = 15000;

    // source is a text stream (its CR bytes already dropped); the paragraphs
    // go to the end of target's children, made with view (null for none).
    // The paragraph break is read from setting 17 here.
    TTextImport(std::istream& source, TSOLayout* target, TViewServices* view);

    // Reads source to its end. There is always at least one paragraph: an
    // empty file gives one empty text, and a file that begins or ends with
    // the break an empty first or last one.
    void ImportText();

    // The break used (for a caller that sets it otherwise than the settings).
    void SetParagraphBreak(const std::string& text) { fBreak = text; }

  private:
    // Appends a new text element of paragraph kind 1 and makes it current.
    void StartParagraph();
    // Adds character c to the current paragraph. A line feed is a line break
    // when lineBreaks is set, else a blank like the other white space.
    void Insert(int c, bool lineBreaks);

    std::istream& fSource;
    TSOLayout* fTarget;
    TViewServices* fView;
    std::string fBreak;
    TStorageObjectText* fCurrent = nullptr; // a child of fTarget
};
