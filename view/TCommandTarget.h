#pragma once
// Command routing without the toolkit. A command id travels along a chain of
// targets, from the focused page's view through its page window, the MDI
// client and the main window to the application; the first target that
// handles it ends the trip. Enabling travels the same chain: the first
// target that knows the command decides its state, through its own enabler or
// (when it has a handler but no enabler) by enabling it. A command no target
// knows is greyed.

#include <string>

class TCommandEnabler
{
  public:
    enum TCheck { Unchecked = 0, Checked = 1, NoCheck = -1 };

    explicit TCommandEnabler(int id) : fId(id) {}

    int GetId() const { return fId; }
    void Enable(bool enable = true)
    {
        fEnabled = enable;
        fHandled = true;
    }
    // Checked or Unchecked: a menu item shows a check mark, a toggle button
    // stays down or up.
    void SetCheck(int check) { fCheck = check; }
    // A new text for the menu item (code page 1252, with its "&" and "\t"
    // key name as the menus write them); items whose enabler sets none keep
    // their own.
    void SetText(const std::string& text)
    {
        fText = text;
        fHasText = true;
    }
    bool HasText() const { return fHasText; }
    const std::string& GetText() const { return fText; }

    bool IsEnabled() const { return fEnabled; }
    int GetCheck() const { return fCheck; }
    // Whether a target decided; the chain stops at the first that did.
    bool GetHandled() const { return fHandled; }

  private:
    int fId;
    bool fEnabled = false;
    bool fHandled = false;
    int fCheck = NoCheck;
    bool fHasText = false;
    std::string fText;
};

class TCommandTarget
{
  public:
    virtual ~TCommandTarget() = default;
    // Carries the command out; false when this target has no handler for it.
    virtual bool ProcessCommand(int id) = 0;
    // Decides the command's state through enabler (Enable marks it decided);
    // leaves it undecided when this target does not know the command.
    virtual void CommandEnable(TCommandEnabler& enabler) = 0;
};
