#pragma once
// The template of the Preferences dialog: the browser and text-editor
// programs and two user options.

#include "resources/TDialogTemplate.h"

// Dialog 7 "Preferences": edits 151 (browser) and 152 (text editor) with
// "Browse..." 153 and 154 beside them, check boxes 158 "Warn on element
// delete" and 159 "Maximize document windows"; OK (default), Cancel, Help.
extern const TDialogTemplate kPreferencesDialog;
