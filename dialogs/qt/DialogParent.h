#pragma once
// Which window a dialog opened by the model stands over. The model names no
// window, so a dialog goes over the page's own window when the view has one,
// else over the window the user is working in.

class QWidget;
class TViewServices;

// The active modal dialog, else the active window (either may be null).
QWidget* ActiveDialogParent();
// The view's window when it is a widget, else ActiveDialogParent().
QWidget* DialogParentFor(TViewServices* view);
