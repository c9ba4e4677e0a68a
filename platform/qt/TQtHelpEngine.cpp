/*
 * Shows a help book, a folder of HTML pages with tab-separated contents, index and map files, in a
 * single Qt window. InstallQtHelpEngine registers RunHelp, which turns a help command into a page
 * or an index search on the window that OpenWindow creates on demand. The window is held in one
 * shared QPointer, which becomes null when closing or HELP_QUIT deletes it. The query functions at
 * the end read the same pointer and answer false, empty or null while there is no window.
 */
#include "platform/qt/TQtHelpEngine.h"

#include "platform/Paths.h"
#include "platform/THelpEngine.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <fstream>

namespace
{

constexpr int kPageRole = Qt::UserRole;

// Lines "text<TAB>page" of a book file; lines without a tab are skipped.
QList<QPair<QString, QString>> ReadPairs(const QString& path)
{
    QList<QPair<QString, QString>> pairs;
    QFile file(path);
    // An unreadable file counts as an empty one, so the window still opens, with that tab left
    // blank.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pairs;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int tab = line.indexOf('\t');
        // A line with nothing before its tab is skipped too. Only the page is trimmed: the leading
        // spaces of the text must survive, because LoadContents reads the level from them.
        if (tab > 0)
            pairs.append({line.left(tab), line.mid(tab + 1).trimmed()});
    }
    return pairs;
}

// The help window: contents and index tabs on the left, the page on the right. List and tree items
// carry their page name under kPageRole, and every choice of an item ends in ShowPage.
class THelpWindow : public QWidget
{
  public:
    explicit THelpWindow(const QString& folder) : fFolder(folder)
    {
        setWindowTitle("Quillfen Help");
        // The help window never keeps the program running on its own.
        setAttribute(Qt::WA_QuitOnClose, false);
        // Closing deletes the window, which clears the pointer behind Window(); the next request
        // builds a new one with no page and an empty key.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(760, 520);
        auto* splitter = new QSplitter(this);
        fTabs = new QTabWidget(splitter);
        fContents = new QTreeWidget(fTabs);
        fContents->setHeaderHidden(true);
        fTabs->addTab(fContents, "Contents");
        auto* indexPage = new QWidget(fTabs);
        auto* indexLayout = new QVBoxLayout(indexPage);
        fKey = new QLineEdit(indexPage);
        fKey->setPlaceholderText("Type the first letters of a word");
        fIndex = new QListWidget(indexPage);
        indexLayout->addWidget(fKey);
        indexLayout->addWidget(fIndex);
        fTabs->addTab(indexPage, "Index");
        fBrowser = new QTextBrowser(splitter);
        // Page names are relative, such as "contents.htm"; the browser finds them through this
        // folder.
        fBrowser->setSearchPaths({fFolder});
        fBrowser->setOpenExternalLinks(true);
        // Index 1 is the browser, since the splitter numbers its children in the order they were
        // created. It takes the extra width when the window grows.
        splitter->setStretchFactor(1, 3);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(splitter);
        LoadContents();
        LoadIndex();
        // Activation covers the keyboard and a click covers the mouse. Where one action raises
        // both signals, the same page is merely set twice.
        connect(fContents, &QTreeWidget::itemActivated, this,
                [this](QTreeWidgetItem* item) { ShowPage(item->data(0, kPageRole).toString()); });
        connect(fContents, &QTreeWidget::itemClicked, this,
                [this](QTreeWidgetItem* item) { ShowPage(item->data(0, kPageRole).toString()); });
        connect(fIndex, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { ShowPage(item->data(kPageRole).toString()); });
        connect(fIndex, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { ShowPage(item->data(kPageRole).toString()); });
        connect(fKey, &QLineEdit::textChanged, this, [this](const QString& key) { FindKey(key); });
        connect(fKey, &QLineEdit::returnPressed, this, [this] {
            if (QListWidgetItem* item = fIndex->currentItem())
                ShowPage(item->data(kPageRole).toString());
        });
    }

    // An item without a page, such as a plain heading, changes nothing and does not raise the
    // window. fPage records the last page asked for here; links followed inside the browser do not
    // update it.
    void ShowPage(const QString& page)
    {
        if (page.isEmpty())
            return;
        fPage = page;
        fBrowser->setSource(QUrl(page));
        Present();
    }
    void ShowContentsTab() { fTabs->setCurrentIndex(0); }
    void ShowIndex(const QString& key)
    {
        fTabs->setCurrentIndex(1);
        // setText signals a change only if the text differs, so FindKey is also called directly:
        // asking for the same key again still moves the selection back to it.
        fKey->setText(key);
        FindKey(key);
        Present();
        fKey->setFocus();
    }
    QString Page() const { return fPage; }
    QString IndexKey() const { return fKey->text(); }

