#pragma once
// The editing view of one open page. It owns the page's element tree; it
// reads the page when its window is set up, lays it out in one vertical flow,
// paints and scrolls it, saves it as HTML (always through a temporary file
// renamed over the page), reloads it and asks before a changed page closes.
// It offers the elements, the reader, the clipboard jar and the dialogs a
// fixed set of services: the page root, the modified mark, the page extent,
// re-layout requests, the insert point, cursors, the scroll bars, a
// page-counter count, the file-name check, a deferred delete request and the
// registry of target names. Nobody else reads its fields.
//
// This header stays free of the toolkit: the window the view shows in is
// reached through TViewWindow, which the Qt view widget implements. A view
// without a window (a page read or written without being shown) answers an
// empty client area and leaves the window calls undone.

#include "document/TViewServices.h"
#include "platform/Types.h"
#include "view/TCommandTarget.h"
#include "view/TFindReplaceDialog.h"
#include "view/TTargetList.h"
#include "view/TViewCommandTable.h"
#include "view/TViewOutside.h"
#include "view/TViewSearch.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TSaveFile;
class TTextInStream;
class TDC;
class TSOLayout;
class TScroller;
class TStorageObject;
class TStorageObjectAnchor;
class TStorageObjectMain;
class TStorageObjectText;
class TViewWindow;
class kvadApp;
class kvadMainFrame;

// The answer of the save road.
enum class TSaveResult { Saved, Cancelled, Failed };

class kvadWindowView : public TCommandTarget, public TViewServices
{
  public:
    // A view with an empty page and no window yet.
    kvadWindowView();
    // Deletes the page root (and with it the whole element tree) and the
    // registry array, never the anchors in it: they belong to their texts.
    virtual ~kvadWindowView();
    kvadWindowView(const kvadWindowView&) = delete;
    kvadWindowView& operator=(const kvadWindowView&) = delete;

    // The editing view behind services, or null when they are another's.
    static kvadWindowView* Of(TViewServices* services)
    {
        return dynamic_cast<kvadWindowView*>(services);
    }

    // The window's life. The window that shows the view calls these.
    // Reads the page from the document's file once the window exists: a
    // ".txt" file is imported as text and marked modified, a ".tpl" file is
    // read as HTML and marked modified, and every file that is not ".htm" or
    // ".html" loses its path, so that the first Save asks for a name and
    // never overwrites a template or a text file. Then the background, the
    // erase colour, the scroller's line step and the default document type.
    virtual void SetupWindow();
    // Whether the window may close. A changed page is asked about (Yes, No,
    // Cancel); Yes saves, and only a page that was saved or needed no saving
    // lets the window close.
    virtual bool CanClose();
    // Lays the page out when it waits for a layout, then paints what meets
    // clip. clip is in page coordinates and dc's origin is the scroll
    // position, so the page paints in page coordinates.
    virtual void Paint(TDC& dc, const TRect& clip);

    // What the window hands on. clientRect is in client coordinates; dc
    // draws on the client area with its origin at (0, 0) and is given the
    // scroll position as origin here.
    void PaintClient(TDC& dc, const TRect& clientRect);
    // The client area changed its size.
    void EvSize();
    // The view took the focus: the selected element is selected again, and
    // an empty page gets one text element (which is no change of the page).
    void EvSetFocus();
    // The caret goes with the focus.
    void EvKillFocus();

    // The view's File commands.
    // Save: the ".bck" copy of the file (setting 32), then the save road.
    TSaveResult CmFileSave();
    // Save As: always asks for a name; writes no ".bck" copy.
    void CmFileSaveAs();
    // Close: asks the window to close, which consults CanClose.
    void CmFileClose();
    // Reload: reads the page's file again as HTML, after asking when the
    // page has changed. A page without a file reloads as an empty page.
    void CmReload();
    bool CeFileSave() { return fModified != 0; }
    bool CeReload() { return !fDocPath.empty(); }
    // The commands above as a command target: Save, Save As, Close and
    // Reload; every other command is left to the targets after the view.
    bool ProcessCommand(int id) override;
    void CommandEnable(TCommandEnabler& enabler) override;
    // Asks for a name when the page has none, then writes the page. A failed
    // write has been reported and leaves the file and the modified mark as
    // they were. A backup copy written for the save takes the old backup's
    // place just before the page takes its file's, and only then.
    TSaveResult SaveRoad(TSaveFile* backup = nullptr);

