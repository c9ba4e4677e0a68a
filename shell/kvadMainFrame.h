#pragma once
// The main window: a frame with the merged menu bar, the tool bar, the
// status bar and the MDI client in which the page windows live. It builds
// its menus, keys and buttons from the resources, sends every command along
// the chain (the focused page's view, its page window, the MDI client, this
// frame, the application), keeps menu items and buttons in the state their
// enablers give, runs the keyboard side of help mode, takes dropped files
// and stores its placement into the settings when it closes.

#include "view/TCommandTarget.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <vector>

class QAction;
class QMenu;
struct TMenuItem;
class TTipControlBar;
class kvadApp;
class kvadMDIChild;
class kvadMDIClient;
class kvadTipStatusBar;
class kvadWindowView;

class kvadMainFrame : public QMainWindow, public TCommandTarget
{
    Q_OBJECT
  public:
    explicit kvadMainFrame(kvadApp& app);
    ~kvadMainFrame() override;

    kvadMDIClient* MdiClient() const { return fMdiClient; }
    TTipControlBar* ToolBarWindow() const { return fToolBar; }
    kvadTipStatusBar* StatusBarWindow() const { return fStatusBar; }

    // The placement the next run opens with: the frame's left and top and the
    // size inside the frame while the window is normal, and whether it is
    // maximised; and the place of the keyboard window when it is open. Written
    // to the settings object only.
    void StorePlacement();

    // The targets a command tries, in order.
    std::vector<TCommandTarget*> CommandChain() const;
    // Sends id along the chain; false when no target handled it.
    bool RouteCommand(int id);
    // The state the chain gives id.
    TCommandEnabler QueryCommand(int id) const;
    // A command chosen from a menu item or a tool-bar button: help mode may
    // take it first.
    void MenuCommand(int id);
    // A key with its TVirtualKey code and FSHIFT/FCONTROL/FALT modifiers:
    // looked up in the focused page window's table 10200, then in table 100.
    // True when a table bound it (the command then ran when it was enabled).
    bool TranslateAccelerator(int key, unsigned modifiers);
    // The keys help mode takes before the accelerators (F1, Shift+F1, Escape).
    bool PreTranslateKey(int key, unsigned modifiers);
    bool IsF1Down() const;
    void ShowHelpCursor(bool on);

    // The menu refresh of the File popup's recent files and the Format popup.
    void RefreshMenu();
    // Runs every enabler of the menu's items (and of its sub-menus).
    void UpdateMenuStates(QMenu* menu);
    // Runs the enablers of the tool-bar buttons.
    void UpdateToolBarStates();
    // The menu bar's pop-ups, merged from menu 100 and (while a page window
    // is open) menu 10200.
    void RebuildMenuBar();
    QList<QMenu*> MenuBarPopups() const;
    QMenu* FilePopup() const;
    // The Window pop-up, null while no page window is open.
    QMenu* WindowPopup() const;
    // Below the Window pop-up's own items: one item per open page window,
    // "&1 title" and on in the order they were opened, the active one
    // checked; choosing one brings that page to the front. The items are made
    // again only when the pages or their titles changed since the last call.
    void ListPageWindows();

    // Every page window agrees to close (each is asked, in order, until one refuses).
    bool CanClosePages();

    bool ProcessCommand(int id) override;
    void CommandEnable(TCommandEnabler& enabler) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void MakeToolBar();
    void FillToolBar();
    void MakeStatusBar();
    QMenu* MakePopup(const TMenuItem& popup, QWidget* parent);
    void PageWindowsChanged();
    bool IsPageMenuShown() const { return fPageMenuShown; }

    kvadApp& fApp;
    kvadMDIClient* fMdiClient;
    TTipControlBar* fToolBar = nullptr;
    kvadTipStatusBar* fStatusBar = nullptr;
    bool fPageMenuShown = false;
    bool fMenuBarBuilt = false;
    bool fF1Down = false;
    bool fHelpCursorShown = false;
    // What the Window pop-up lists: the pop-up, its pages and their titles.
    QPointer<QMenu> fListedMenu;
    QList<QPointer<kvadMDIChild>> fListedPages;
    QStringList fListedTitles;
};

// Which of the Format pop-up's sub-pop-ups the selected element of view
// opens (0 "Entire Text Element", 1 "Selected Text", 3 "Image"), or -1 when
// the selected element is no text element (or there is no view).
int FormatPopupFor(kvadWindowView* view);

// A recent-file menu item's text: the digit, one blank and the path, every
// "&" of the path doubled so that the menu shows it as written.
std::string RecentFileItemText(int index, const std::string& path);
