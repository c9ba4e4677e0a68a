#pragma once
// What the editing view needs of the application it runs in, seen without
// the toolkit: the application object and its main window (which the view
// hands on and never looks into), the application's services for the
// elements, the Preferences dialog and the owner window of an outside
// library's dialogs. The application installs itself while it lives; without
// it (a page read, written or tested alone) the view has no application and
// no main window, and asks nothing of them.

class TAppServices;
class TViewWindow;
class kvadApp;
class kvadMainFrame;

class TViewHost
{
  public:
    virtual ~TViewHost() = default;

    // The application object and its main window; either may be null.
    virtual kvadApp* GetApp() = 0;
    virtual kvadMainFrame* GetMainWindow() = 0;
    virtual TAppServices* GetAppServices() = 0;
    // The Preferences dialog, modal over the main window.
    virtual void ShowPreferences() = 0;
    // The windows an outside library's dialogs stand over, as the handle the
    // library's exports take (the toolkit's widget pointer): the view window's
    // and the main window's; null for a null or foreign window and while there
    // is no main window. The view only hands a handle on, never uses it.
    virtual void* WindowHandle(TViewWindow* window) = 0;
    virtual void* MainWindowHandle() = 0;

    // The installed host, or null.
    static TViewHost* Installed();
    // Installs host (not owned; null for none) and answers the one installed
    // before.
    static TViewHost* Install(TViewHost* host);
};
