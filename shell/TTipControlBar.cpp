#include "shell/TTipControlBar.h"

#include "platform/qt/QtConvert.h"
#include "resources/TStringTable.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

namespace {
std::string StatusPart(const std::string& hint) { return hint.substr(0, hint.find('\n')); }
std::string TipPart(const std::string& hint)
{
    const std::size_t n = hint.find('\n');
    return n == std::string::npos ? std::string() : hint.substr(n + 1);
}
} // namespace

kvadButtonGadget::kvadButtonGadget(QAction* action, int command, bool toggle)
    : fAction(action), fCommand(command), fToggle(toggle)
{
}

int kvadButtonGadget::GetButtonState() const { return fAction->isChecked() ? Down : Up; }

void kvadButtonGadget::SetButtonState(int state)
{
    if (fToggle)
        fAction->setChecked(state == Down);
}

bool kvadButtonGadget::GetEnabled() const { return fAction->isEnabled(); }
void kvadButtonGadget::SetEnabled(bool enabled) { fAction->setEnabled(enabled); }

TTipControlBar::TTipControlBar(QWidget* parent) : QToolBar(parent)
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
    for (kvadButtonGadget* button : fButtons)
        delete button;
}

kvadButtonGadget* TTipControlBar::AddButton(int command, bool toggle)
{
    auto* action = new QAction(QIcon(QString(":/toolbar/%1.png").arg(command)), QString(), this);
    action->setData(command);
    action->setCheckable(toggle);
    action->setEnabled(false);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, command] { emit CommandChosen(command); });
    auto* button = new kvadButtonGadget(action, command, toggle);
    fButtons.push_back(button);
    ApplyHints(*button);
    if (QWidget* widget = widgetForAction(action))
        widget->installEventFilter(this);
    return button;
}

void TTipControlBar::AddSeparator()
{
    auto* gap = new QWidget(this);
    gap->setFixedWidth(9);
    addWidget(gap);
}

void TTipControlBar::SetHintMode(THintMode mode)
{
    fHintMode = mode;
    for (kvadButtonGadget* button : fButtons)
        ApplyHints(*button);
}

void TTipControlBar::ApplyHints(kvadButtonGadget& button)
{
    const std::string hint = LoadResString(button.GetCommand());
    QAction* action = button.Action();
    if (fHintMode == EnterHints) {
        action->setStatusTip(ToQString(StatusPart(hint)));
        action->setToolTip(ToQString(TipPart(hint)));
    } else {
        action->setStatusTip(QString());
        action->setToolTip(QString());
    }
    if (QWidget* widget = widgetForAction(action))
        widget->setToolTip(action->toolTip());
}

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

bool TTipControlBar::eventFilter(QObject* watched, QEvent* event)
{
    if (fHintMode == PressHints &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* widget = qobject_cast<QToolButton*>(watched);
        auto* frame = qobject_cast<QMainWindow*>(window());
        if (widget && frame && widget->defaultAction()) {
            const int command = widget->defaultAction()->data().toInt();
            if (event->type() == QEvent::MouseButtonPress)
                frame->statusBar()->showMessage(
                    ToQString(StatusPart(LoadResString(command))));
            else
                frame->statusBar()->clearMessage();
        }
    }
    if (fHintMode == PressHints && event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}
