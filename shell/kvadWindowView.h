#pragma once
// The editing view of one open page. It owns the page's element tree and
// offers the elements, the reader, the clipboard jar and the dialogs a fixed
// set of services: the page root, the modified mark, the page extent,
// re-layout requests, the insert point, cursors, the scroll bars, a
// page-counter count, the file-name check, a deferred delete request and the
// registry of target names. Nobody else reads its fields.
//
// This header stays free of the toolkit: the window the view shows in is
// reached through TViewWindow, which the Qt view widget implements. A view
// without a window (a page read or written without being shown) answers an
// empty client area and leaves the window calls undone.

#include "platform/Types.h"

#include <string>
#include <vector>

class TSOLayout;
class TScroller;
class TStorageObjectAnchor;
class TStorageObjectMain;
class TViewWindow;
class kvadApp;
class kvadMainFrame;

// The receiver of EnumTargets: one call per registered target name.
class TTargetNameSink
{
  public:
    virtual ~TTargetNameSink() = default;
    // name is the target's name in code page 1252, valid during the call only.
    virtual void AddName(const char* name) = 0;
};

class kvadWindowView
{
  public:
    // A view with an empty page and no window yet.
    kvadWindowView();
    // Deletes the page root (and with it the whole element tree) and the
    // registry array, never the anchors in it: they belong to their texts.
    virtual ~kvadWindowView();
    kvadWindowView(const kvadWindowView&) = delete;
    kvadWindowView& operator=(const kvadWindowView&) = delete;

    // The services.
    virtual TStorageObjectMain* GetRoot();
    virtual bool IsModified();
    // Every edit calls it; answers true.
    virtual bool SetModified();
    // The laid-out page, in pixels: 1 by 1 before the first layout.
    virtual int GetDocHeight();
    virtual bool SetDocHeight(int height);
    virtual int GetDocWidth();
    // Widens the page to width (never narrows it) and shows the horizontal
    // bar when the page no longer fits; false when the page was already as wide.
    virtual bool ExtendDocWidth(unsigned width);
    // Lays the page out now.
    virtual void LayoutPage();
    // The next paint lays the page out.
    virtual void RequestLayout();
    // The container new elements go into; may select a list so that the new
    // element lands after it. Null when there is none.
    virtual TSOLayout* GetInsertPoint();
    // The same container, selecting nothing.
    virtual TSOLayout* PeekInsertPoint();
    // The application object, or null outside a run of the program.
    virtual kvadApp* GetApp();
    // The application's main window, or null.
    virtual kvadMainFrame* GetMainWindow();
    virtual void ShowWaitCursor();
    // Does nothing while a page is being read.
    virtual void ShowArrowCursor();
    // Fits the scroll ranges to the page extent and the margins.
    virtual void UpdateScrollBars();
    virtual void AddCounter();
    // Never goes below 0.
    virtual void RemoveCounter();
    virtual int GetCounterCount();
    // Replaces every character that most web servers refuse in a file name by
    // "_" and tells the user; true when a character was changed.
    virtual bool CleanFileName(std::string& name);
    virtual bool SetLastTarget(TStorageObjectAnchor* anchor);
    virtual TStorageObjectAnchor* GetLastTarget();
    // Asks the key and command handlers to delete the selected element once
    // the current message has been handled; answers true.
    virtual bool RequestDelete();

    // The registry of target names (compared ignoring case). The view holds
    // the anchors without owning them; an anchor unregisters itself when it
    // goes. Adds the anchor, asking the user about a name already taken;
    // refuses null, an empty name and an anchor already registered.
    virtual bool RegisterTarget(TStorageObjectAnchor* anchor);
    // Takes every entry of this very anchor out of the registry, whatever its
    // name has become; false when it was not registered.
    virtual bool UnregisterTarget(TStorageObjectAnchor* anchor);
    // Appends the anchor without any check.
    virtual bool StoreTarget(TStorageObjectAnchor* anchor);
    // Turns name into the first free numbered form name_N (trailing blanks
    // dropped, N above every number already used with that stem).
    virtual bool MakeUniqueTargetName(std::string& name);
    // Hands every registered name to sink, from the last registered to the
    // first; false for a null sink.
    virtual bool EnumTargets(TTargetNameSink* sink);

    // What the elements use of the window the view shows in.
    // The window, or null while the view has none. Not owned.
    TViewWindow* GetWindow() { return fWindow; }
    // Called by the window when it takes the view and when it goes (null).
    void SetWindow(TViewWindow* window);
    // The scroller of the window, or null without a window.
    TScroller* GetScroller();
    // (0, 0, client width, client height); empty without a window.
    TRect GetClientRect();
    void Invalidate(bool erase = true);
    void UpdateWindow();
    // The colour the window is erased with, kept while there is no window.
    COLORREF GetBackgroundColor() const { return fBackgroundColor; }
    void SetBackgroundColor(COLORREF color);

    // The document: the page's file path, empty for an untitled page.
    const std::string& GetDocPath() const { return fDocPath; }
    void SetDocPath(const std::string& path) { fDocPath = path; }

    // Number of registered targets (the registry may hold an anchor twice
    // when StoreTarget was used so).
    int GetTargetCount() const { return int(fTargets.size()); }

  protected:
    int fLoading = 0;
    TStorageObjectMain* fRoot = nullptr; // owned
    int fBackgroundShown = 0;
    int fModified = 0;
    int fDocHeight = 1;
    int fDocWidth = 1;
    int fNeedLayout = 1;
    int fFirstLayout = 1;
    int fInScrollUpdate = 0;
    unsigned fSpellMessage = 0;
    int fDeletePending = 0;
    TStorageObjectAnchor* fLastTarget = nullptr; // not owned
    std::vector<TStorageObjectAnchor*> fTargets; // anchors not owned
    std::string fLastSearch;
    int fCounterCount = 0;

  private:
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
};
