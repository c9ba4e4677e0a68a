#pragma once
// The main window's tool bar: buttons that send commands and toggles that
// stay down, each with a hint from the string table ("status text\ntip
// text"). In hint mode 2 the status text and the tool tip show when the
// pointer enters a button; in mode 1 the status text shows only while a
// button is held down, and no tool tip shows.

#include "shell/TAppServices.h"

#include <QToolBar>

#include <vector>

class QAction;
class QToolButton;

class kvadButtonGadget : public TButtonGadget {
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

class TTipControlBar : public QToolBar {
    Q_OBJECT
  public:
    enum THintMode { PressHints = 1, EnterHints = 2 };

    explicit TTipControlBar(QWidget* parent = nullptr);
    ~TTipControlBar() override;

    // Appends a button with the picture of its command (":/toolbar/<id>.png").
    // Starts disabled; the command's enabler decides from then on.
    kvadButtonGadget* AddButton(int command, bool toggle);
    // A 9-pixel gap.
    void AddSeparator();

    void SetHintMode(THintMode mode);
    THintMode GetHintMode() const { return fHintMode; }

    const std::vector<kvadButtonGadget*>& Buttons() const { return fButtons; }
    kvadButtonGadget* FindButton(int command) const;
    QToolButton* ButtonWidget(int command) const;

  signals:
    void CommandChosen(int command);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyHints(kvadButtonGadget& button);

    std::vector<kvadButtonGadget*> fButtons; // owned
    THintMode fHintMode = EnterHints;
};
