/*
 * Shows the about box with texts read from a version block, and opens a picture dialog on a right
 * double-click with Shift or Control held. RunAboutDialog uses the program's own block. The other
 * constructor takes any block, kept as a pointer, which must stay valid until SetupWindow has read
 * it.
 */
#include "dialogs/qt/kvadAboutDlg.h"

#include "dialogs/qt/TEasterEggDlg.h"
#include "platform/ProjectRCVersion.h"
#include "resources/AboutDialogTemplate.h"

#include <QApplication>
#include <QMouseEvent>

namespace
{

constexpr unsigned kShiftKey = 0x0004;   // MK_SHIFT
constexpr unsigned kControlKey = 0x0008; // MK_CONTROL

// The platform read at most 128 characters of the text.
constexpr std::size_t kVersionWordLimit = 127;

} // namespace

kvadAboutDlg::kvadAboutDlg(QWidget* parent) : kvadAboutDlg(parent, &ProgramVersionBlock()) {}

kvadAboutDlg::kvadAboutDlg(QWidget* parent, const TVersionBlock* block)
    : TDialog(parent, kAboutDialog), fBlock(block)
{
}

void kvadAboutDlg::SetupWindow()
{
    TDialog::SetupWindow();
    const ProjectRCVersion version(fBlock);
    const char* name = nullptr;
    const char* number = nullptr;
    // The line changes only if both strings are found. The control's own text becomes the middle
    // word: "Version" would give "Name Version 1.2".
    if (version.GetProductName(name) && version.GetProductVersion(number)) {
        const std::string word = GetControlText(kAboutVersionText).substr(0, kVersionWordLimit);
        SetControlText(kAboutVersionText, std::string(name) + " " + word + " " + number);
    }
    const char* text = nullptr;
    if (version.GetCopyright(text))
        SetControlText(kAboutCopyrightText, text);
    text = nullptr;
    if (version.GetSpecialBuild(text))
        SetControlText(kAboutSpecialBuildText, text);
}

void kvadAboutDlg::EvRButtonDblClk(unsigned keys)
{
    // Either key alone is enough.
    if (keys & (kShiftKey | kControlKey)) {
        TEasterEggDlg picture(this);
        picture.Execute();
    }
}

void kvadAboutDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    TDialog::mouseDoubleClickEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    unsigned keys = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= kShiftKey;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= kControlKey;
    EvRButtonDblClk(keys);
}

int RunAboutDialog()
{
    // An open modal dialog is preferred as parent, so the box opens over it; with no active window
    // either, the parent is null.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    kvadAboutDlg dialog(parent);
    return dialog.Execute();
}
