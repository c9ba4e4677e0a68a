/*
 * Runs a tool bar whose buttons announce commands and show hints. AddButton ties a QAction, which
 * carries the command id as its data, to a kvadButtonGadget and makes the bar an event filter on
 * the button's widget. The filter reads the id back through CommandOf, and ShowHint loads the
 * command's string and gives it to the status bar, with TipMouseMove telling whether the hint may
 * feed the tool tip. The hint mode decides whether entering or pressing a button triggers this.
 */
#include "shell/TTipControlBar.h"

#include "platform/qt/QtConvert.h"
#include "resources/TStringTable.h"
#include "shell/TToolTip.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>

TTipControlBar* ToolBar = nullptr;

namespace
{
// "Open a file\nOpen" splits into the status text "Open a file" and the tip "Open". Without a line
// break the whole hint is status text and the tip is empty.
std::string StatusPart(const std::string& hint)
{
    return hint.substr(0, hint.find('\n'));
}
std::string TipPart(const std::string& hint)
{
    const std::size_t n = hint.find('\n');
    return n == std::string::npos ? std::string() : hint.substr(n + 1);
}

// Gives 0 for anything but a tool button whose default action carries a command; the event filter
// leaves such objects alone.
int CommandOf(QObject* watched)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    return button && button->defaultAction() ? button->defaultAction()->data().toInt() : 0;
}
} // namespace

kvadButtonGadget::kvadButtonGadget(QAction* action, int command, bool toggle)
    : fAction(action), fCommand(command), fToggle(toggle)
{
}

// The action of a plain button is not checkable, so it always reads as Up.
int kvadButtonGadget::GetButtonState() const
{
    return fAction->isChecked() ? Down : Up;
}

void kvadButtonGadget::SetButtonState(int state)
{
    // Ignored for plain buttons. For a toggle, any state other than Down releases it.
    if (fToggle)
        fAction->setChecked(state == Down);
}

bool kvadButtonGadget::GetEnabled() const
{
    return fAction->isEnabled();
}
void kvadButtonGadget::SetEnabled(bool enabled)
{
    fAction->setEnabled(enabled);
}

// --- TBasicTipControlBar ----------------------------------------------------------

TBasicTipControlBar::TBasicTipControlBar(TToolTip* tip, QWidget* parent)
    : QToolBar(parent), fToolTip(tip)
{
    Init();
}

TBasicTipControlBar::TBasicTipControlBar(QWidget* parent)
    : QToolBar(parent), fToolTip(TToolTip::GetToolTip())
{
    // A tip that already exists is shared and stays with its owner; only one made here sets
    // fOwnsToolTip and is deleted by the destructor.
    if (!fToolTip) {
        fToolTip = new TToolTip(0, TToolTip::ToolTipFont());
        fOwnsToolTip = 1;
    }
    Init();
}

TBasicTipControlBar::~TBasicTipControlBar()
{
    if (fOwnsToolTip)
        delete fToolTip;
}

// Private and not virtual: the derived bar has an Init of its own, and each constructor runs the
// one of its class.
void TBasicTipControlBar::Init()
{
    fHintMode = EnterHints;
    // Pointer moves over the empty parts of the bar arrive without a button held.
    setMouseTracking(true);
}

TTipStatusBar* TBasicTipControlBar::HintBar() const
{
    if (auto* frame = qobject_cast<QMainWindow*>(window())) {
        // QMainWindow::statusBar() creates a plain bar when the frame has none. That one fails the
        // cast, and the process-wide StatusBar is used instead.
        if (auto* bar = dynamic_cast<TTipStatusBar*>(frame->statusBar()))
            return bar;
    }
    return StatusBar;
}

void TBasicTipControlBar::ShowHint(int command, bool fromPointer)
{
    TTipStatusBar* bar = HintBar();
    if (!bar)
        return;
    // The flag must be set before SetHintText runs and put back afterwards, since it describes
    // this one hint only. Restoring the previous value, not 0, keeps an outer call's setting
    // intact.
    const int previous = TipMouseMove;
    TipMouseMove = fromPointer ? 1 : 0;
    bar->SetHintText(command != 0 ? LoadResString(command) : std::string());
    TipMouseMove = previous;
}

