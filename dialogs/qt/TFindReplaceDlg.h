#pragma once
// The Qt Find and Replace dialogs behind the view's TFindReplaceDialog: the
// view dialogs (TDialogsForView) make them for TFindReplaceDialog::Create.

#include "view/TFindReplaceDialog.h"

#include <memory>

// The Qt dialog of kind over data, over the active window, not shown yet.
std::unique_ptr<TFindReplaceDialog> MakeQtFindReplaceDialog(TFindReplaceDialog::TKind kind,
                                                            TFindReplaceDialog::TData& data,
                                                            TFindReplaceDialog::TMessageSink sink);
