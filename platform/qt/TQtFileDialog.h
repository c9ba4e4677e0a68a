#pragma once
// The program's file dialogs on Qt: installed once at start-up as the handler
// behind RunFileDialog.

#include <QStringList>

#include <string>

void InstallQtFileDialogs();

// The toolkit's name filters for an old-style filter "desc|patterns|...":
// "HTML files (*.htm)|*.htm;*.html" -> "HTML files (*.htm) (*.htm *.html)".
QStringList QtNameFilters(const std::string& filter);
