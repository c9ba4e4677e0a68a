/*
 * Edits an image's path and alternative text, and keeps the view's count of page counters in step
 * when the path becomes or stops being the counter's name. A second counter on a page is refused
 * before anything is written.
 */
#include "dialogs/qt/TImageNameDlg.h"

#include "document/TStorageObjectImage.h"
#include "document/TViewServices.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "platform/TFileDialog.h"
#include "resources/ImagePropertiesTemplates.h"
#include "resources/TStringTable.h"
#include "settings/TAppData.h"

namespace
{

constexpr int kStrProgramName = 1; // "Quillfen"
constexpr int kStrOneCounter = 65; // "Only one counter is allowed per page."

// The formats the image library reads.
const char kPictureFilter[] =
    "Pictures (*.gif;*.jpg;*.bmp;*.pcx;*.tif)|*.gif;*.jpg;*.jpeg;*.bmp;*.pcx;*.tif;*.tiff|"
    "All files (*)|*|";

// The text that marks an image as a counter comes from the settings and is fetched anew on each
// call.
std::string CounterText()
{
    std::string counter;
    TAppData::GetString(sidCounter, counter);
    return counter;
}

} // namespace

TImageNameDlg::TImageNameDlg(TStorageObjectImage* image)
    : TPropertyPage(kImageNamePage), fImage(image)
{
    SetTextLimit(IdFileName, int(kMaxText));
    SetTextLimit(IdAltText, int(kMaxText));
}

void TImageNameDlg::SetupWindow()
{
    TPropertyPage::SetupWindow();
    SetControlText(IdFileName, *fImage->GetUrl()->GetPath());
    SetControlText(IdAltText, *fImage->GetAlt());
}

void TImageNameDlg::Command(int id)
{
    if (id == IdBrowse)
        Browse();
    else
        TPropertyPage::Command(id);
}

void TImageNameDlg::Browse()
{
    TOpenSaveData data;
    data.flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    data.filter = kPictureFilter;
    // A cancelled dialog leaves the box alone. A chosen name goes into the box only; the image
    // changes in Apply.
    if (RunFileDialog(TFileDialogKind::Open, data) && !data.fileName.empty())
        SetControlText(IdFileName, data.fileName);
}

bool TImageNameDlg::WasCounter() const
{
    // Looks at the image's stored path, not at the edit, so it tells the state before OK.
    return fImage->IsPageCounter() || EqualsNoCase(*fImage->GetUrl()->GetPath(), CounterText());
}

bool TImageNameDlg::CanApply()
{
    const std::string name = GetControlText(IdFileName);
    TViewServices* view = fImage->GetView();
    // The counter this image already is counts as the one counter of its page.
    if (!EqualsNoCase(name, CounterText()) || view == nullptr || view->GetCounterCount() == 0 ||
        WasCounter())
        return true;
    // The page is brought to the front before the message, so the user sees the box it is about.
    SelectThisPage();
    PageMessageBox(LoadResString(kStrOneCounter), LoadResString(kStrProgramName),
                   MB_OK | MB_ICONINFORMATION);
    SetControlText(IdFileName, std::string());
    return false;
}

bool TImageNameDlg::Apply()
{
    if (!CanApply())
        return false;
    const std::string name = GetControlText(IdFileName);
    const bool counter = EqualsNoCase(name, CounterText());
    // Must be asked before the path is overwritten below, or the old state would be lost.
    const bool wasCounter = WasCounter();
    if (TViewServices* view = fImage->GetView()) {
        // Only a change of state moves the count: picture to counter adds one, counter to picture
        // removes one, counter to counter does neither. Without a view the count is skipped, but
        // the texts are still written.
        if (counter && !wasCounter)
            view->AddCounter();
        else if (!counter && wasCounter)
            view->RemoveCounter();
    }
    *fImage->GetUrl()->GetPath() = name;
    *fImage->GetAlt() = GetControlText(IdAltText);
    return true;
}
