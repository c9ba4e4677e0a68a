#pragma once
// The "Image Properties" sheet over one image element: template 19, style 8
// (only enabled pages get a tab), the " Image " and " Layout " pages in the
// order the caller asks for. The first page added is shown first.

#include "dialogs/qt/TPropertyDialog.h"

#include <memory>

class TStorageObjectImage;

// The sheet's style word.
constexpr unsigned kImageSheetStyle = 0x0008;

// firstPage: TStorageObjectImage::spLayoutFirst or spImageFirst. The pages
// edit image, which must outlive the sheet's run.
std::unique_ptr<TPropertyDialog>
MakeImagePropertiesSheet(QWidget* parent, TStorageObjectImage& image, int firstPage);
