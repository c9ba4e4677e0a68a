#pragma once
// HTML that a page holds inside a run of text and that the model has no
// element or format for, kept as the page wrote it: a comment, a script, a
// selection list with its options, a tag of a name the reader does not know.
// Like an inline image it sits on an ESC character of its text element,
// which owns it; the text writer puts its bytes out where the character
// stands, so that the text around it stays one text, as a browser shows it.
//
// It shows what a browser shows of it: a selection list (SELECT) as a closed
// drop-down box showing the option it starts on; anything else as nothing, in
// a box of no width. An element that a browser shows but the editor cannot (an
// object, an applet, a table kept as written) shows its start tag instead,
// black on white, as raw HTML shows.

#include "document/TMOMockWidget.h"
#include "document/TStorageObject.h"

#include <iosfwd>
#include <string>
#include <vector>

class TMOVerbatim;

class TStorageObjectVerbatim : public TStorageObject
{
  public:
    // html is the construct as the page wrote it, whole (a comment with its
    // "<!--" and "-->", a SELECT with its end tag); parent is the text
    // element holding it. Makes the one piece.
    TStorageObjectVerbatim(TStorageObject* parent, TViewServices* view, std::string html);
    // The same HTML with no parent yet, with a piece of its own, shown as the
    // source is.
    TStorageObjectVerbatim(const TStorageObjectVerbatim& source, TViewServices* view);
    ~TStorageObjectVerbatim() override;

    // The HTML as it stands; the column goes on from its last line.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    // The text layout places the piece; nothing to do here.
    int Layout(int left, int right) override;
    // lineDC is the off-screen surface of the text line holding the element,
    // its current position the x at which the element falls; lineRect is the
    // line in page coordinates (only its top-left corner is used). Moves the
    // current position right by the element's width.
    void Paint(TDC& lineDC, const TRect& lineRect) override;
    // The piece's size, measured first when it is dirty.
    TSize GetExtent() override;
    // Both select the parent text.
    int LButtonDown(unsigned flags, const TPoint& p) override;
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // Nothing to edit: answers true.
    bool EditProperties() override;
    TStorageObjectVerbatim* AsVerbatim(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsVerbatim(e);
    }

    const std::string& GetHtml() const { return fHtml; }
    // Whether it shows its start tag (ShownTag); false unless set.
    bool IsShownAsTag() const { return fShownAsTag; }
    void SetShownAsTag(bool shown);
    // Whether what it holds runs as text to the end of the page (it holds a
    // PLAINTEXT): where it ends its text, nothing may be written after it,
    // since a browser would show it; false unless set.
    bool GetRunsToPageEnd() const { return fRunsToPageEnd; }
    void SetRunsToPageEnd(bool on) { fRunsToPageEnd = on; }
    // Whether it ends a FONT or style tag that raw HTML began around the
    // blocks, so that the writer follows it as it follows raw HTML: the
    // text after it no longer takes that tag's format; false unless set.
    bool EndsRawTag() const { return fEndsRawTag; }
    void SetEndsRawTag(bool on) { fEndsRawTag = on; }
    // The start tag it begins with, its white space collapsed, bounded to
    // the characters a box shows.
    std::string ShownTag() const;
    // Whether the HTML is a selection list, shown as a drop-down box.
    bool IsSelectionList() const;
    // The labels of a selection list's options in order, their white space
    // collapsed, and the index of the one it starts on (the first marked
    // SELECTED, else 0); none for any other HTML.
    std::vector<std::string> OptionLabels(std::size_t& shown) const;

  private:
    std::string fHtml;
    bool fShownAsTag = false;
    bool fRunsToPageEnd = false;
    bool fEndsRawTag = false;
    TMOVerbatim* fPiece; // owned through the piece list
};

// The on-screen piece: a closed drop-down box standing on the piece's
// bottom for a selection list, a box of the start tag for HTML shown as its
// tag, else a box of no width that draws nothing.
class TMOVerbatim : public TMOMockWidget
{
  public:
    TMOVerbatim(TStorageObjectVerbatim* element, TViewServices* view);
    ~TMOVerbatim() override;

    int GetKind() override;
    int Measure() override;
    // Measures the box with dc: the widest option label in the system font,
    // the arrow button (a vertical scroll bar's width) and the frame; or the
    // shown start tag in the system font and a margin of 2 around it.
    void MeasureWith(TDC& dc) override;

  private:
    // A box of no width and height: what shows of anything but a list.
    void Collapse();
    bool ShowsWidget() const override;
    void PaintWidget(TDC& screen, TDC& surface, const TRect& r) override;

    TStorageObjectVerbatim* fElement; // not owned
};
