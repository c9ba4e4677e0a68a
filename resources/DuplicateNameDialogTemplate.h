#pragma once
// Dialog 63 "Duplicate name warning": the name in question in static 501, the
// proposal in edit 502, buttons 1 "OK" (default) and 1001 "Ignore".

#include "resources/TDialogTemplate.h"

extern const TDialogTemplate kDuplicateNameDialog;
