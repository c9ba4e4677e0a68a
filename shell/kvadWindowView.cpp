#include "shell/kvadWindowView.h"

#include "dialogs/SmallDialogRuns.h"
#include "document/TSOLayout.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "resources/TStringTable.h"
#include "settings/TAppData.h"
#include "shell/TAppServices.h"
#include "shell/TScroller.h"
#include "shell/TViewWindow.h"
#include "shell/kvadApp.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace
{

// The old platform's system cursors.
constexpr int kArrowCursor = 32512;
constexpr int kWaitCursor = 32514;

void PutButtonUp(TButtonGadget* button)
{
    if (button)
        button->SetButtonState(TButtonGadget::Up);
}

void PutToolBarButtonsUp()
{
    PutButtonUp(BoldButton);
    PutButtonUp(ItalicButton);
    PutButtonUp(CenterButton);
    PutButtonUp(BackgroundButton);
}

// The rest of a name read as the C library's atol reads it (leading white
// space, a sign, then digits; no digits read as 0), except that a number
// beyond what an int holds saturates instead of overflowing.
int ReadNumber(const std::string& text, std::size_t from)
{
    std::size_t i = from;
    while (i < text.size() && std::isspace((unsigned char)text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -value : value);
}

// format with each "%s" replaced, in order, by the next of the texts. The
// texts are put in as they are, never read as formats.
std::string Substitute(const std::string& format, std::initializer_list<std::string> texts)
{
    std::string out;
    auto next = texts.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' &&
            next != texts.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

bool IsFileNameCharacter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
           c == '_' || c == '-' || c == '.' || c == '+';
}

// Whether element is tree itself or lies in it; compares pointers only.
bool HoldsElement(TStorageObject* tree, const TStorageObject* element)
{
    if (tree == element)
        return true;
    for (TStorageObject* child : tree->GetChildren())
        if (HoldsElement(child, element))
            return true;
    return false;
}

// String ids of the file-name warnings: one character changed, several.
constexpr int kOneBadCharacterString = 68;
constexpr int kBadCharactersString = 69;

} // namespace

kvadWindowView::kvadWindowView()
{
    // The registry starts with room for 11 names.
    fTargets.reserve(11);
    PutToolBarButtonsUp();
    MakeRoot();
}

kvadWindowView::~kvadWindowView()
{
    PutToolBarButtonsUp();
    // The moved element is looked for, never asked: it may be gone already.
    TStorageObject* moved = kvadApp::GetMovedElement();
    TStorageObject* root = TStorageObject::RootOfView(this);
    if (moved && root && HoldsElement(root, moved))
        kvadApp::CancelMove();
    DeleteRoot();
}

void kvadWindowView::MakeRoot()
{
    // The page root: a TStorageObjectMain with no parent and this view.
    fRoot = new TStorageObjectMain(nullptr, this);
}

void kvadWindowView::DeleteRoot()
{
    delete fRoot;
    fRoot = nullptr;
}

TStorageObjectMain* kvadWindowView::GetRoot()
{
    return fRoot;
}

bool kvadWindowView::IsModified()
{
    return fModified != 0;
}

bool kvadWindowView::SetModified()
{
    fModified = 1;
    return true;
}

int kvadWindowView::GetDocHeight()
{
    return fDocHeight;
}

bool kvadWindowView::SetDocHeight(int height)
{
    fDocHeight = height;
    return true;
}

int kvadWindowView::GetDocWidth()
{
    return fDocWidth;
}

bool kvadWindowView::ExtendDocWidth(unsigned width)
{
    // Widths beyond what an int holds cannot be a page; they widen it to the
    // greatest width instead of turning negative.
    const int newWidth = width > unsigned(INT_MAX) ? INT_MAX : int(width);
    if (fDocWidth >= newWidth)
        return false;
    fDocWidth = newWidth;
    if (!fWindow || fWindow->GetClientSize().cx >= fDocWidth)
        return true;
    TScroller& scroller = fWindow->GetScroller();
    scroller.EnableScrollBar(TScrollBarSide::Horizontal, true);
    scroller.SetRange(TAppData::Get(sidRightMargin) + fDocWidth - scroller.XPage(),
                      scroller.YRange());
    scroller.SetAutoMode(true);
    return true;
}

void kvadWindowView::LayoutPage()
{
    const TSize client = fWindow ? fWindow->GetClientSize() : TSize();
    if (client.cx <= 0 || client.cy <= 0)
        return;
    fNeedLayout = 0;
    fDocHeight = TAppData::Get(sidTopMargin);
    fDocWidth = client.cx;
    // The scroller's line step (the height of a blank in the default
    // character format) is set here with the window life of the view.
    // The elements grow the page through SetDocHeight and ExtendDocWidth.
    if (TSOLayout* root = TStorageObject::RootOfView(this))
        root->Layout(TAppData::Get(sidLeftMargin), client.cx - TAppData::Get(sidRightMargin));
    UpdateScrollBars();
    if (fFirstLayout) {
        fFirstLayout = 0;
        fLoading = 0;
        ShowArrowCursor();
    }
}

void kvadWindowView::RequestLayout()
{
    fNeedLayout = 1;
}

TSOLayout* kvadWindowView::InsertPoint(bool select)
{
    TSOLayout* root = TStorageObject::RootOfView(this);
    TStorageObject* container = root ? root->GetActiveContainer() : nullptr;
    if (!container)
        return nullptr;
    // A new element goes after a list, never into it: the list is selected
    // and its container answered.
    TStorageObject* list = nullptr;
    if (container->GetKind() == ekListItem && container->GetParent())
        list = container->GetParent();
    else if (container->GetKind() == ekList)
        list = container;
    if (list) {
        if (select)
            list->Select();
        return dynamic_cast<TSOLayout*>(list->GetParent());
    }
    return dynamic_cast<TSOLayout*>(container);
}

TSOLayout* kvadWindowView::GetInsertPoint()
{
    return InsertPoint(true);
}

TSOLayout* kvadWindowView::PeekInsertPoint()
{
    return InsertPoint(false);
}

kvadApp* kvadWindowView::GetApp()
{
    return kvadApp::Instance();
}

kvadMainFrame* kvadWindowView::GetMainWindow()
{
    kvadApp* app = GetApp();
    return app ? app->GetMainWindow() : nullptr;
}

void kvadWindowView::ShowWaitCursor()
{
    if (fWindow)
        fWindow->SetMainWindowCursor(kWaitCursor);
}

void kvadWindowView::ShowArrowCursor()
{
    if (fLoading)
        return;
    if (fWindow)
        fWindow->SetMainWindowCursor(kArrowCursor);
}

void kvadWindowView::UpdateScrollBars()
{
    if (!fWindow)
        return;
    fInScrollUpdate = 1;
    TScroller& scroller = fWindow->GetScroller();
    const TSize client = fWindow->GetClientSize();

    if (client.cy < fDocHeight) {
        scroller.EnableScrollBar(TScrollBarSide::Vertical, true);
        scroller.SetRange(scroller.XRange(),
                          fDocHeight + TAppData::Get(sidBottomMargin) - scroller.YPage());
    } else {
        scroller.ScrollTo(scroller.XPos(), 0);
        scroller.EnableScrollBar(TScrollBarSide::Vertical, false);
        scroller.SetRange(scroller.XRange(), 1);
    }

    if (client.cx < fDocWidth) {
        scroller.EnableScrollBar(TScrollBarSide::Horizontal, true);
        scroller.SetRange(fDocWidth + TAppData::Get(sidRightMargin) - scroller.XPage(),
                          scroller.YRange());
    } else {
        scroller.ScrollTo(0, scroller.YPos());
        scroller.EnableScrollBar(TScrollBarSide::Horizontal, false);
        scroller.SetRange(1, scroller.YRange());
    }

    scroller.SetAutoMode(client.cy < fDocHeight || client.cx < fDocWidth);
    fInScrollUpdate = 0;
}

void kvadWindowView::AddCounter()
{
    ++fCounterCount;
}

void kvadWindowView::RemoveCounter()
{
    if (fCounterCount > 0)
        --fCounterCount;
}

int kvadWindowView::GetCounterCount()
{
    return fCounterCount;
}

bool kvadWindowView::CleanFileName(std::string& name)
{
    const std::string given = name;
    int changed = 0;
    for (char& c : name) {
        if (!IsFileNameCharacter((unsigned char)c)) {
            c = '_';
            ++changed;
        }
    }
    if (changed == 0)
        return false;
    const int id = changed == 1 ? kOneBadCharacterString : kBadCharactersString;
    ShowMessageBox(Substitute(LoadResString(id), {given, name}), "Warning",
                   MB_OK | MB_ICONINFORMATION);
    return true;
}

bool kvadWindowView::SetLastTarget(TStorageObjectAnchor* anchor)
{
    fLastTarget = anchor;
    return true;
}

TStorageObjectAnchor* kvadWindowView::GetLastTarget()
{
    return fLastTarget;
}

bool kvadWindowView::RequestDelete()
{
    fDeletePending = 1;
    return true;
}

bool kvadWindowView::RegisterTarget(TStorageObjectAnchor* anchor)
{
    if (!anchor || anchor->GetName().empty())
        return false;
    if (std::find(fTargets.begin(), fTargets.end(), anchor) != fTargets.end())
        return false;
    // Each walk compares with the name as it stands after the answers so far;
    // a name edited on OK is checked again from the first entry, and Ignore
    // (or closing the warning) keeps the name as it is.
    bool walkAgain = true;
    while (walkAgain) {
        walkAgain = false;
        for (std::size_t i = 0; i < fTargets.size(); ++i) {
            if (!EqualsNoCase(fTargets[i]->GetName(), anchor->GetName()))
                continue;
            std::string proposal = anchor->GetName();
            MakeUniqueTargetName(proposal);
            walkAgain = AskDuplicateName(proposal, anchor->GetName()) == IDOK;
        }
    }
    return StoreTarget(anchor);
}

bool kvadWindowView::UnregisterTarget(TStorageObjectAnchor* anchor)
{
    // By identity, not by name: an anchor whose name has been emptied or
    // changed since it was registered must not stay behind when it goes.
    const auto end = std::remove(fTargets.begin(), fTargets.end(), anchor);
    if (anchor == nullptr || end == fTargets.end())
        return false;
    fTargets.erase(end, fTargets.end());
    return true;
}

bool kvadWindowView::StoreTarget(TStorageObjectAnchor* anchor)
{
    fTargets.push_back(anchor);
    return true;
}

bool kvadWindowView::MakeUniqueTargetName(std::string& name)
{
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    name += '_';
    int n = 1;
    for (TStorageObjectAnchor* anchor : fTargets) {
        const std::string& other = anchor->GetName();
        if (!StartsWithNoCase(other, name))
            continue;
        const int used = ReadNumber(other, name.size());
        if (used >= n)
            n = used == INT_MAX ? INT_MAX : used + 1;
    }
    name += std::to_string(n);
    return true;
}

bool kvadWindowView::EnumTargets(TTargetNameSink* sink)
{
    if (!sink)
        return false;
    for (auto it = fTargets.rbegin(); it != fTargets.rend(); ++it)
        sink->AddName((*it)->GetName().c_str());
    return true;
}

int kvadWindowView::AskDuplicateName(const std::string& proposal, std::string& name)
{
    return RunDuplicateInputNameDialog(proposal, name);
}

void kvadWindowView::SetWindow(TViewWindow* window)
{
    fWindow = window;
    if (fWindow)
        fWindow->SetBackgroundColor(fBackgroundColor);
}

TScroller* kvadWindowView::GetScroller()
{
    return fWindow ? &fWindow->GetScroller() : nullptr;
}

TRect kvadWindowView::GetClientRect()
{
    if (!fWindow)
        return TRect();
    return TRect(TPoint(0, 0), fWindow->GetClientSize());
}

void kvadWindowView::Invalidate(bool erase)
{
    if (fWindow)
        fWindow->Invalidate(erase);
}

void kvadWindowView::UpdateWindow()
{
    if (fWindow)
        fWindow->UpdateWindow();
}

void kvadWindowView::SetBackgroundColor(COLORREF color)
{
    fBackgroundColor = color;
    if (fWindow)
        fWindow->SetBackgroundColor(color);
}
