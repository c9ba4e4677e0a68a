/*
 * Builds and runs the two-page property sheet for one image element. Building is separate from
 * running, so a sheet can be made without being executed. The run parents the sheet to the window
 * of the image's view and destroys it on return.
 */
#include "dialogs/qt/ImagePropertiesSheet.h"

#include "dialogs/ImageSheetRuns.h"
#include "dialogs/qt/DialogParent.h"
#include "dialogs/qt/TDialogsForElements.h"
#include "dialogs/qt/TImageLayoutDlg.h"
#include "dialogs/qt/TImageNameDlg.h"
#include "document/TStorageObjectImage.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "resources/ImagePropertiesTemplates.h"

namespace
{

constexpr const char* kImageTitle = " Image ";
constexpr const char* kLayoutTitle = " Layout ";

} // namespace

std::unique_ptr<TPropertyDialog> MakeImagePropertiesSheet(QWidget* parent,
                                                          TStorageObjectImage& image, int firstPage)
{
    auto sheet = std::make_unique<TPropertyDialog>(parent, kImageSheetDialog, kImageSheetStyle);
    sheet->setWindowTitle(QStringLiteral("Image Properties"));
    // Only spImageFirst puts the image page in front; every other value, not just spLayoutFirst,
    // gives the layout page first.
    if (firstPage == TStorageObjectImage::spImageFirst) {
        sheet->AddPage(kImageTitle, new TImageNameDlg(&image), 1);
        sheet->AddPage(kLayoutTitle, new TImageLayoutDlg(&image), 1);
    } else {
        sheet->AddPage(kLayoutTitle, new TImageLayoutDlg(&image), 1);
        sheet->AddPage(kImageTitle, new TImageNameDlg(&image), 1);
    }
    return sheet;
}

int RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage)
{
    std::unique_ptr<TPropertyDialog> sheet =
        MakeImagePropertiesSheet(DialogParentFor(image.GetView()), image, firstPage);
    // Any end code other than kIdOK becomes kIdCancel, so the caller sees just these two values.
    return sheet->Execute() == kIdOK ? kIdOK : kIdCancel;
}

void InstallImagePropertiesSheet()
{
    TDialogsForElements::Enable(TDialogsForElements::kImageSheet);
}
