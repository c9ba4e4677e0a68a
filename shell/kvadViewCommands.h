#pragma once
// The commands a page's view answers, for as much of them as the program has
// so far: Close, the page title, background image and page password dialogs,
// and the enablers of Save, Reload and the page password. Every other command
// that belongs to the view (the page's File items, editing, inserting,
// formats, colours, links, publishing, and the keys of the page's
// accelerator table) reaches ReportCommandNotYet instead of nothing. The
// page window asks the view itself first when the view is a command target,
// so the view's own command table takes over command by command.

#include "shell/TCommandTarget.h"

#include <functional>

class kvadWindowView;

class kvadViewCommands : public TCommandTarget
{
  public:
    // closeWindow asks the page window to close (the close questions included).
    kvadViewCommands(kvadWindowView& view, std::function<void()> closeWindow);

    bool ProcessCommand(int id) override;
    void CommandEnable(TCommandEnabler& enabler) override;

    // Whether the view, not the application, the MDI client or the main
    // window, is the one that handles id. Commands that nothing handles
    // (the spare ids) belong to nobody.
    static bool IsViewCommand(int id);

  private:
    // The background image dialog, then the picture loaded and shown anew.
    void CmBackgroundImage();

    kvadWindowView& fView;
    std::function<void()> fCloseWindow;
};
