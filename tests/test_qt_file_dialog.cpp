// The program's filters as the toolkit's file dialog shows them.
#include "platform/qt/TQtFileDialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <gtest/gtest.h>

#include <string>

TEST(QtFileDialog, EachFilterShowsItsNameAndItsPatternsOnce)
{
    const struct {
        const char* filter;
        QStringList shown;
    } cases[] = {
        // The page, picture and text filters the program asks with.
        {"HTML files (*.htm)|*.htm;*.html|Other files (*.*)|*.*",
         {"HTML files (*.htm *.html)", "Other files (*.*)"}},
        {"HTML files (*.html)|*.html;*.htm|Other files (*.*)|*.*",
         {"HTML files (*.html *.htm)", "Other files (*.*)"}},
        {"Pictures (*.gif;*.jpg;*.bmp;*.pcx;*.tif)|*.gif;*.jpg;*.bmp;*.pcx;*.tif|",
         {"Pictures (*.gif *.jpg *.bmp *.pcx *.tif)"}},
        {"Text files (*.txt)|*.txt|", {"Text files (*.txt)"}},
        // A description without brackets keeps its whole text.
        {"Programs|*.exe;*.sh", {"Programs (*.exe *.sh)"}},
        {"|*.x|Kept|*.y", {"Kept (*.y)"}},
    };
    for (const auto& c : cases) {
        const QStringList filters = QtNameFilters(c.filter);
        EXPECT_EQ(filters, c.shown) << c.filter;
        // The toolkit's own dialog lists them as given.
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilters(filters);
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        QStringList listed;
        for (int i = 0; i < types->count(); ++i)
            listed << types->itemText(i);
        EXPECT_EQ(listed, c.shown) << c.filter;
    }
}