  private:
    void Present()
    {
        // A modal dialog blocks every window but its own: help asked for
        // while one runs stands over that dialog as its transient window, so
        // that it shows above the dialog and takes input. Otherwise it is a
        // window of its own. The dialog does not own it: it stays open when
        // the dialog goes.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == this)
            modal = nullptr;
        // windowHandle() is null until the native window exists, and winId() forces its creation
        // before the first show.
        winId(); // the native window, whose transient parent is set
        // Setting null matters as well: it drops the parent left from an earlier call made under a
        // dialog.
        if (QWindow* own = windowHandle())
            own->setTransientParent(modal != nullptr ? modal->window()->windowHandle() : nullptr);
        show();
        raise();
        activateWindow();
    }
    // Builds the tree from indentation, two spaces to a level. parents holds the chain of items
    // down to the last one added. For "Files", "  Open", "Print": "Open" has level 1, keeps
    // "Files" in the chain and becomes its child; "Print" has level 0, empties the chain and
    // becomes a top-level item. A line indented too deeply simply goes under the line before it.
    void LoadContents()
    {
        QList<QTreeWidgetItem*> parents;
        for (const auto& [title, page] : ReadPairs(fFolder + "contents.txt")) {
            int indent = 0;
            while (indent < title.size() && title[indent] == ' ')
                ++indent;
            const int level = indent / 2;
            while (parents.size() > level)
                parents.removeLast();
            QTreeWidgetItem* item = parents.isEmpty() ? new QTreeWidgetItem(fContents)
                                                      : new QTreeWidgetItem(parents.back());
            item->setText(0, title.trimmed());
            item->setData(0, kPageRole, page);
            parents.append(item);
        }
        fContents->expandAll();
    }
    void LoadIndex()
    {
        auto pairs = ReadPairs(fFolder + "index.txt");
        // The order matters to FindKey, whose first match is thereby the alphabetically first
        // keyword with that beginning.
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto& [keyword, page] : pairs) {
            auto* item = new QListWidgetItem(keyword, fIndex);
            item->setData(kPageRole, page);
        }
    }
    // The first keyword that starts with key (ignoring case) becomes current.
    void FindKey(const QString& key)
    {
        // An empty key matches the first row, as every text starts with it. Without a match the
        // current row stays.
        for (int i = 0; i < fIndex->count(); ++i) {
            if (fIndex->item(i)->text().startsWith(key, Qt::CaseInsensitive)) {
                fIndex->setCurrentRow(i);
                fIndex->scrollToItem(fIndex->item(i));
                return;
            }
        }
    }

    QString fFolder;
    QString fPage;
    // These widgets are children of the window, directly or through the splitter, and Qt deletes
    // them with it.
    QTabWidget* fTabs;
    QTreeWidget* fContents;
    QListWidget* fIndex;
    QLineEdit* fKey;
    QTextBrowser* fBrowser;
};

// Returns a reference so that OpenWindow can store a new window in it.
QPointer<THelpWindow>& Window()
{
    static QPointer<THelpWindow> window;
    return window;
}

// The folder is used only when a window is created; one that is already open is returned as it
// stands.
THelpWindow* OpenWindow(const std::string& folder)
{
    if (!Window()) {
        Window() = new THelpWindow(QFile::decodeName(QByteArray::fromStdString(folder)));
        // Closing on quit: the window goes with the program's last event loop.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, Window().data(), &QWidget::close);
    }
    return Window();
}

// Answers whether the command was carried out: false for a missing book, a context number without
// a page or an unknown command.
bool RunHelp(const std::string& helpFile, unsigned command, unsigned long data,
             const std::string& key)
{
    // Handled before the book is looked for, so quitting succeeds whatever helpFile names and
    // opens no window.
    if (command == HELP_QUIT) {
        if (Window())
            delete Window().data();
        return true;
    }
    const std::string folder = HelpBookFolder(helpFile);
    if (!IsRegularFile(folder + "contents.htm"))
        return false;
    switch (command) {
    case HELP_CONTEXT: {
        // The page is looked up first, so an unknown number fails without bringing up a window.
        const std::string page = HelpTopicPage(folder, int(data));
        if (page.empty())
            return false;
        OpenWindow(folder)->ShowPage(QString::fromStdString(page));
        return true;
    }
    case HELP_CONTENTS:
    case HELP_FINDER: {
        THelpWindow* window = OpenWindow(folder);
        window->ShowContentsTab();
        window->ShowPage("contents.htm");
        return true;
    }
    case HELP_HELPONHELP:
        OpenWindow(folder)->ShowPage("usinghelp.htm");
        return true;
    case HELP_PARTIALKEY: {
        THelpWindow* window = OpenWindow(folder);
        // Only a new window gets the contents page; otherwise the page being read stays beside the
        // index.
        if (window->Page().isEmpty())
            window->ShowPage("contents.htm");
        window->ShowIndex(QString::fromStdString(key));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// The result ends in a slash, which callers rely on when they append a file name directly.
std::string HelpBookFolder(const std::string& helpFile)
{
    return FolderOf(helpFile) + "help/";
}

// Finds the first line whose text before the tab is exactly the number: 12 matches "12", not "123"
// or "012". A missing file or number gives an empty string, which RunHelp takes as failure.
std::string HelpTopicPage(const std::string& bookFolder, int context)
{
    std::ifstream map(bookFolder + "map.txt");
    std::string line;
    const std::string number = std::to_string(context);
    while (std::getline(map, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || line.compare(0, tab, number) != 0 || tab != number.size())
            continue;
        std::string page = line.substr(tab + 1);
        // Strips the carriage return that getline can leave from a file with CR LF line ends.
        while (!page.empty() && (page.back() == '\r' || page.back() == ' '))
            page.pop_back();
        return page;
    }
    return std::string();
}

void InstallQtHelpEngine()
{
    SetHelpHandler(RunHelp);
}

// A window that exists but is hidden does not count as open.
bool IsHelpWindowOpen()
{
    return Window() && Window()->isVisible();
}

std::string HelpWindowPage()
{
    return Window() ? Window()->Page().toStdString() : std::string();
}

std::string HelpWindowIndexKey()
{
    return Window() ? Window()->IndexKey().toStdString() : std::string();
}

// The window deletes itself on closing, so ask again instead of keeping the pointer.
QWidget* HelpWindowWidget()
{
    return Window();
}