    // The name shown for the page: its file name, or "Untitled".
    std::string GetDocTitle() const;
    bool IsLoading() const { return fLoading != 0; }
    // The element the view's keys and commands address: the active
    // container's selected child, or null.
    TStorageObject* GetSelectedElement();
    bool IsDeletePending() const { return fDeletePending != 0; }

    // The services.
    TStorageObjectMain* GetRoot() override;
    bool IsModified() override;
    // Every edit calls it; answers true.
    bool SetModified() override;
    // The laid-out page, in pixels: 1 by 1 before the first layout.
    int GetDocHeight() override;
    bool SetDocHeight(int height) override;
    int GetDocWidth() override;
    // Widens the page to width (never narrows it) and shows the horizontal
    // bar when the page no longer fits; false when the page was already as wide.
    bool ExtendDocWidth(unsigned width) override;
    // Lays the page out now.
    void LayoutPage() override;
    // The next paint lays the page out.
    void RequestLayout() override;
    // The container new elements go into; may select a list so that the new
    // element lands after it. Null when there is none.
    TSOLayout* GetInsertPoint() override;
    // The same container, selecting nothing.
    TSOLayout* PeekInsertPoint() override;
    // The application object, or null outside a run of the program.
    virtual kvadApp* GetApp();
    TAppServices* GetAppServices() override;
    // The application's main window, or null.
    virtual kvadMainFrame* GetMainWindow();
    void ShowWaitCursor() override;
    // Does nothing while a page is being read.
    void ShowArrowCursor() override;
    // Fits the scroll ranges to the page extent and the margins.
    void UpdateScrollBars() override;
    void AddCounter() override;
    // Never goes below 0.
    void RemoveCounter() override;
    int GetCounterCount() override;
    // Replaces every character that most web servers refuse in a file name by
    // "_" and tells the user; true when a character was changed.
    bool CleanFileName(std::string& name) override;
    bool SetLastTarget(TStorageObjectAnchor* anchor) override;
    TStorageObjectAnchor* GetLastTarget() override;
    // Asks the key and command handlers to delete the selected element once
    // the current message has been handled; answers true.
    bool RequestDelete() override;
    bool RunCommand(int commandId) override { return ProcessCommand(commandId); }
    // A message box asked for while the page is laid out or painted, where
    // its modal loop could paint and lay out the page half-way: it waits, in
    // order, for ShowDeferredMessages, which the end of a layout outside
    // painting, the end of a key and the window after a paint call.
    void ShowMessageLater(const std::string& text, const std::string& caption,
                          unsigned type) override;
    // Shows what waits, oldest first, and what those boxes lead to.
    void ShowDeferredMessages();
    bool HasDeferredMessages() const { return !fDeferredMessages.empty(); }

    // The registry of target names (compared ignoring case). The view holds
    // the anchors without owning them; an anchor unregisters itself when it
    // goes. Adds the anchor, asking the user about a name already taken;
    // refuses null, an empty name and an anchor already registered.
    bool RegisterTarget(TStorageObjectAnchor* anchor) override;
    // Takes every entry of this very anchor out of the registry, whatever its
    // name has become; false when it was not registered.
    bool UnregisterTarget(TStorageObjectAnchor* anchor) override;
    // Appends the anchor without any check.
    bool StoreTarget(TStorageObjectAnchor* anchor) override;
    // Turns name into the first free numbered form name_N (trailing blanks
    // dropped, N above every number already used with that stem).
    bool MakeUniqueTargetName(std::string& name) override;
    // Hands every registered name to sink, from the last registered to the
    // first; false for a null sink.
    bool EnumTargets(TTargetNameSink* sink) override;

    // What the elements use of the window the view shows in.
    // The window, or null while the view has none. Not owned.
    TViewWindow* GetWindow() override { return fWindow; }
    // Called by the window when it takes the view and when it goes (null).
    void SetWindow(TViewWindow* window);
    // The scroller of the window, or null without a window.
    TScroller* GetScroller() override;
    // (0, 0, client width, client height); empty without a window.
    TRect GetClientRect() override;
    void Invalidate(bool erase = true) override;
    void UpdateWindow() override;
    // The colour the window is erased with, kept while there is no window.
    COLORREF GetBackgroundColor() const { return fBackgroundColor; }
    void SetBackgroundColor(COLORREF color) override;

