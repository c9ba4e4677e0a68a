/*
 * Shows the program's message boxes as modal Qt boxes and answers with the ID of the button
 * pressed. ButtonsOf turns the type bits into one list, which ShowQtMessageBox uses twice: to set
 * the box up, and afterwards to turn the clicked button back into its ID. The two installers hand
 * these functions to the platform layer, so nothing here is reached until they have run.
 */
#include "platform/qt/TQtMessageBox.h"

#include "document/TAppServices.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtConvert.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace
{

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

// The order counts, since the default-button bits of the type pick a button by its place in this
// list.
std::vector<ButtonSpec> ButtonsOf(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT},
                {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

int ShowQtMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    QMessageBox box(QApplication::activeWindow());
    // A lone "\r" breaks the line as it did in the old boxes.
    QString body = ToQString(text);
    // The pairs go first: replacing the lone "\r" before them would turn each "\r\n" into two line
    // breaks.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(body);
    box.setWindowTitle(ToQString(caption.empty() ? std::string(ProgramTitle) : caption));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }

    const std::vector<ButtonSpec> buttons = ButtonsOf(type);
    QMessageBox::StandardButtons set;
    for (const ButtonSpec& b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    // The shift makes an index from 0: a second-button default, 0x100, gives 1, which is No in a
    // Yes/No box. An index past the list sets no default here.
    std::size_t def = (type & MB_DEFMASK) >> 8;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].button);
    // Escape gives Cancel where there is one, as closing the box did.
    for (const ButtonSpec& b : buttons)
        if (b.answer == IDCANCEL)
            box.setEscapeButton(b.button);

    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonSpec& b : buttons)
        if (clicked == box.button(b.button))
            return b.answer;
    // Reached when the box closed without a click on a listed button. Only a box with a single
    // button can answer IDOK here.
    return DefaultMessageBoxAnswer(type & ~MB_DEFMASK) == IDOK && buttons.size() == 1 ? IDOK
                                                                                      : IDCANCEL;
}

} // namespace

void InstallQtMessageBoxes()
{
    SetMessageBoxHandler(ShowQtMessageBox);
    InstallQtActiveWindowQuery();
}

void InstallQtActiveWindowQuery()
{
    SetActiveWindowQuery([] { return QApplication::activeWindow() != nullptr; });
}
