#pragma once
// The MDI client of the main window: the area the page windows live in. It
// handles the Window commands: cascade, tile, arrange the minimised page
// windows, and close them all (every page is asked first, and one that
// refuses keeps them all open).

#include "shell/TCommandTarget.h"

#include <QMdiArea>

class kvadApp;
class kvadMDIChild;

class kvadMDIClient : public QMdiArea, public TCommandTarget
{
    Q_OBJECT
  public:
    explicit kvadMDIClient(kvadApp& app, QWidget* parent = nullptr);

    // The open page windows (not those already closing) in the order they were made.
    QList<kvadMDIChild*> PageWindows() const;
    // The open page window that has (or last had) the focus, or null.
    kvadMDIChild* CurrentPage() const;
    // Makes page the active page window, its view taking the focus.
    void ActivatePage(kvadMDIChild* page);
    // Activates the page window after the current one in the order they
    // were opened (before it when forward is false), round the ends.
    void StepPage(bool forward);

    // Page windows call it when they open and when they really close.
    void NotifyPagesChanged() { emit PagesChanged(); }

    // Lines the minimised page windows up along the bottom edge.
    void ArrangeIcons();
    // Stacks the page windows that are not minimised from the top-left
    // corner down, each one title bar lower and to the right, each at three
    // quarters of the area (less when the stack would not fit).
    void Cascade();
    // The size and place a new page window takes when it does not open
    // maximised: three quarters of the area, one step further down and right
    // than the page window made before it.
    QRect DefaultPlacement(int index) const;
    // The step between stacked windows: the height of a title bar.
    int CascadeStep() const;

    bool ProcessCommand(int id) override;
    void CommandEnable(TCommandEnabler& enabler) override;

  signals:
    void PagesChanged();

  private:
    kvadApp& fApp;
};