    // The document: the page's file path, empty for an untitled page.
    const std::string& GetDocPath() const override { return fDocPath; }
    void SetDocPath(const std::string& path) { fDocPath = path; }

    // Number of registered targets (the registry may hold an anchor twice
    // when StoreTarget was used so).
    int GetTargetCount() const { return int(fTargets.Count()); }

    // ---- Outside programs, print, text-only save and web publishing
    //      (TViewOutside) ----
    // Browser, HTML Text, Print, Save text only and the Web Publish commands;
    // false for every other id.
    bool ProcessOutsideCommand(int id) { return fOutside->ProcessOutsideCommand(id); }
    // The enablers of the same commands; false (nothing decided) for every
    // other id.
    bool OutsideCommandEnable(TCommandEnabler& enabler)
    {
        return fOutside->OutsideCommandEnable(enabler);
    }
    // The page's file in the browser or the text editor of the settings,
    // after offering to save a changed page. The program is started, not
    // waited for; every failure is reported.
    void CmViewBrowser() { fOutside->CmViewBrowser(); }
    void CmViewHtmlText() { fOutside->CmViewHtmlText(); }
    // The hint that pages are printed from the browser, then the browser.
    void CmFilePrint() { fOutside->CmFilePrint(); }
    // The page's text alone into a ".txt" file beside the page (or one the
    // user names for a page without a path). The page keeps its path and its
    // modified mark.
    void CmFileSaveText() { fOutside->CmFileSaveText(); }
    // The Web Publish commands: each hands the page's folder to one export of
    // the publishing library, which is loaded for the command only.
    void CmPublishTrial() { fOutside->CmPublishTrial(); }
    void CmPublishFirstTime() { fOutside->CmPublishFirstTime(); }
    void CmPublishUpdate() { fOutside->CmPublishUpdate(); }
    void CmPublishChangeAccount() { fOutside->CmPublishChangeAccount(); }
    void CmPublishCloseAccount() { fOutside->CmPublishCloseAccount(); }
    void CmPublishViewUrl() { fOutside->CmPublishViewUrl(); }
    // "_a_c_c_t.ini" in the page's folder; "" for a page without a path.
    std::string AccountFilePath() const { return fOutside->AccountFilePath(); }
    // Where the publishing library is looked for: the program's own folder,
    // unless a test points it at one of its own (an absolute path; "" goes
    // back to the program's folder).
    static void SetPublishingLibraryFolder(const std::string& folder)
    {
        TViewOutside::SetPublishingLibraryFolder(folder);
    }
    static std::string PublishingLibraryFolder() { return TViewOutside::PublishingLibraryFolder(); }

  protected:
    // The Preferences dialog, modal; the launches open it when the setting
    // can mend what went wrong.
    virtual void OpenPreferences();

  private:
    // The outside programs open the Preferences dialog through OpenPreferences.
    friend class TViewOutside;
    std::unique_ptr<TViewOutside> fOutside = std::make_unique<TViewOutside>(*this);

  public:
    // ---- End of outside programs and web publishing ----

