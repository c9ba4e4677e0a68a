/*
 * Shows messages and hints on the left of the status bar and a row of mode panes on the right.
 * Both constructors settle which tool tip is fed, then build the panes once from a bit mask. After
 * that the mode state lives in fPanes, and each lookup searches it by indicator bit.
 */
#include "shell/kvadTipStatusBar.h"

#include "platform/qt/QtConvert.h"
#include "shell/TToolTip.h"

#include <QLabel>

namespace
{
// Expects a single bit, not a mask; whatever is not one of the three locks reads as Overtype.
const char* IndicatorText(unsigned indicator)
{
    switch (indicator) {
    case kvadTipStatusBar::CapsLock:
        return "CAPS";
    case kvadTipStatusBar::NumLock:
        return "NUM";
    case kvadTipStatusBar::ScrollLock:
        return "SCRL";
    default:
        return "OVR";
    }
}
} // namespace

kvadTipStatusBar::kvadTipStatusBar(TToolTip* tip, unsigned modeIndicators, QWidget* parent)
    : QStatusBar(parent), fToolTip(tip)
{
    MakePanes(modeIndicators);
}

kvadTipStatusBar::kvadTipStatusBar(unsigned modeIndicators, QWidget* parent)
    : QStatusBar(parent), fToolTip(TToolTip::GetToolTip())
{
    // Only a tip made here sets the flag, so the destructor never deletes one that belongs to
    // someone else.
    if (!fToolTip) {
        fToolTip = new TToolTip(0, TToolTip::ToolTipFont());
        fOwnsToolTip = 1;
    }
    MakePanes(modeIndicators);
}

kvadTipStatusBar::~kvadTipStatusBar()
{
    if (fOwnsToolTip)
        delete fToolTip;
}

void kvadTipStatusBar::MakePanes(unsigned modeIndicators)
{
    // The list fixes the order of the panes, left to right. A mask of 18 (2 + 16) gives CAPS and
    // OVR.
    for (TModeIndicator indicator : {CapsLock, NumLock, ScrollLock, Overtype}) {
        if (!(modeIndicators & indicator))
            continue;
        auto* label = new QLabel(QString::fromLatin1(IndicatorText(indicator)), this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // The pane keeps its width whether on or off, so the bar never jumps.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("SCRL") + 10);
        label->setEnabled(false);
        addPermanentWidget(label);
        fPanes.push_back({indicator, label, false});
    }
}

void kvadTipStatusBar::SetText(const std::string& text)
{
    if (text.empty())
        clearMessage();
    else
        showMessage(ToQString(text));
}

// Reads what the bar displays at the moment, which can also be the status tip of a menu item that
// Qt put there.
std::string kvadTipStatusBar::GetText() const
{
    return ToCodePage1252(currentMessage());
}

void kvadTipStatusBar::SetHintText(const std::string& hint)
{
    if (hint.empty()) {
        if (fToolTip)
            fToolTip->SetTipText(std::string());
        SetText(std::string());
        return;
    }
    // The whole hint is split, however long: the old fixed buffer held 127
    // characters, and a longer hint would have lost its tip part.
    const std::size_t newline = hint.find('\n');
    const std::string status = hint.substr(0, newline);
    // "Saves\nSave" splits into "Saves" and "Save". The npos test matters: npos + 1 wraps to 0,
    // and the whole hint would become the tip.
    const std::string tip = newline == std::string::npos ? std::string() : hint.substr(newline + 1);
    if (TipMouseMove == 1 && fToolTip)
        fToolTip->SetTipText(tip);
    SetText(status);
}

bool kvadTipStatusBar::IsModeOn(TModeIndicator indicator) const
{
    for (const TPane& pane : fPanes) {
        if (pane.indicator == indicator)
            return pane.on;
    }
    return false;
}

// An indicator without a pane is ignored, so toggling it has no effect and IsModeOn stays false.
void kvadTipStatusBar::SetModeOn(TModeIndicator indicator, bool on)
{
    for (TPane& pane : fPanes) {
        if (pane.indicator == indicator) {
            pane.on = on;
            pane.label->setEnabled(on);
        }
    }
}

QLabel* kvadTipStatusBar::ModePane(TModeIndicator indicator) const
{
    for (const TPane& pane : fPanes) {
        if (pane.indicator == indicator)
            return pane.label;
    }
    return nullptr;
}
