#pragma once
// A link or a named target: the A tag. It lives inside a text element and is
// shared by every character of the run it covers (their formats point to it);
// it has no on-screen piece and writes only its open tag, the text writer
// closing it. A target's name is kept registered with the page's view, which
// refuses empty names, so a plain link is never registered.

#include "document/TStorageObject.h"
#include "document/TURL.h"
#include "settings/TKeptTag.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>

// The dialogs that edit an anchor, by dialog id.
enum TLinkDialogId : int {
    ldCreateTarget = 57,   // "Create a Target"
    ldLinkWithinPage = 58, // "Link within this page"
    ldLinkToPage = 59,     // "Link to another page"
    ldLinkToUrl = 60,      // "Link to a remote page (URL)"
    ldLinkToEmail = 61,    // "Link to e-mail address"
};

// The HREF is the TURL base; the NAME is the target name, empty for a plain link.
class TStorageObjectAnchor : public TStorageObject, public TURL
{
  public:
    // parent is the text element whose characters the anchor covers. Nothing
    // is registered with the view yet.
    TStorageObjectAnchor(TStorageObject* parent, TViewServices* view);
    // Takes the anchor out of the view's registry (and out of its last target).
    ~TStorageObjectAnchor() override;
    // A page's links and targets are made and freed by the thousand, as it
    // is read and closed: they come from a piece pool of each thread and go
    // back to it for the next ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    TElementKind GetKind() override;
    // The open tag only: <A, HREF when the link has a scheme, host or path,
    // NAME when there is one, the extra attributes, >.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    // The anchor writes an HREF: it links somewhere, whether or not it also
    // names a target.
    bool HasHref();
    int Layout(int left, int right) override;
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    int LButtonDown(unsigned flags, const TPoint& p) override;
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // Opens the link or target dialog that fits what the anchor holds; true
    // after OK, false (and nothing changed) after Cancel.
    bool EditProperties() override;
    TStorageObjectAnchor* AsAnchor(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsAnchor(e);
    }

    // The NAME itself: the view's duplicate-name warning edits it in place.
    std::string& GetName() { return fName; }
    const std::string& GetName() const { return fName; }
    // NAME := name without leading and trailing blanks, registered with the
    // view again under it (the view asks the user about a name in use; an
    // empty name stays unregistered). Answers 1.
    int SetName(std::string name);
    // As SetName, but only with a view and only when name differs from NAME
    // other than in case. Answers 1.
    int ChangeName(const std::string& name);
    int GetSpareA() const { return fSpareA; }
    int GetSpareB() const { return fSpareB; }
    int SetSpareA(int value);
    int SetSpareB(int value);

    // The tags kept from the page that were open where the link began (the
    // innermost, naming the rest): a browser keeps them around the link and
    // any tag begun after it inside, whatever tag ends first. A link read
    // from a page knows this order, even when no tag was open; one made in
    // the program does not, and its characters' kept tags go inside it.
    void SetKeptAround(TKeptTagRef around)
    {
        fKeptAround = std::move(around);
        fKnowsKeptOrder = true;
    }
    bool KnowsKeptOrder() const { return fKnowsKeptOrder; }
    const TKeptTagRef& GetKeptAround() const { return fKeptAround; }

    // Runs a link or target dialog through the elements' dialogs
    // (TElementDialogs), for callers that make their anchor only after OK: the
    // text element's link and target commands.
    static int RunDialog(int dialogId, TViewServices* view, std::string& text);

  private:
    int RunLinkDialog(int dialogId, std::string& text);

    std::string fName;
    // Kept for the element's own record; nothing reads them.
    int fSpareA = 0;
    int fSpareB = 0;
    TKeptTagRef fKeptAround;
    bool fKnowsKeptOrder = false;
};