    // ---- Find, replace and spelling session (TViewSearch) ----
    // Find (24351) and Replace (24352) open their modeless dialog unless one
    // is open; Find Next (24353) takes the Find dialog's data from its
    // controls and searches as its Find Next button does; Spelling (19114)
    // runs the modal spelling check over the page.
    void CmEditFind() { fSearch->CmEditFind(); }
    void CmEditReplace() { fSearch->CmEditReplace(); }
    void CmEditFindNext() { fSearch->CmEditFindNext(); }
    void CmEditSpelling() { fSearch->CmEditSpelling(); }
    bool CeEditFind() const { return fSearch->CeEditFind(); }
    bool CeEditFindNext() const { return fSearch->CeEditFindNext(); }
    // The four commands as a part of the command table: true when id is
    // one of them (carried out / decided).
    bool ProcessSearchCommand(int id) { return fSearch->ProcessSearchCommand(id); }
    bool SearchCommandEnable(TCommandEnabler& enabler)
    {
        return fSearch->SearchCommandEnable(enabler);
    }
    // The "commdlg_FindReplace" message of the open dialog with its record;
    // answers 0.
    long EvFindMsg(const TFindReplaceDialog::TData& record) { return fSearch->EvFindMsg(record); }
    // The view's window procedure for the messages that the toolkit does not
    // carry: while a spelling session runs, the engine's message is answered
    // there; every other message goes to the platform's procedure.
    long WindowProc(unsigned message) { return fSearch->WindowProc(message); }
    // The platform's procedure; by default it answers 0 and does nothing.
    using TDefaultWindowProc = TViewSearch::TDefaultWindowProc;
    TDefaultWindowProc SetDefaultWindowProc(TDefaultWindowProc proc)
    {
        return fSearch->SetDefaultWindowProc(std::move(proc));
    }
    TFindReplaceDialog* GetFindDialog() { return fSearch->GetFindDialog(); }
    TFindReplaceDialog* GetReplaceDialog() { return fSearch->GetReplaceDialog(); }
    bool IsSpellSessionRunning() const { return fSearch->IsSpellSessionRunning(); }

  private:
    std::unique_ptr<TViewSearch> fSearch = std::make_unique<TViewSearch>(*this);

  public:
    // ---- end of find, replace and spelling session ----

  protected:
    int fLoading = 0;
    int fReading = 0;                    // the page is being read: neither laid out nor painted
    TStorageObjectMain* fRoot = nullptr; // owned
    int fBackgroundShown = 0;
    int fModified = 0;
    int fDocHeight = 1;
    int fDocWidth = 1;
    int fNeedLayout = 1;
    int fFirstLayout = 1;
    int fInScrollUpdate = 0;
    int fDeletePending = 0;
    struct TDeferredMessage {
        std::string text;
        std::string caption;
        unsigned type;
    };
    std::vector<TDeferredMessage> fDeferredMessages;
    int fPainting = 0;                           // nesting depth of Paint and PaintClient
    TStorageObjectAnchor* fLastTarget = nullptr; // not owned
    TTargetList fTargets;
    int fCounterCount = 0;

  private:
    // Reads the page from in into the page root: imported as plain text, or
    // read as HTML.
    void ReadPage(std::istream& in, bool importText);
    // The show-background flags from the page root's bitmap, and the erase
    // colour from its page colour.
    void ShowPageBackground();
    // The scroller's line step: the height of a blank in the default format.
    void SetLineStep();
    // The file dialog of Save and Save As and what follows it: the added
    // extension, the cleaned name, and the question when the name finally
    // chosen is not the one picked and names a file that exists. False when
    // the user cancelled.
    bool ChooseSavePath(std::string& path);
    // Writes the page to its path through a temporary file. pathBefore comes
    // back as the page's path when the write fails.
    TSaveResult WritePage(const std::string& pathBefore, TSaveFile* backup = nullptr);
    // The ".bck" copy of the page's file, when setting 32 asks for one,
    // written whole but not yet in the old backup's place; null when none is
    // asked for, or when it cannot be written (which is reported).
    std::unique_ptr<TSaveFile> MakeBackup();
    // Cancels a move of an element of this page.
    void CancelMoveOfThisPage();

    // The duplicate-name warning: proposal is offered for name, which the
    // user's text replaces on OK. Answers 1 OK, 5 Ignore, 2 otherwise.
    int AskDuplicateName(const std::string& proposal, std::string& name);
    // The insert point, selecting the list it steps out of when select is set.
    TSOLayout* InsertPoint(bool select);
    // The page root is made and deleted only here.
    void MakeRoot();
    void DeleteRoot();

    TViewWindow* fWindow = nullptr;
    COLORREF fBackgroundColor = 0xFFFFFF;
    std::string fDocPath;
    // ---- Input routing (kvadWindowViewInput.cpp) and the command table
    //      (TViewCommandTable) ----
  public:
    // Key flags of the mouse entry points, with the old platform's values.
    static constexpr unsigned MK_LBUTTON = 0x0001;
    static constexpr unsigned MK_RBUTTON = 0x0002;
    static constexpr unsigned MK_SHIFT = 0x0004;
    static constexpr unsigned MK_CONTROL = 0x0008;
    static constexpr unsigned MK_MBUTTON = 0x0010;

