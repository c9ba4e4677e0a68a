#pragma once
// The help engine on Qt: a help window over the HTML help book installed
// beside the program. For the help file "/opt/quillfen/quillfen.hlp" the book
// is the folder "/opt/quillfen/help/", which holds:
//   contents.htm   the contents page (HELP_CONTENTS, HELP_FINDER)
//   usinghelp.htm  the page on using help (HELP_HELPONHELP)
//   contents.txt   the contents tree: one "title<TAB>page" per line, two
//                  blanks of indent per level
//   index.txt      the index: one "keyword<TAB>page" per line (HELP_PARTIALKEY)
//   map.txt        the topics: one "context<TAB>page" per line (HELP_CONTEXT)
// where page is a file of the book, optionally with "#anchor". A request the
// book cannot answer (no book, an unknown context) shows nothing and answers
// false. HELP_QUIT closes the window; it also goes when the program quits.

#include <string>

class QWidget;

// Installs the engine behind CallHelpEngine.
void InstallQtHelpEngine();

// The book's folder for a help file, with its trailing '/'.
std::string HelpBookFolder(const std::string& helpFile);

// The page of a context number in the book's map, or "" when the map has none.
std::string HelpTopicPage(const std::string& bookFolder, int context);

// Whether the help window is open (tests).
bool IsHelpWindowOpen();
// The page the help window shows ("" when closed), as a file of the book
// with its anchor, and the text in the index's search field.
std::string HelpWindowPage();
std::string HelpWindowIndexKey();
// The help window itself, null while it was never opened (tests).
QWidget* HelpWindowWidget();
