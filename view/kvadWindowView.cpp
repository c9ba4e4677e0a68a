#include "view/kvadWindowView.h"

#include "document/TAppServices.h"
#include "document/TNamesFromFile.h"
#include "document/TSOLayout.h"
#include "document/TScroller.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectMain.h"
#include "document/TViewWindow.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TDC.h"
#include "platform/TFileDialog.h"
#include "platform/TSaveFile.h"
#include "platform/TTextStream.h"
#include "reader/Parse.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "settings/TAppData.h"
#include "settings/TCharData.h"
#include "settings/TFontBuilder.h"
#include "text/TMOText.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"
#include "view/TViewDialogs.h"
#include "view/TViewHost.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <memory>
#include <new>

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
// The program's title, the close question's text after the page's title, and
// the names the file dialog offers.
constexpr int kProgramTitleString = 1;
constexpr int kCloseQuestionString = 38;
constexpr int kIndexHtmString = 41;
constexpr int kIndexHtmlString = 42;

const char kSaveErrorCaption[] = "Save error";
const char kNotSavedFormat[] = "The file \"%s\" was not successfully saved.";
const char kCannotSaveAsFormat[] = "Cannot save as file \"%s\"";
const char kBackupFailedFormat[] =
    "The backup copy \"%s\" could not be written.\rThe previous backup copy is kept.";
// A pipe or a device named like a page would hold the program; it is not read.
const char kNotAFileFormat[] = "\"%s\" is not a regular file and cannot be opened.";
// Asked before a reload throws changes away, after the page's title.
const char kReloadQuestion[] = " has changed. Reload it and lose the changes?";
// Asked when the name finally saved is not the one picked in the dialog.
const char kReplaceQuestionFormat[] = "The file \"%s\" already exists.\rDo you want to replace it?";

// The top byte that makes a colour palette-relative.
constexpr COLORREF kPaletteRelative = 0x02000000;

// The extension of the last component of path with its dot, as the C
// library's path splitting gives it: from the last dot on, "" without one.
std::string ExtensionWithDot(const std::string& path)
{
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Whether a file can be written at path: a temporary file beside it can be
// made. Nothing is left behind and an existing file is not touched.
bool CanWriteAt(const std::string& path)
{
    TTextOutStream test(path);
    const bool open = test.IsOpen();
    test.Abandon();
    return open;
}

} // namespace

kvadWindowView::kvadWindowView()
{
    // The registry starts with room for 11 names.
    fTargets.Reserve(11);
    PutToolBarButtonsUp();
    MakeRoot();
}

kvadWindowView::~kvadWindowView()
{
    PutToolBarButtonsUp();
    CancelMoveOfThisPage();
    DeleteRoot();
}

void kvadWindowView::CancelMoveOfThisPage()
{
    // The moved element is looked for, never asked: it may be gone already.
    TStorageObject* moved = TAppServices::GetMovedElement();
    TStorageObject* root = TStorageObject::RootOfView(this);
    if (moved && root && HoldsElement(root, moved))
        TAppServices::CancelMove();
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
    // Only a whole page is laid out: a dialog run while the page is read
    // lets the window paint, and the layout then waits for the end.
    if (fReading)
        return;
    const TSize client = fWindow ? fWindow->GetClientSize() : TSize();
    if (client.cx <= 0 || client.cy <= 0)
        return;
    fNeedLayout = 0;
    fDocHeight = TAppData::Get(sidTopMargin);
    fDocWidth = client.cx;
    SetLineStep();
    // The elements grow the page through SetDocHeight and ExtendDocWidth.
    // Memory that runs out while a page lays out stops the layout, not the
    // program: what was laid out stays, the rest keeps its old places.
    try {
        if (TSOLayout* root = TStorageObject::RootOfView(this)) {
            TLayoutDC measuring(this);
            root->Layout(TAppData::Get(sidLeftMargin), client.cx - TAppData::Get(sidRightMargin));
        }
    } catch (const std::bad_alloc&) {
    }
    UpdateScrollBars();
    if (fFirstLayout) {
        fFirstLayout = 0;
        fLoading = 0;
        ShowArrowCursor();
    }
    ShowDeferredMessages();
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
    TViewHost* host = TViewHost::Installed();
    return host ? host->GetApp() : nullptr;
}

