#pragma once
// The about box's template: dialog 22000 "About Quillfen".

#include "resources/TDialogTemplate.h"

// Icon 1, the product name, text 6000 "Version" (the version line once set
// up), 6001 and 6002 (empty until set up), button 1 "OK".
extern const TDialogTemplate kAboutDialog;

constexpr int kAboutVersionText = 6000;
constexpr int kAboutCopyrightText = 6001;
constexpr int kAboutSpecialBuildText = 6002;
// The picture of the program's icon 1 under ":/dialogs/".
constexpr const char* kAboutIcon = "icon1";
