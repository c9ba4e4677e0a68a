#pragma once
// The main window: a frame around the MDI client in which the page windows
// live. It stores its placement into the settings when it closes.

#include <QMainWindow>

class QMdiArea;

class kvadMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    kvadMainFrame();

    QMdiArea* MdiClient() const { return fMdiClient; }

    // The placement the next run opens with: position and size while the window
    // is normal, and whether it is maximised. Written to the settings object only.
    void StorePlacement();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QMdiArea* fMdiClient;
};
