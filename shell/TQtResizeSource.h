#pragma once
// The view window's queue for the image resize tracker on the toolkit: while
// it exists, every key and mouse event of the program is taken before anybody
// else sees it; those of the view window become the tracker's messages (mouse
// messages only from its client area, in client coordinates), the others are
// dropped, as the old tracker left no input to any window while it ran.
// Painting and timers go on. The window cannot be closed meanwhile.

#include "document/TStorageObjectImage.h"

#include <QObject>
#include <QPointer>

#include <deque>

class QEventLoop;
class QWidget;

class TQtResizeSource : public QObject, public TTrackMessageSource
{
  public:
    // window is the view's window widget; its client area is its viewport
    // when it is a scroll area, else the widget itself.
    explicit TQtResizeSource(QWidget* window);
    ~TQtResizeSource() override;

    // Runs the event loop until a message comes; false when the window went
    // or the program is ending.
    bool Take(TTrackMessage& message) override;
    void PlacePointer(const TPoint& screenPoint) override;

    // Installs these queues as the resize tracker's (TTrackMessageSources).
    static void Install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsInWindow(QObject* object) const;
    void Queue(const TTrackMessage& message);

    QPointer<QWidget> fWindow;
    QPointer<QWidget> fClient;
    std::deque<TTrackMessage> fQueue;
    QEventLoop* fLoop = nullptr; // the loop Take runs, while it runs
};
