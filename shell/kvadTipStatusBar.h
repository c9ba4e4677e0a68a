#pragma once
// The main window's status bar: the message text (and the status part of the
// hints of menu items and tool-bar buttons) on the left, the mode indicators
// Caps Lock, Num Lock, Scroll Lock and Overtype on the right.
//
// The toolkit cannot ask the keyboard for its lock states, so the indicators
// start off and follow the lock keys pressed while the program has the focus;
// Overtype follows the Insert key.
//
// A hint "status text\ntip text" shows its status part here; its tip part
// feeds the tool tip only while a tip bar handles a pointer move, so hints
// from menus and elements never show or hide the tip.

#include "document/TAppServices.h"

#include <QStatusBar>

#include <vector>

class QLabel;
class TToolTip;

class kvadTipStatusBar : public QStatusBar, public TTipStatusBar
{
    Q_OBJECT
  public:
    // The indicator bits, numbered as the old platform's mode indicators.
    enum TModeIndicator : unsigned {
        CapsLock = 2,
        NumLock = 4,
        ScrollLock = 8,
        Overtype = 16,
    };

    // tip: the tip the hints feed, not owned; it must outlive the bar.
    // modeIndicators: the indicators shown, combined with |.
    kvadTipStatusBar(TToolTip* tip, unsigned modeIndicators, QWidget* parent);
    // Takes the tip constructed last, or makes one of its own and owns it.
    explicit kvadTipStatusBar(unsigned modeIndicators, QWidget* parent = nullptr);
    ~kvadTipStatusBar() override;

    void SetText(const std::string& text) override;
    std::string GetText() const override;
    // An empty hint hides the tip and clears the text.
    void SetHintText(const std::string& hint) override;
    TToolTip* GetToolTip() const { return fToolTip; }
    // The typing mode of text: the Overtype indicator.
    bool IsOvertype() const override { return IsModeOn(Overtype); }

    // Whether the indicator is shown as on.
    bool IsModeOn(TModeIndicator indicator) const;
    void SetModeOn(TModeIndicator indicator, bool on);
    void ToggleMode(TModeIndicator indicator) { SetModeOn(indicator, !IsModeOn(indicator)); }
    // The indicator's pane, or null when it is not shown.
    QLabel* ModePane(TModeIndicator indicator) const;

  private:
    void MakePanes(unsigned modeIndicators);

    TToolTip* fToolTip;
    int fOwnsToolTip = 0;

    struct TPane {
        TModeIndicator indicator;
        QLabel* label;
        bool on;
    };
    std::vector<TPane> fPanes;
};
