/*
 * Picks the window a dialog is parented to, trying the view's own window first, then the active
 * modal dialog, then the active window.
 */
#include "dialogs/qt/DialogParent.h"

#include "document/TViewServices.h"
#include "document/TViewWindow.h"

#include <QApplication>
#include <QWidget>

QWidget* ActiveDialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QWidget* DialogParentFor(TViewServices* view)
{
    // dynamic_cast gives null for a null window as well as for one that is no widget, so both fall
    // through.
    if (view)
        if (auto* window = dynamic_cast<QWidget*>(view->GetWindow()))
            return window;
    return ActiveDialogParent();
}
