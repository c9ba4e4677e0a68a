/*
 * Answers the program's open and save requests with a QFileDialog. InstallQtFileDialogs registers
 * RunQtFileDialog as the handler, which fills a dialog from the request, runs it modally and
 * writes the chosen path and filter back into the same structure. Those fields change only once
 * the user has accepted, so a cancelled request leaves them as they were.
 */
#include "platform/qt/TQtFileDialog.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TFileDialog.h"
#include "platform/qt/QtConvert.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

QStringList QtNameFilters(const std::string& filter)
{
    // A closing bar leaves an empty last part: "A|*.a|" splits into "A", "*.a" and "". The loop
    // needs a description and its patterns together, so the leftover is dropped.
    QStringList parts = QString::fromStdString(CodePage1252ToUtf8(filter)).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            continue;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // The toolkit shows a filter as its name and its patterns in
        // brackets; a description that already ends in bracketed patterns
        // gives only its name, so each pattern is read once.
        QString name = parts[i].trimmed();
        if (name.endsWith(')')) {
            // A bracket at position 0 is no suffix: such a name is kept whole, or nothing would
            // remain of it.
            const qsizetype open = name.lastIndexOf('(');
            if (open > 0)
                name = name.left(open).trimmed();
        }
        filters.append(name + " (" + patterns + ")");
    }
    return filters;
}

namespace
{

bool RunQtFileDialog(TFileDialogKind kind, TOpenSaveData& data)
{
    QFileDialog dialog(QApplication::activeWindow());
    const QString title = ToQString(data.title);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    const QStringList filters = QtNameFilters(data.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; 0 or a number past the list leaves the dialog's own choice.
    if (data.filterIndex >= 1 && data.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[data.filterIndex - 1]);
    if (!data.initialDir.empty())
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(data.initialDir)));
    if (!data.fileName.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(data.fileName)));
    if (!data.defaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(data.defaultExt).toLower());
    if (kind == TFileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!(data.flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile would refuse an unknown name inside the dialog, so the create question
        // below could not be reached.
        dialog.setFileMode((data.flags & OFN_CREATEPROMPT) ? QFileDialog::AnyFile
                                                           : QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const std::string path = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
    if (kind == TFileDialogKind::Open && (data.flags & OFN_CREATEPROMPT) && !FileExists(path)) {
        const std::string question =
            Utf8ToCodePage1252(dialog.selectedFiles().first().toStdString() +
                               "\rThis file does not exist.\rDo you want to create it?");
        if (ShowMessageBox(question, ToCodePage1252(dialog.windowTitle()),
                           MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    data.fileName = path;
    // indexOf counts from 0 and answers -1 for no match, so the second filter gives 2 and an
    // unlisted one 0.
    data.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

} // namespace

void InstallQtFileDialogs()
{
    SetFileDialogHandler(RunQtFileDialog);
}
