#pragma once
// The modal run of the "Image Properties" sheet for code that must stay free
// of the toolkit (the image element, the view's insert command). The sheet
// stands over the image's view window, or the active window when the image
// has none; it can be scripted like every dialog (TDialogControls.h).

class TStorageObjectImage;

// firstPage: TStorageObjectImage::spLayoutFirst or spImageFirst. Answers 1
// after OK (the pages have written into image), 2 after Cancel.
int RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage);

// Makes the image element's properties commands open this sheet.
void InstallImagePropertiesSheet();
