/*
 * Runs the toolkit's colour dialog and translates between its colours and the program's COLORREF
 * values. RunColorDialog loads the custom colours and the starting colour, then either shows the
 * dialog or wraps it in TColorDialogControls for the installed handler. The wrapper keeps no
 * colours of its own: its edits read and write the dialog's current colour and the toolkit's
 * shared custom colours, so both paths leave their result in the same place.
 */
#include "dialogs/ColorDialogRuns.h"

#include "dialogs/TDialogControls.h"
#include "dialogs/qt/DialogParent.h"
#include "platform/qt/QtConvert.h"

#include <QColorDialog>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// A number 0 to 255 as typed, or -1.
int ParseComponent(const std::string& text)
{
    // Three characters at most keep atoi far from overflow: "255" gives 255, while "256" and
    // "0255" both give -1.
    if (text.empty() || text.size() > 3)
        return -1;
    for (char c : text)
        if (c < '0' || c > '9')
            return -1;
    int value = std::atoi(text.c_str());
    return value <= 255 ? value : -1;
}

// "RRGGBB" to a colour; false for anything else.
bool ParseHexColor(const std::string& text, COLORREF& colour)
{
    if (text.size() != 6)
        return false;
    unsigned value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0)
            return false;
        value = value * 16 + unsigned(digit);
    }
    // The first two digits end up in the highest byte of value, but RGB puts red in the lowest:
    // "FF8000" gives red 255, green 128, blue 0, which is the COLORREF 0x0080FF.
    colour = RGB(int(value >> 16) & 0xFF, int(value >> 8) & 0xFF, int(value) & 0xFF);
    return true;
}

// The real (hidden) colour dialog as a script drives it.
class TColorDialogControls : public TDialogControls
{
  public:
    explicit TColorDialogControls(QColorDialog& dialog) : fDialog(dialog) {}

    int DialogId() const override { return kColorDialogId; }

    std::string GetControlText(int id) const override
    {
        const QColor current = fDialog.currentColor();
        switch (id) {
        case kColorRedEdit:
            return std::to_string(current.red());
        case kColorGreenEdit:
            return std::to_string(current.green());
        case kColorBlueEdit:
            return std::to_string(current.blue());
        case kIdOKButton:
            return "OK";
        case kIdCancelButton:
            return "Cancel";
        default:
            break;
        }
        if (id >= kColorCustomFirst && id < kColorCustomFirst + kColorCustomCount) {
            const QColor c = QColorDialog::customColor(id - kColorCustomFirst);
            char text[8];
            // The masks hold each part to two digits, so six characters and the closing null fit
            // into text.
            std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned(c.red()) & 0xFF,
                          unsigned(c.green()) & 0xFF, unsigned(c.blue()) & 0xFF);
            return text;
        }
        return std::string();
    }

    void SetControlText(int id, const std::string& text) override
    {
        if (id >= kColorCustomFirst && id < kColorCustomFirst + kColorCustomCount) {
            COLORREF colour = 0;
            // A malformed text leaves the custom colour as it was.
            if (ParseHexColor(text, colour))
                QColorDialog::setCustomColor(id - kColorCustomFirst, ToQColor(colour));
            return;
        }
        // Text that is no number from 0 to 255 is dropped, so typing "300" keeps the old
        // component.
        const int value = ParseComponent(text);
        if (value < 0)
            return;
        // Starting from the current colour keeps the other two components when one is replaced.
        QColor current = fDialog.currentColor();
        switch (id) {
        case kColorRedEdit:
            current.setRed(value);
            break;
        case kColorGreenEdit:
            current.setGreen(value);
            break;
        case kColorBlueEdit:
            current.setBlue(value);
            break;
        default:
            return;
        }
        fDialog.setCurrentColor(current);
    }

    std::vector<std::string> GetListItems(int) const override { return {}; }
    bool IsChecked(int) const override { return false; }
    // Each control known here has a non-empty text, so an empty one marks an id the dialog lacks.
    bool IsEnabled(int id) const override { return !GetControlText(id).empty(); }

    int Press(int id) override
    {
        // The first end code stands: pressing Cancel after OK still answers 1 and does not reach
        // the dialog.
        if (fEndCode != 0)
            return fEndCode;
        if (id == kIdOKButton) {
            fDialog.accept();
            fEndCode = kIdOKButton;
        } else if (id == kIdCancelButton) {
            fDialog.reject();
            fEndCode = kIdCancelButton;
        }
        return fEndCode;
    }

    int EndCode() const override { return fEndCode; }

  private:
    // The button ids every dialog of the program answers with.
    static constexpr int kIdOKButton = 1;
    static constexpr int kIdCancelButton = 2;

    QColorDialog& fDialog;
    int fEndCode = 0;
};

} // namespace

bool RunColorDialog(COLORREF& colour, COLORREF custom[kColorCustomCount],
                    const std::string& caption)
{
    // The toolkit's own dialog is used rather than the desktop's: only it is
    // sure to show and keep the 16 custom colours.
    QColorDialog dialog(ActiveDialogParent());
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(ToQString(caption));
    // The custom colours are process-wide in the toolkit; each run shows the
    // array it was given.
    for (int i = 0; i < kColorCustomCount; ++i)
        QColorDialog::setCustomColor(i, ToQColor(custom[i]));
    dialog.setCurrentColor(ToQColor(colour));

    bool chosen = false;
    // Held as a copy, so a handler that installs another one while it runs does not replace the
    // function being executed.
    TDialogHandler handler = CurrentDialogHandler();
    if (handler) {
        TColorDialogControls controls(dialog);
        // The handler's own answer decides, not EndCode: a script that presses OK but returns
        // something else counts as not choosing.
        chosen = handler(controls) == 1;
    } else {
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (chosen)
        colour = ToColorRef(dialog.currentColor());
    // The toolkit's array was changed directly during the run, so it is read back outside the test
    // for chosen.
    for (int i = 0; i < kColorCustomCount; ++i)
        custom[i] = ToColorRef(QColorDialog::customColor(i));
    return chosen;
}
