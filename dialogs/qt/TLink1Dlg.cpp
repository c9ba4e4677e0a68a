/*
 * Fills the combo box with the target names the view passes to a small sink object, shows the
 * caller's text or the first name, and on OK stores the field with "#" before it. The caller's
 * string is read at set-up and written only on OK.
 */
#include "dialogs/qt/TLink1Dlg.h"

#include "document/TViewServices.h"
#include "platform/qt/QtConvert.h"
#include "resources/CommandIds.h"
#include "resources/LinkDialogTemplates.h"

#include <QComboBox>

namespace
{

// Adds each name the view hands over at the end of the list, unsorted.
class TComboSink : public TTargetNameSink
{
  public:
    explicit TComboSink(QComboBox& combo) : fCombo(combo) {}
    void AddName(const char* name) override { fCombo.addItem(ToQString(name)); }

  private:
    QComboBox& fCombo;
};

} // namespace

TLink1Dlg::TLink1Dlg(QWidget* parent, TViewServices* view, std::string* text)
    : TDialog(parent, kLinkWithinPageDialog), fText(text), fView(view),
      fTargets(ControlAs<QComboBox>(IdTarget))
{
    SetTextLimit(IdTarget, kNameLimit);
    SetHelpContext(CM_LINKWITHINPAGE);
}

void TLink1Dlg::SetupWindow()
{
    TDialog::SetupWindow();
    if (fView && fTargets) {
        TComboSink sink(*fTargets);
        fView->EnumTargets(&sink);
    }
    // The list has to be filled before this, since the fallback reads its first item.
    if (!fText->empty())
        SetControlText(IdTarget, *fText);
    else if (fTargets && fTargets->count() > 0)
        SetControlText(IdTarget, ToCodePage1252(fTargets->itemText(0)));
    else
        SetControlText(IdTarget, std::string());
}

void TLink1Dlg::CmOk()
{
    *fText = "#" + GetControlText(IdTarget);
    EndDialog(kIdOK);
}