TAppServices* kvadWindowView::GetAppServices()
{
    TViewHost* host = TViewHost::Installed();
    return host ? host->GetAppServices() : nullptr;
}

kvadMainFrame* kvadWindowView::GetMainWindow()
{
    TViewHost* host = TViewHost::Installed();
    return host ? host->GetMainWindow() : nullptr;
}

void kvadWindowView::OpenPreferences()
{
    if (TViewHost* host = TViewHost::Installed())
        host->ShowPreferences();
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

void kvadWindowView::ShowMessageLater(const std::string& text, const std::string& caption,
                                      unsigned type)
{
    fDeferredMessages.push_back({text, caption, type});
}

void kvadWindowView::ShowDeferredMessages()
{
    if (fPainting != 0)
        return;
    while (!fDeferredMessages.empty()) {
        const TDeferredMessage message = fDeferredMessages.front();
        fDeferredMessages.erase(fDeferredMessages.begin());
        ShowMessageBox(message.text, message.caption, message.type);
    }
}

bool kvadWindowView::RegisterTarget(TStorageObjectAnchor* anchor)
{
    if (!anchor || anchor->GetName().empty())
        return false;
    if (fTargets.Contains(anchor))
        return false;
    // Each walk compares with the name as it stands after the answers so far;
    // a name edited on OK is checked again from the first entry, and Ignore
    // (or closing the warning) keeps the name as it is.
    // A name read from a page stays as the page has it.
    bool walkAgain = !TNamesFromFile::Active();
    while (walkAgain) {
        walkAgain = false;
        const std::vector<TStorageObjectAnchor*>& entries = fTargets.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == nullptr || !EqualsNoCase(entries[i]->GetName(), anchor->GetName()))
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
    return anchor != nullptr && fTargets.Remove(anchor);
}

bool kvadWindowView::StoreTarget(TStorageObjectAnchor* anchor)
{
    fTargets.Add(anchor);
    return true;
}

bool kvadWindowView::MakeUniqueTargetName(std::string& name)
{
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    name += '_';
    int n = 1;
    fTargets.ForEach([&](TStorageObjectAnchor* anchor) {
        const std::string& other = anchor->GetName();
        if (!StartsWithNoCase(other, name))
            return;
        const int used = ReadNumber(other, name.size());
        if (used >= n)
            n = used == INT_MAX ? INT_MAX : used + 1;
    });
    name += std::to_string(n);
    return true;
}

bool kvadWindowView::EnumTargets(TTargetNameSink* sink)
{
    if (!sink)
        return false;
    fTargets.ForEachBackwards(
        [sink](TStorageObjectAnchor* anchor) { sink->AddName(anchor->GetName().c_str()); });
    return true;
}

int kvadWindowView::AskDuplicateName(const std::string& proposal, std::string& name)
{
    return ViewDialogs().RunDuplicateInputNameDialog(proposal, name);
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

// --- The window's life --------------------------------------------------------

std::string kvadWindowView::GetDocTitle() const
{
    return fDocPath.empty() ? std::string("Untitled") : FileNameOf(fDocPath);
}

TStorageObject* kvadWindowView::GetSelectedElement()
{
    TSOLayout* root = TStorageObject::RootOfView(this);
    auto* container = root ? dynamic_cast<TSOLayout*>(root->GetActiveContainer()) : nullptr;
    return container ? container->GetSelectedChild() : nullptr;
}

void kvadWindowView::ReadPage(std::istream& in, bool importText)
{
    if (!fRoot)
        return;
    fReading = 1;
    Parse reader(in, fRoot, this, 0);
    if (importText)
        reader.ImportText();
    else
        reader.ParseContent();
    fReading = 0;
}

void kvadWindowView::ShowPageBackground()
{
    if (!fRoot)
        return;
    const int shown = fRoot->GetBackgroundBitmap() != nullptr ? 1 : 0;
    fRoot->SetShowBackground(shown);
    fBackgroundShown = shown;
    SetBackgroundColor((fRoot->GetBackgroundColor() & 0xFFFFFF) | kPaletteRelative);
}

void kvadWindowView::SetLineStep()
{
    if (!fWindow)
        return;
    std::unique_ptr<TDC> dc = fWindow->CreateInfoDC();
    if (!dc)
        return;
    // The default format: no object, no link, size code 0, step 0, style 0.
    TFontBuilder::Select(*dc, TCharData());
    const int step = dc->GetTextExtent(" ").cy;
    if (step > 0)
        fWindow->GetScroller().SetLineSize(step, step);
}

std::unique_ptr<TTextInStream> kvadWindowView::OpenPageFile()
{
    // A page's lone CRs end lines, as they do in a browser: dropped, they would
    // join the words on either side of them.
    auto in = std::make_unique<TTextInStream>(fDocPath, TTextInStream::TLineEnds::LoneCRToo);
    if (in->IsNotRegularFile())
        ShowMessageBox(Substitute(kNotAFileFormat, {fDocPath}), LoadResString(kProgramTitleString),
                       MB_OK | MB_ICONEXCLAMATION);
    return in;
}

void kvadWindowView::SetupWindow()
{
    std::unique_ptr<TTextInStream> in;
    if (!fDocPath.empty()) {
        in = OpenPageFile();
        // The page stays empty, and without the name a save would put a file
        // in the pipe's place.
        if (in->IsNotRegularFile())
            SetDocPath("");
        if (!in->IsOpen())
            in.reset();
    }
    if (in) {
        fLoading = 1;
        ShowWaitCursor();
        const std::string extension = ExtensionWithDot(fDocPath);
        const bool isText = EqualsNoCase(extension, ".txt");
        ReadPage(*in, isText);
        if (isText || EqualsNoCase(extension, ".tpl"))
            SetModified();
        if (!EqualsNoCase(extension, ".htm") && !EqualsNoCase(extension, ".html"))
            SetDocPath("");
    }
    ShowPageBackground();
    fNeedLayout = 1;
    fFirstLayout = 1;
    SetLineStep();
    in.reset();

    if (fRoot) {
        std::string& head = *fRoot->GetHeadText();
        if (FindNoCase(head, "!DOCTYPE") == std::string::npos) {
            std::string docType;
            TAppData::GetString(sidDefaultDocType, docType);
            if (!head.empty() && !docType.empty())
                head += "\r\n";
            head += docType;
        }
    }
}

void kvadWindowView::Paint(TDC& dc, const TRect& clip)
{
    if (fReading)
        return;
    ++fPainting;
    if (fNeedLayout)
        LayoutPage();
    // The same for painting: the rest of the page stays unpainted this time.
    try {
        if (fRoot)
            fRoot->Paint(dc, clip);
    } catch (const std::bad_alloc&) {
    }
    --fPainting;
}

void kvadWindowView::PaintClient(TDC& dc, const TRect& clientRect)
{
    // A layout may scroll the page back, so the origin is read after it.
    ++fPainting;
    if (fNeedLayout)
        LayoutPage();
    --fPainting;
    TPoint origin;
    if (TScroller* scroller = GetScroller())
        origin = TPoint(scroller->XPos(), scroller->YPos());
    dc.SetClipRect(clientRect);
    dc.SetWindowOrg(origin);
    Paint(dc, clientRect.OffsetBy(origin.x, origin.y));
}

void kvadWindowView::EvSize()
{
    if (fInScrollUpdate)
        return;
    LayoutPage();
    Invalidate(true);
    if (TStorageObject* selected = GetSelectedElement())
        selected->Select();
    else if (fRoot)
        fRoot->Select();
}

void kvadWindowView::EvSetFocus()
{
    if (TStorageObject* selected = GetSelectedElement())
        selected->Select();
    else if (fRoot)
        fRoot->Select();
    if (!fRoot || !fRoot->GetChildren().empty())
        return;
    // An empty page always gets one text element. That is no change of the
    // page: the modified mark stays as it was found, set or not.
    const int modified = fModified;
    if (TSOLayout* point = GetInsertPoint()) {
        auto* text = new TStorageObjectText(point, this, pkP);
        if (point->InsertChild(text, 1, 1))
            text->Select();
    }
    fModified = modified;
}

void kvadWindowView::EvKillFocus()
{
    if (!fWindow)
        return;
    fWindow->HideCaret();
    fWindow->DestroyCaret();
}

bool kvadWindowView::ChooseSavePath(std::string& path)
{
    const bool htmlExtension = TAppData::Get(sidUseHTMLExtension) != 0;
    TOpenSaveData data;
    data.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER;
    data.filter =
        htmlExtension ? "HTML files (*.html)|*.html;*.htm|" : "HTML files (*.htm)|*.html;*.htm|";
    data.fileName = LoadResString(htmlExtension ? kIndexHtmlString : kIndexHtmString);
    if (!RunFileDialog(TFileDialogKind::Save, data) || data.fileName.empty())
        return false;
    const std::string chosen = data.fileName;
    std::string name = FileNameOf(chosen);
    if (name.empty())
        return false;
    if (ExtensionWithDot(name).empty())
        name += htmlExtension ? ".html" : ".htm";
    CleanFileName(name);
    path = FolderOf(chosen) + name;
    // The dialog asked about overwriting the name picked; a name changed
    // since then is asked about here.
    if (path != chosen && FileExists(path)) {
        const int answer =
            ShowMessageBox(Substitute(kReplaceQuestionFormat, {path}),
                           LoadResString(kProgramTitleString), MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES)
            return false;
    }
    return true;
}

TSaveResult kvadWindowView::WritePage(const std::string& pathBefore, TSaveFile* backup)
{
    if (!fRoot)
        return TSaveResult::Failed;
    const std::string path = fDocPath;
    // The page reaches the file through a temporary file beside it, renamed
    // over it only when every byte was written: a failure leaves the old
    // file, and the mark says the page still has unsaved changes.
    TTextOutStream out(path);
    bool written = out.IsOpen();
    const int wasModified = fModified;
    if (written) {
        fModified = 0;
        int column = 0;
        fRoot->WriteHtml(out, FolderOf(path), column);
        // A stream that went bad dropped what followed: it is no page.
        out.flush();
        if (out.good()) {
            // Every byte of the page is in its temporary file: the backup
            // of the old page goes in place first, so that the old page is
            // never lost with neither file holding it.
            if (backup && !backup->Commit())
                ShowMessageBox(Substitute(kBackupFailedFormat, {backup->FinalPath()}),
                               kSaveErrorCaption, MB_OK | MB_ICONEXCLAMATION);
            written = out.Commit();
        } else {
            out.Abandon();
            written = false;
        }
    }
    if (written)
        return TSaveResult::Saved;
    if (wasModified)
        fModified = 1;
    ShowMessageBox(Substitute(kNotSavedFormat, {path}), kSaveErrorCaption, MB_OK);
    SetDocPath(pathBefore);
    return TSaveResult::Failed;
}

TSaveResult kvadWindowView::SaveRoad(TSaveFile* backup)
{
    const std::string pathBefore = fDocPath;
    if (fDocPath.empty()) {
        std::string path;
        if (!ChooseSavePath(path))
            return TSaveResult::Cancelled;
        SetDocPath(path);
        if (!CanWriteAt(path)) {
            ShowMessageBox(Substitute(kNotSavedFormat, {path}), kSaveErrorCaption, MB_OK);
            SetDocPath(pathBefore);
            return TSaveResult::Failed;
        }
    }
    return WritePage(pathBefore, backup);
}

std::unique_ptr<TSaveFile> kvadWindowView::MakeBackup()
{
    if (TAppData::Get(sidAutoSave) == 0 || fDocPath.empty() || !IsRegularFile(fDocPath))
        return nullptr;
    const std::string backup = ReplaceExtension(fDocPath, ".bck");
    // A page that is itself called ".bck" is never deleted for its own copy.
    if (backup == fDocPath)
        return nullptr;
    // The new copy replaces the old one only when whole and only when the
    // page is saved, and a link standing in its place is replaced, not
    // written through. A copy that cannot be made keeps the old one and does
    // not stop the save.
    auto copy = std::make_unique<TSaveFile>(backup, TSaveFile::TLinks::Replace);
    if (copy->IsOpen() && copy->WriteCopyOf(fDocPath))
        return copy;
    ShowMessageBox(Substitute(kBackupFailedFormat, {backup}), kSaveErrorCaption,
                   MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
}

TSaveResult kvadWindowView::CmFileSave()
{
    std::unique_ptr<TSaveFile> backup = MakeBackup();
    return SaveRoad(backup.get());
}

void kvadWindowView::CmFileSaveAs()
{
    std::string path;
    if (!ChooseSavePath(path))
        return;
    const std::string pathBefore = fDocPath;
    SetDocPath(path);
    if (!CanWriteAt(path)) {
        ShowMessageBox(Substitute(kCannotSaveAsFormat, {path}), kSaveErrorCaption, MB_OK);
        SetDocPath(pathBefore);
        return;
    }
    WritePage(pathBefore);
}

void kvadWindowView::CmFileClose()
{
    if (fWindow)
        fWindow->CloseWindow();
}

bool kvadWindowView::CanClose()
{
    // The page's path goes into the recent-file list when the window really
    // closes (the document manager does it then), not when it is asked.
    if (!fModified)
        return true;
    const int answer =
        ShowMessageBox(GetDocTitle() + LoadResString(kCloseQuestionString),
                       LoadResString(kProgramTitleString), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    // A save that failed has been reported; the window stays so that the
    // changes are not lost with it.
    if (answer == IDYES)
        return SaveRoad() == TSaveResult::Saved;
    return true;
}

void kvadWindowView::CmReload()
{
    std::unique_ptr<TTextInStream> in;
    if (!fDocPath.empty()) {
        in = OpenPageFile();
        // What took the file's place is not read, and the page stays as it is.
        if (in->IsNotRegularFile())
            return;
    }
    if (fModified) {
        const int answer =
            ShowMessageBox(GetDocTitle() + kReloadQuestion, LoadResString(kProgramTitleString),
                           MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES)
            return;
    }
    CancelMoveOfThisPage();
    if (TScroller* scroller = GetScroller())
        scroller->ScrollTo(0, 0);
    if (fWindow)
        fWindow->HideCaret();
    DeleteRoot();
    MakeRoot();
    PutButtonUp(BackgroundButton);
    fModified = 0;
    fBackgroundShown = 0;
    fNeedLayout = 1;
    fFirstLayout = 1;
    fInScrollUpdate = 0;
    // Nothing of the old page may be acted on later.
    fLastTarget = nullptr;
    fDeletePending = 0;

    if (in && in->IsOpen()) {
        fLoading = 1;
        ShowWaitCursor();
        ReadPage(*in, false);
    }
    ShowPageBackground();
    if (fWindow && fRoot) {
        if (std::unique_ptr<TDC> dc = fWindow->CreateClientDC())
            fRoot->DrawSelection(*dc, fRoot);
    }
    Invalidate(true);
    UpdateWindow();
}

bool kvadWindowView::ProcessCommand(int id)
{
    if (ProcessOutsideCommand(id))
        return true;
    if (ProcessSearchCommand(id))
        return true;
    switch (id) {
    case CM_FILESAVE:
        CmFileSave();
        return true;
    case CM_FILESAVEAS:
        CmFileSaveAs();
        return true;
    case CM_FILECLOSE:
        CmFileClose();
        return true;
    case CM_FILERELOAD:
        CmReload();
        return true;
    default:
        return ProcessTableCommand(id);
    }
}

void kvadWindowView::CommandEnable(TCommandEnabler& enabler)
{
    if (OutsideCommandEnable(enabler))
        return;
    if (SearchCommandEnable(enabler))
        return;
    switch (enabler.GetId()) {
    case CM_FILESAVE:
        enabler.Enable(CeFileSave());
        break;
    case CM_FILERELOAD:
        enabler.Enable(CeReload());
        break;
    case CM_FILESAVEAS:
    case CM_FILECLOSE:
        enabler.Enable(true);
        break;
    default:
        TableCommandEnable(enabler);
        break;
    }
}
