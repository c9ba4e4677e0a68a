/*
 * Finds the widget a dialog gets as its parent, trying the view's own window first, then Qt's
 * active modal widget, then its active window.
 */
#include "dialogs/DialogParent.h"

#include "shell/TViewWindow.h"
#include "shell/kvadWindowView.h"

#include <QApplication>
#include <QWidget>

QWidget* ActiveDialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QWidget* DialogParentFor(kvadWindowView* view)
{
    if (view)
        if (auto* window = dynamic_cast<QWidget*>(view->GetWindow()))
            return window;
    return ActiveDialogParent();
}