bool TBasicTipControlBar::eventFilter(QObject* watched, QEvent* event)
{
    const int command = CommandOf(watched);
    if (command == 0)
        return QToolBar::eventFilter(watched, event);
    switch (event->type()) {
    // Only these two events are eaten. The others reach the base class after the hint work, so the
    // button still reacts to them.
    case QEvent::ToolTip:
    case QEvent::StatusTip:
        return true;
    case QEvent::Enter:
        if (fHintMode == EnterHints)
            ShowHint(command, true);
        break;
    // Moving straight to the next button comes as a leave and then an enter, so the hint is
    // cleared and set again at once. The tip's shorter delay is meant for this case.
    case QEvent::Leave:
        if (fHintMode == EnterHints)
            ShowHint(0, true);
        break;
    case QEvent::MouseButtonPress:
        // A press hides the tip in both hint modes. The hint shown in PressHints mode is marked as
        // not coming from the pointer, so it does not bring the tip back.
        if (fToolTip)
            fToolTip->SetTipText(std::string());
        if (fHintMode == PressHints)
            ShowHint(command, false);
        break;
    // In EnterHints mode a release changes nothing, and the status text stays until the pointer
    // leaves.
    case QEvent::MouseButtonRelease:
        if (fHintMode == PressHints)
            ShowHint(0, false);
        break;
    default:
        break;
    }
    return QToolBar::eventFilter(watched, event);
}

bool TBasicTipControlBar::event(QEvent* event)
{
    // The buttons' status tips would reach the main window's status bar
    // beside the hints; the hints alone speak.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QToolBar::event(event);
}

void TBasicTipControlBar::mouseMoveEvent(QMouseEvent* event)
{
    // Only moves over no button reach the bar itself.
    if (fToolTip)
        fToolTip->SetTipText(std::string());
    QToolBar::mouseMoveEvent(event);
}

void TBasicTipControlBar::mousePressEvent(QMouseEvent* event)
{
    if (fToolTip)
        fToolTip->SetTipText(std::string());
    QToolBar::mousePressEvent(event);
}

// --- TTipControlBar ---------------------------------------------------------------

TTipControlBar::TTipControlBar(TToolTip* tip, QWidget* parent) : TBasicTipControlBar(tip, parent)
{
    Init();
}

TTipControlBar::TTipControlBar(QWidget* parent) : TBasicTipControlBar(parent)
{
    Init();
}

void TTipControlBar::Init()
{
    setOrientation(Qt::Horizontal);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    QFont font = this->font();
    font.setPointSize(10);
    setFont(font);
}

TTipControlBar::~TTipControlBar()
{
    // The gadgets are plain objects that nobody else deletes. Their actions are children of the
    // bar and are destroyed later, with its other children.
    for (kvadButtonGadget* button : fButtons)
        delete button;
}

kvadButtonGadget* TTipControlBar::AddButton(int command, bool toggle)
{
    auto* action = new QAction(QIcon(QString(":/toolbar/%1.png").arg(command)), QString(), this);
    // The id must be in the action's data before events arrive, because CommandOf finds the
    // command there.
    action->setData(command);
    action->setCheckable(toggle);
    action->setEnabled(false);
    addAction(action);
    // triggered comes from a user's click, not from setChecked, so SetButtonState can move a
    // toggle without sending its command. On a click the toggle's check has already flipped when
    // CommandChosen is emitted.
    connect(action, &QAction::triggered, this, [this, command] { emit CommandChosen(command); });
    auto* button = new kvadButtonGadget(action, command, toggle);
    fButtons.push_back(button);
    ApplyHints(*button);
    // The tool bar creates the button's widget in addAction, so it can be looked up only after
    // that call.
    if (QWidget* widget = widgetForAction(action))
        widget->installEventFilter(this);
    return button;
}

void TTipControlBar::AddSeparator()
{
    auto* gap = new QWidget(this);
    gap->setFixedWidth(9);
    // The gap is an empty part of the bar: moves over it reach the bar.
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    addWidget(gap);
}

void TTipControlBar::SetHintMode(THintMode mode)
{
    // The mode has to be stored first, since ApplyHints reads it back through GetHintMode.
    TBasicTipControlBar::SetHintMode(mode);
    for (kvadButtonGadget* button : fButtons)
        ApplyHints(*button);
}

void TTipControlBar::ApplyHints(kvadButtonGadget& button)
{
    // The action keeps its hint parts as data for anyone who asks; the
    // buttons' own tips are eaten by the event filter.
    const std::string hint = LoadResString(button.GetCommand());
    QAction* action = button.Action();
    // In PressHints mode both parts are cleared, so texts left from the other mode do not linger
    // on the action.
    if (GetHintMode() == EnterHints) {
        action->setStatusTip(ToQString(StatusPart(hint)));
        action->setToolTip(ToQString(TipPart(hint)));
    } else {
        action->setStatusTip(QString());
        action->setToolTip(QString());
    }
}

// If a command was added twice, the first button wins; an unknown command gives null, which
// ButtonWidget passes on.
kvadButtonGadget* TTipControlBar::FindButton(int command) const
{
    for (kvadButtonGadget* button : fButtons) {
        if (button->GetCommand() == command)
            return button;
    }
    return nullptr;
}

QToolButton* TTipControlBar::ButtonWidget(int command) const
{
    kvadButtonGadget* button = FindButton(command);
    return button ? qobject_cast<QToolButton*>(widgetForAction(button->Action())) : nullptr;
}
