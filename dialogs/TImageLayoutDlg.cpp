#include "dialogs/TImageLayoutDlg.h"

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
    // Longer numbers would be cut when read.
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
    const std::string text = GetControlText(id).substr(0, kMaxDigits);
    return text.empty() ? -1 : static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool TImageLayoutDlg::Apply()
{
    if (!CanApply())
        return false;
    fImage->SetBorder(ValueOf(IdBorder));
    fImage->SetWidth(ValueOf(IdWidth));
    fImage->SetHeight(ValueOf(IdHeight));
    fImage->SetVSpace(ValueOf(IdVSpace));
    fImage->SetHSpace(ValueOf(IdHSpace));
    if (IsChecked(IdTop))
        fImage->SetAlign(acTop);
    else if (IsChecked(IdMiddle))
        fImage->SetAlign(acMiddle);
    else if (IsChecked(IdBottom))
        fImage->SetAlign(acBottom);
    return true;
}
