/*
 * Drives a dialog through QTest; a failed ASSERT leaves only the helper that holds it, so the
 * calling test runs on.
 */
#include "DialogClicks.h"

#include "dialogs/qt/TDialog.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

void ShowAndWait(TDialog& dialog)
{
    dialog.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

void Click(TDialog& dialog, int id)
{
    auto* button = dialog.ControlAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}
