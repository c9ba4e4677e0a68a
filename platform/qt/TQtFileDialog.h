#pragma once
// The program's file dialogs on Qt: installed once at start-up as the handler
// behind RunFileDialog.

#include <QStringList>

#include <string>

void InstallQtFileDialogs();

// The toolkit's name filters for an old-style filter "desc|patterns|...",
// each in the toolkit's own form "name (patterns)": the patterns a
// description names in brackets give way to the filter's own patterns, as in
// "HTML files (*.htm)|*.htm;*.html" -> "HTML files (*.htm *.html)".
QStringList QtNameFilters(const std::string& filter);
