#include "document/TStorageObjectAnchor.h"

#include "document/TElementDialogs.h"
#include "document/TManipulationObject.h"
#include "document/TViewServices.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TTextStream.h"

#include <ostream>
#include <string_view>
#include <utility>

namespace
{

TPiecePool& AnchorPool()
{
    static_assert(alignof(TStorageObjectAnchor) <= alignof(void*), "a pool aligns as pointers");
    thread_local TPiecePool pool(sizeof(TStorageObjectAnchor));
    return pool;
}

// Only the space character counts as a blank here.
std::string TrimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

void* TStorageObjectAnchor::operator new(std::size_t size)
{
    return TakePooled<TStorageObjectAnchor>(AnchorPool(), size);
}

void TStorageObjectAnchor::operator delete(void* block, std::size_t size) noexcept
{
    GivePooled<TStorageObjectAnchor>(AnchorPool(), block, size);
}

TStorageObjectAnchor::TStorageObjectAnchor(TStorageObject* parent, TViewServices* view)
    : TStorageObject(parent, view)
{
}

TStorageObjectAnchor::~TStorageObjectAnchor()
{
    if (fView) {
        fView->UnregisterTarget(this);
        if (fView->GetLastTarget() == this)
            fView->SetLastTarget(nullptr);
    }
}

TElementKind TStorageObjectAnchor::GetKind()
{
    return ekAnchor;
}

bool TStorageObjectAnchor::HasHref()
{
    return !GetScheme()->empty() || !GetHost()->empty() || !GetPath()->empty();
}

int TStorageObjectAnchor::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    // A port alone makes no link. The column counts the value only: the text
    // writer's wrapping has always measured this tag so. The fixed parts of
    // the tag go out joined, each put being a call into the stream.
    const bool href = HasHref();
    const bool named = !fName.empty();
    PutText(out, href ? "<A HREF = \"" : named ? "<A NAME = \"" : "<A");
    if (href) {
        WriteValue(out, pageFolder, column);
        if (named)
            PutText(out, "\" NAME = \"");
    }
    if (named) {
        // Escaped, so that a name holding a quote cannot end the attribute early.
        WriteEscaped(out, fName, column);
        column += 9;
    }
    const std::string* extra = FindExtraAttributes();
    if (extra && !extra->empty()) {
        PutText(out, href || named ? "\" " : " ");
        PutText(out, *extra);
        column += int(extra->size()) + 1;
        PutText(out, ">");
    } else {
        PutText(out, href || named ? "\">" : ">");
    }
    column += 3;
    return column;
}

int TStorageObjectAnchor::Layout(int, int)
{
    return 0;
}

int TStorageObjectAnchor::LButtonDblClk(unsigned, const TPoint&)
{
    return 1;
}
int TStorageObjectAnchor::LButtonDown(unsigned, const TPoint&)
{
    return 1;
}
int TStorageObjectAnchor::RButtonDown(unsigned, const TPoint&)
{
    return 1;
}

bool TStorageObjectAnchor::EditProperties()
{
    const std::string pageFolder = FolderOf(fView ? fView->GetDocPath() : std::string());
    std::string text;
    GetRelativeText(text, pageFolder);
    const std::string shown = text;

    int dialog;
    if (!text.empty() && text[0] == '#') {
        // The dialog gives the "#" back in front of the chosen target.
        text.erase(0, 1);
        dialog = ldLinkWithinPage;
    } else if (EqualsNoCase(*GetScheme(), "mailto")) {
        dialog = ldLinkToEmail;
    } else if (!GetScheme()->empty()) {
        dialog = ldLinkToUrl;
    } else if (!fName.empty()) {
        // Renaming a target: the name is taken as the dialog gives it and the
        // anchor stays registered under it.
        std::string name = fName;
        if (RunLinkDialog(ldCreateTarget, name) != IDOK)
            return false;
        fName = name;
        return true;
    } else {
        dialog = ldLinkToPage;
    }
    if (RunLinkDialog(dialog, text) != IDOK)
        return false;
    // A link given back as it was shown stays as it is: parsed again, a
    // root-relative one would lose its final "/".
    if (text != shown)
        SetText(text, pageFolder);
    return true;
}

int TStorageObjectAnchor::SetName(std::string name)
{
    if (fView)
        fView->UnregisterTarget(this);
    // Trimmed in the copy the call made: a page reads thousands of targets.
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
        name.clear();
    } else {
        name.erase(name.find_last_not_of(' ') + 1);
        name.erase(0, first);
    }
    fName = std::move(name);
    if (fView)
        fView->RegisterTarget(this);
    return 1;
}

int TStorageObjectAnchor::ChangeName(const std::string& name)
{
    if (!fView || EqualsNoCase(name, fName))
        return 1;
    fView->UnregisterTarget(this);
    fName = TrimBlanks(name);
    fView->RegisterTarget(this);
    return 1;
}

int TStorageObjectAnchor::SetSpareA(int value)
{
    fSpareA = value;
    return 1;
}

int TStorageObjectAnchor::SetSpareB(int value)
{
    fSpareB = value;
    return 1;
}

int TStorageObjectAnchor::RunLinkDialog(int dialogId, std::string& text)
{
    return RunDialog(dialogId, fView, text);
}

int TStorageObjectAnchor::RunDialog(int dialogId, TViewServices* view, std::string& text)
{
    return ElementDialogs().RunLinkDialog(dialogId, view, text);
}
