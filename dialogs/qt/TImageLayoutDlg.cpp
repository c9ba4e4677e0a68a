#include "dialogs/qt/TImageLayoutDlg.h"

#include "dialogs/TMyRangeValidator.h"
#include "document/TStorageObjectImage.h"
#include "platform/TValidator.h"
#include "resources/ImagePropertiesTemplates.h"

#include <cstdlib>
#include <memory>
#include <string>

// The pictures of this page are compiled into the library; a static library
// registers them only when asked.
static void InitImageSheetPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(image_sheet_pictures);
        return true;
    }();
    (void)done;
}

namespace
{

// The order in which OK checks the edits.
constexpr int kCheckOrder[] = {TImageLayoutDlg::IdHSpace, TImageLayoutDlg::IdVSpace,
                               TImageLayoutDlg::IdWidth, TImageLayoutDlg::IdHeight,
                               TImageLayoutDlg::IdBorder};

// An absent value (and a damaged one below -1) shows as absentText.
std::string Shown(int value, const char* absentText)
{
    return value < 0 ? std::string(absentText) : std::to_string(value);
}

const TDialogTemplate& PageTemplate()
{
    InitImageSheetPictures(); // before the icons are made
    return kImageLayoutPage;
}

} // namespace

TImageLayoutDlg::TImageLayoutDlg(TStorageObjectImage* image)
    : TPropertyPage(PageTemplate()), fImage(image)
{
    SetValidator(IdHSpace, std::make_unique<TMyRangeValidator>("Left-Right", 0, 100));
    SetValidator(IdVSpace, std::make_unique<TMyRangeValidator>("Top-Bottom", 0, 100));
    SetValidator(IdWidth, std::make_unique<TFilterValidator>("0123456789"));
    SetValidator(IdHeight, std::make_unique<TFilterValidator>("0123456789"));
    SetValidator(IdBorder, std::make_unique<TMyRangeValidator>("Border Thickness", 0, 10));
    // No longer a number can be typed than fits the image's values.
    for (int id : kCheckOrder)
        SetTextLimit(id, kMaxDigits);
}

void TImageLayoutDlg::SetupWindow()
{
    TPropertyPage::SetupWindow();
    const int align = fImage->GetAlign();
    SetChecked(align == acTop ? IdTop : align == acMiddle ? IdMiddle : IdBottom, true);
    SetControlText(IdBorder, Shown(fImage->GetBorder(), "2"));
    SetControlText(IdWidth, Shown(fImage->GetWidth(), ""));
    SetControlText(IdHeight, Shown(fImage->GetHeight(), ""));
    SetControlText(IdVSpace, Shown(fImage->GetVSpace(), "0"));
    SetControlText(IdHSpace, Shown(fImage->GetHSpace(), "0"));
    RememberShown();
}

bool TImageLayoutDlg::CanApply()
{
    for (int id : kCheckOrder) {
        TValidator* validator = GetValidator(id);
        if (validator == nullptr || validator->IsValid(GetControlText(id)))
            continue;
        // Made current first, so that the focus lands on a control the user sees.
        SelectThisPage();
        ValidateControl(id);
        return false;
    }
    return true;
}

int TImageLayoutDlg::ValueOf(int id) const
{
    // The whole text, as the validator checked it.
    const std::string text = GetControlText(id);
    return text.empty() ? -1 : static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool TImageLayoutDlg::Apply()
{
    if (!CanApply())
        return false;
    // What the user left as it was shown stays as the image had it: an absent
    // BORDER shown as "2" stays absent, an image aligned LEFT that shows
    // "Bottom" stays LEFT.
    if (!IsAsShown(IdBorder))
        fImage->SetBorder(ValueOf(IdBorder));
    if (!IsAsShown(IdWidth))
        fImage->SetWidth(ValueOf(IdWidth));
    if (!IsAsShown(IdHeight))
        fImage->SetHeight(ValueOf(IdHeight));
    if (!IsAsShown(IdVSpace))
        fImage->SetVSpace(ValueOf(IdVSpace));
    if (!IsAsShown(IdHSpace))
        fImage->SetHSpace(ValueOf(IdHSpace));
    if (!IsAsShown(IdTop) || !IsAsShown(IdMiddle) || !IsAsShown(IdBottom)) {
        if (IsChecked(IdTop))
            fImage->SetAlign(acTop);
        else if (IsChecked(IdMiddle))
            fImage->SetAlign(acMiddle);
        else if (IsChecked(IdBottom))
            fImage->SetAlign(acBottom);
    }
    return true;
}
