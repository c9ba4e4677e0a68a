#pragma once
// The command table of an editing view, which the view owns: one row per
// command of the view's own, with its handler and its enabler, so that each
// command is named once. The File commands Save, Save As, Close and Reload,
// the search session's commands and the outside programs' are not rows of
// it: the view hands those to their own parts first.

class TCommandEnabler;
class kvadWindowView;

class TViewCommandTable
{
  public:
    explicit TViewCommandTable(kvadWindowView& view) : fView(view) {}
    TViewCommandTable(const TViewCommandTable&) = delete;
    TViewCommandTable& operator=(const TViewCommandTable&) = delete;

    // Carries out id; false (nothing done) for a command without a row or
    // whose row only greys it.
    bool Process(int id);
    // Decides the enabler of a row: its own enabler, else enabled when the
    // row has a handler. The enabler of any other command is left alone.
    void Enable(TCommandEnabler& enabler);

  private:
    struct TRow;
    // The row of id, or null when id is not the view's.
    static const TRow* Find(int id);

    kvadWindowView& fView;
};
