#pragma once
// The frame of one open page inside the MDI client. Its client window is the
// page's view widget; it carries the page menu (10200) and the page
// accelerators (10200, looked up before the main window's table 100 while
// the focus is inside it), opens maximised when setting 20 says so, and
// refuses to become narrower than the page's left and right margins.

#include <QMdiSubWindow>

class QWidget;
class TCommandTarget;
class kvadMDIClient;
class kvadViewWidget;
class kvadWindowView;

class kvadMDIChild : public QMdiSubWindow
{
    Q_OBJECT
  public:
    // parent is the MDI client; title may be null (the document's title is
    // set by the application); clientWindow becomes the page window's client
    // and is owned by it. shrinkToClient is kept for the old contract and
    // not used: the client always fills the page window.
    kvadMDIChild(kvadMDIClient& parent, const char* title, QWidget* clientWindow,
                 bool shrinkToClient);
    ~kvadMDIChild() override;

    // Puts the window into the MDI client and shows it.
    void Create();

    int GetMenuId() const { return fMenuId; }
    int GetAcceleratorTableId() const { return fAcceleratorId; }

    // The view the page window shows, or null when its client is no view.
    kvadWindowView* View() const;
    kvadViewWidget* ViewWidget() const { return fViewWidget; }
    // The target a command tries first in this page window: the view.
    TCommandTarget* ViewTarget() const;

    // The caption follows the document's title (the file name, or
    // "Untitled"), which Save As may change.
    void UpdateTitle();

    // The page's close question. True when the page may close.
    bool CanClose();
    // Closes without asking again (the question was answered already).
    void CloseAgreed();

    // Whether the window has really closed (its view reported closed) and
    // only waits to be deleted.
    bool IsReleased() const { return fReleased; }

    // The minimum width rule: a width below setting 21 plus setting 22, both
    // read now, is refused. A width equal to the sum is accepted.
    static bool AcceptsWidth(int width);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Tells the document manager, once, that the view's window goes.
    void ReleaseView();

    kvadMDIClient& fClient;
    kvadViewWidget* fViewWidget = nullptr; // a child widget, owned through Qt
    int fMenuId = 0;
    int fAcceleratorId = 0;
    bool fCloseAgreed = false;
    bool fReleased = false;
    bool fDestroying = false;
    bool fRefusingSize = false;
};
