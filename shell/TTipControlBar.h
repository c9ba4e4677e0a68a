#pragma once
// The main window's tool bar: buttons that send commands and toggles that
// stay down, each with a hint from the string table ("status text\ntip
// text"). In hint mode 2 the status text and the tool tip show when the
// pointer enters a button; in mode 1 the status text shows only while a
// button is held down, and no tool tip shows.
//
// The hints go to the frame's status bar (the process-wide StatusBar when
// the bar stands in no main window), which splits them and feeds the tip.
// The toolkit's own tool tips and status tips of the buttons never show.

#include "document/TAppServices.h"

#include <QToolBar>

#include <vector>

class QAction;
class QToolButton;
class TToolTip;

class kvadButtonGadget : public TButtonGadget
{
  public:
    kvadButtonGadget(QAction* action, int command, bool toggle);
    int GetButtonState() const override;
    void SetButtonState(int state) override;
    bool GetEnabled() const override;
    void SetEnabled(bool enabled) override;

    QAction* Action() const { return fAction; }
    int GetCommand() const { return fCommand; }
    bool IsToggle() const { return fToggle; }

  private:
    QAction* fAction; // owned by the tool bar
    int fCommand;
    bool fToggle;
};

// A bar that feeds a tool tip: a pointer move over an empty part of the bar
// and a click anywhere on it hide the tip.
class TBasicTipControlBar : public QToolBar
{
    Q_OBJECT
  public:
    enum THintMode { PressHints = 1, EnterHints = 2 };

    // tip: the tip the bar feeds, not owned; it must outlive the bar.
    TBasicTipControlBar(TToolTip* tip, QWidget* parent);
    // Takes the tip constructed last, or makes one of its own and owns it.
    explicit TBasicTipControlBar(QWidget* parent = nullptr);
    ~TBasicTipControlBar() override;

    TToolTip* GetToolTip() const { return fToolTip; }
    virtual void SetHintMode(THintMode mode) { fHintMode = mode; }
    THintMode GetHintMode() const { return fHintMode; }

  protected:
    // Shows the hint of command through the status bar; command 0 clears it.
    // fromPointer: the hint comes from a pointer move, so it feeds the tip.
    void ShowHint(int command, bool fromPointer);
    // The button's enter, leave, press and release; the toolkit's tips eaten.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void Init();
    TTipStatusBar* HintBar() const;

    TToolTip* fToolTip;
    int fOwnsToolTip = 0;
    THintMode fHintMode = EnterHints;
};

class TTipControlBar : public TBasicTipControlBar
{
    Q_OBJECT
  public:
    TTipControlBar(TToolTip* tip, QWidget* parent);
    explicit TTipControlBar(QWidget* parent = nullptr);
    ~TTipControlBar() override;

    // Appends a button with the picture of its command (":/toolbar/<id>.png").
    // Starts disabled; the command's enabler decides from then on.
    kvadButtonGadget* AddButton(int command, bool toggle);
    // A 9-pixel gap.
    void AddSeparator();

    void SetHintMode(THintMode mode) override;

    const std::vector<kvadButtonGadget*>& Buttons() const { return fButtons; }
    kvadButtonGadget* FindButton(int command) const;
    QToolButton* ButtonWidget(int command) const;

  signals:
    void CommandChosen(int command);

  private:
    void Init();
    void ApplyHints(kvadButtonGadget& button);

    std::vector<kvadButtonGadget*> fButtons; // owned
};

// The main window's tool bar; null until the main window is built.
extern TTipControlBar* ToolBar;
