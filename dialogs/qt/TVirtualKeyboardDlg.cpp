#include "dialogs/qt/TVirtualKeyboardDlg.h"

#include "platform/THelpEngine.h"
#include "platform/qt/QtConvert.h"
#include "resources/VirtualKeyboardTemplate.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>

namespace
{
// The help topic of the window.
constexpr unsigned long kVirtualKeyboardHelpContext = 54;
} // namespace

TVirtualKeyboardDlg::TVirtualKeyboardDlg(QWidget* parent)
    : TDialog(parent, VirtualKeyboardTemplate()), fFrame(parent)
{
    setModal(false);
    // A window of its own beside the main window, with a minimise box.
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowIcon(QIcon(":/icons/1.png"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(RGB(192, 192, 192)));
    setPalette(colours);
    setAutoFillBackground(true);
    // The buttons never take the focus, so Enter and Space in the window
    // press nothing by accident and the page keeps its caret.
    for (int id = kVKFirstCharButton; id <= kVKHelpButton; ++id) {
        if (QWidget* button = Control(id))
            button->setFocusPolicy(Qt::NoFocus);
    }
}

void TVirtualKeyboardDlg::Create()
{
    EnsureSetup();
    PlaceWindow();
    Open();
}

void TVirtualKeyboardDlg::PlaceWindow()
{
    int x = TAppData::Get(sidVKLocationX);
    int y = TAppData::Get(sidVKLocationY);
    QScreen* screen = fFrame ? fFrame->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(640, 480);
    const QSize outer = frameGeometry().size();
    if (x < 0)
        x = (area.width() - outer.width()) / 2;
    if (y < 0)
        y = (area.height() - outer.height()) / 2;
    move(x, y);
}

bool TVirtualKeyboardDlg::IsCentred()
{
    return TAppData::Get(sidVKLocationX) < 0 || TAppData::Get(sidVKLocationY) < 0;
}

// A stored place is given before the window exists, as the main window's is:
// a place given then is the frame's, as the stored one is, while a window
// that exists but is not framed yet takes it as its inside's and would open a
// title bar higher on every run. Centring needs the frame's size, known only
// once the window exists, as for every dialog.
void TVirtualKeyboardDlg::SetupWindow()
{
    if (IsCentred())
        TDialog::SetupWindow();
    PlaceWindow();
}

void TVirtualKeyboardDlg::showEvent(QShowEvent* event)
{
    if (!IsCentred()) {
        QDialog::showEvent(event);
        return;
    }
    // Centred again on the frame the window got.
    TDialog::showEvent(event);
    PlaceWindow();
}

QWidget* TVirtualKeyboardDlg::KeyboardTarget(QWidget* frame)
{
    if (!frame)
        return QApplication::focusWidget();
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == frame)
        return focus;
    if (QWidget* last = frame->focusWidget())
        return last;
    if (auto* main = qobject_cast<QMainWindow*>(frame)) {
        if (QWidget* client = main->centralWidget())
            return client;
    }
    return frame;
}

void TVirtualKeyboardDlg::TypeCharacter(QWidget* frame, unsigned code)
{
    QWidget* target = KeyboardTarget(frame);
    if (!target)
        return;
    // A key without a key code that carries the character as its text: the
    // receiver handles it as a typed character and nothing else.
    const QString text(ToQChar(static_cast<char>(code & 0xFF)));
    QCoreApplication::postEvent(
        target, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text));
}

void TVirtualKeyboardDlg::Command(int id)
{
    if (id >= kVKFirstCharButton && id <= kVKLastCharButton) {
        TypeCharacter(fFrame, VirtualKeyboardCode(id));
        return;
    }
    if (id == kVKHelpButton) {
        kvadApp::HelpUsed =
            CallHelpEngine(kvadApp::HelpFilePath, HELP_CONTEXT, kVirtualKeyboardHelpContext) ? 1
                                                                                             : 0;
        return;
    }
    TDialog::Command(id);
}

void TVirtualKeyboardDlg::StorePlace()
{
    if (isVisible() && !isMinimized()) {
        const QPoint place = frameGeometry().topLeft();
        TAppData::Set(sidVKLocationX, place.x());
        TAppData::Set(sidVKLocationY, place.y());
    }
}

void TVirtualKeyboardDlg::done(int code)
{
    StorePlace();
    TDialog::done(code);
}
