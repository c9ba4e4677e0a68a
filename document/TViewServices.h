#pragma once
// What the element tree, the reader and the writers need of the view that
// shows their page: the page root, the modified mark, the page extent,
// re-layout requests, the insert point, cursors, the window and its scroller,
// repaints, the page-counter count, the file-name check, a deferred delete
// request and the registry of target names. The editing view implements it;
// tests may give the elements their own. A page read or written without being
// shown has a view without a window: its window calls are left undone.

#include "platform/Types.h"

#include <string>

class TAppServices;
class TSOLayout;
class TScroller;
class TStorageObjectAnchor;
class TStorageObjectMain;
class TViewWindow;

// The receiver of EnumTargets: one call per registered target name.
class TTargetNameSink
{
  public:
    virtual ~TTargetNameSink() = default;
    // name is the target's name in code page 1252, valid during the call only.
    virtual void AddName(const char* name) = 0;
};

class TViewServices
{
  public:
    virtual ~TViewServices() = default;

    // The page root; owned by the view.
    virtual TStorageObjectMain* GetRoot() = 0;
    virtual bool IsModified() = 0;
    // Every edit calls it; answers true.
    virtual bool SetModified() = 0;
    // The page's file path, empty for an untitled page.
    virtual const std::string& GetDocPath() const = 0;

    // The laid-out page, in pixels: 1 by 1 before the first layout.
    virtual int GetDocHeight() = 0;
    virtual bool SetDocHeight(int height) = 0;
    virtual int GetDocWidth() = 0;
    // Widens the page to width (never narrows it); false when the page was
    // already as wide.
    virtual bool ExtendDocWidth(unsigned width) = 0;
    // The application the view belongs to, or null outside a run of the
    // program.
    virtual TAppServices* GetAppServices() = 0;

    // Lays the page out now.
    virtual void LayoutPage() = 0;
    // The next paint lays the page out.
    virtual void RequestLayout() = 0;
    // The container new elements go into, or null; may select a list so that
    // the new element lands after it.
    virtual TSOLayout* GetInsertPoint() = 0;
    // The same container, selecting nothing.
    virtual TSOLayout* PeekInsertPoint() = 0;
    // Asks the view's key and command handlers to delete the selected element
    // once the current message has been handled; answers true.
    virtual bool RequestDelete() = 0;
    // Runs one of the view's commands as its menu would (a drop sends the
    // delete command 10020 so that an emptied old parent goes through the
    // view's delete road); false when the view routes no commands, and the
    // caller does the work itself.
    virtual bool RunCommand(int commandId) = 0;

    // The window, or null while the view has none. Not owned.
    virtual TViewWindow* GetWindow() = 0;
    // The scroller of the window, or null without a window.
    virtual TScroller* GetScroller() = 0;
    // (0, 0, client width, client height); empty without a window.
    virtual TRect GetClientRect() = 0;
    virtual void Invalidate(bool erase = true) = 0;
    virtual void UpdateWindow() = 0;
    // The colour the window is erased with.
    virtual void SetBackgroundColor(COLORREF color) = 0;
    virtual void ShowWaitCursor() = 0;
    // Does nothing while a page is being read.
    virtual void ShowArrowCursor() = 0;
    // Fits the scroll ranges to the page extent and the margins.
    virtual void UpdateScrollBars() = 0;
    // A message box asked for while the page is laid out or painted, where
    // its modal loop could paint and lay out the page half-way: it waits, in
    // order, until the view may show it.
    virtual void ShowMessageLater(const std::string& text, const std::string& caption,
                                  unsigned type) = 0;

    // The page counters on the page.
    virtual void AddCounter() = 0;
    // Never goes below 0.
    virtual void RemoveCounter() = 0;
    virtual int GetCounterCount() = 0;

    // Replaces every character that most web servers refuse in a file name by
    // "_" and tells the user; true when a character was changed.
    virtual bool CleanFileName(std::string& name) = 0;

    // The registry of target names (compared ignoring case); the view holds
    // the anchors without owning them.
    virtual bool SetLastTarget(TStorageObjectAnchor* anchor) = 0;
    virtual TStorageObjectAnchor* GetLastTarget() = 0;
    // Adds the anchor, asking the user about a name already taken; refuses
    // null, an empty name and an anchor already registered.
    virtual bool RegisterTarget(TStorageObjectAnchor* anchor) = 0;
    // Takes every entry of this very anchor out of the registry; false when
    // it was not registered.
    virtual bool UnregisterTarget(TStorageObjectAnchor* anchor) = 0;
    // Appends the anchor without any check.
    virtual bool StoreTarget(TStorageObjectAnchor* anchor) = 0;
    // Turns name into the first free numbered form name_N.
    virtual bool MakeUniqueTargetName(std::string& name) = 0;
    // Hands every registered name to sink, from the last registered to the
    // first; false for a null sink.
    virtual bool EnumTargets(TTargetNameSink* sink) = 0;
};