    // Keys and characters go to the selected element. key is a virtual-key
    // code (resources/VirtualKeys.h), character a code page 1252 byte; the
    // modifier keys are asked of the keyboard (IsKeyDown). Each ends with the
    // delete an element asked for while it ran.
    void EvKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
    // A key held with Alt: Alt+Enter opens the properties of the selected
    // element, or the page title when nothing is selected.
    void EvSysKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
    // Typing with a selected element that is not a text (Backspace aside)
    // makes a new text first and types into it.
    void EvChar(unsigned character, unsigned repeatCount, unsigned flags);
    // Mouse messages: clientPoint in client coordinates, flags MK_*. They go,
    // in page coordinates, to the first child of the page root whose area
    // holds the point.
    void EvLButtonDown(unsigned flags, const TPoint& clientPoint);
    void EvLButtonUp(unsigned flags, const TPoint& clientPoint);
    void EvLButtonDblClk(unsigned flags, const TPoint& clientPoint);
    void EvRButtonDown(unsigned flags, const TPoint& clientPoint);
    void EvRButtonUp(unsigned flags, const TPoint& clientPoint);
    void EvRButtonDblClk(unsigned flags, const TPoint& clientPoint);
    void EvMouseMove(unsigned flags, const TPoint& clientPoint);

    // The command table behind ProcessCommand and CommandEnable: false /
    // undecided for a command that is not the view's own.
    bool ProcessTableCommand(int id);
    void TableCommandEnable(TCommandEnabler& enabler);

    // Deletes the active container's selected child (with the confirmation of
    // setting 14, which it leaves as it found it) as long as a deletion asks
    // for the next one.
    void DeleteRoad();
    // A new text element of paragraphKind at the insert point, selected;
    // null when there is no insert point or the user cancelled.
    TStorageObjectText* InsertNewText(int paragraphKind);

  private:
    // The mouse-move routine for a point in page coordinates.
    void MouseMoveRoutine(unsigned flags, const TPoint& pagePoint);
    // The first child of the page root holding pagePoint, or null.
    TStorageObject* ChildAtPoint(const TPoint& pagePoint);
    TPoint PagePoint(const TPoint& clientPoint);
    // The selected element as a text, a new text made first when it is not
    // one (and there is one); null when there is no text to hold an element.
    TStorageObjectText* TextForInlineElement();
    void RunPendingDelete();
    // The page's file opened for reading (the path is not empty). A pipe or a
    // device in its place is not read: the user is told, and the stream
    // answers IsNotRegularFile.
    std::unique_ptr<TTextInStream> OpenPageFile();

    void CmInsertRule();
    void CmInsertList();
    void CmInsertListItem();
    bool CeInsertListItem();
    void CmInsertImage();
    void CmInsertCounter();
    void CmInsertForm();
    // The form-field commands: id chooses the field.
    void CmInsertInput(int id);
    void CmEditUndelete();
    bool CeEditUndelete();
    void CmBackgroundImage();
    void CmShowBackground();
    void CeShowBackground(TCommandEnabler& enabler);
    void CmToggleBackground();
    void CmToolBold();
    void CmToolItalic();
    void CeToolBold(TCommandEnabler& enabler);
    void CeToolItalic(TCommandEnabler& enabler);
    // Puts the Bold and Italic buttons in the state of selected's caret or
    // selection, as their enablers do when the program is idle.
    static void SettleStyleButtons(TStorageObject* selected);
    void CeFormatCenter(TCommandEnabler& enabler);
    void CmFormatFormItem();
    bool CeFormatFormItem();
    // Whether the page root is its own selected child.
    bool IsPageSelected();
    // The command table's handlers call the operations above.
    friend class TViewCommandTable;
    std::unique_ptr<TViewCommandTable> fCommands = std::make_unique<TViewCommandTable>(*this);

    // Where the last mouse message found the pointer, in client coordinates:
    // the cursor is shown again for it when Escape cancels a move.
    TPoint fLastMousePoint;
    // ---- End of input routing and the command table ----
};
