#pragma once
// Modal runs of the elements' properties dialogs for code that must stay free
// of the toolkit: the rule's, the list's, the form's and each form field's.
// Each builds the dialog over the view's window (or the active window when
// the view has none), runs it (or hands it to the installed dialog handler,
// TDialogControls.h) and answers its end code: 1 after OK, with the element
// changed; 2 after Cancel or closing, the element untouched.

class TViewServices;
class TStorageObjectForm;
class TStorageObjectHR;
class TStorageObjectInput;
class TStorageObjectList;

// Dialog 38 "Horizontal Rule Properties".
int RunRulePropertiesDialog(TViewServices* view, TStorageObjectHR* rule);
// Dialog 41 "List Properties".
int RunListPropertiesDialog(TViewServices* view, TStorageObjectList* list);
// Dialog 43 "Form Properties".
int RunFormPropertiesDialog(TViewServices* view, TStorageObjectForm& form);
// The field dialog numbered dialogId (46 to 55, TFieldDialogId); 2 without
// running anything for another number.
int RunFieldDialog(int dialogId, TViewServices* view, TStorageObjectInput& field);

// Makes the above the way the rule, the list, the form and the form fields
// open their dialogs; the program calls it at start-up.
void InstallElementDialogs();
