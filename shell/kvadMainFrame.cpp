/*
 * Builds the main window and turns menu items, buttons and keys into command ids that travel along
 * one chain of targets. Menu items and tool-bar buttons enter through MenuCommand; keys enter
 * through the application-wide event filter, which tries PreTranslateKey and then
 * TranslateAccelerator. RouteCommand carries an id out and QueryCommand asks for its state, both
 * walking the list CommandChain makes afresh from the current page. When page windows open, close
 * or change activation, PageWindowsChanged rebuilds what depends on them, while a timer keeps
 * buttons and page titles current. Closing first asks the application, then stores the placement,
 * and tells the pages only when the close goes ahead.
 */
#include "shell/kvadMainFrame.h"

#include "dialogs/qt/TVirtualKeyboardDlg.h"
#include "document/TAppServices.h"
#include "document/TStorageObjectMain.h"
#include "platform/KeyState.h"
#include "platform/THelpEngine.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeys.h"
#include "resources/CommandIds.h"
#include "resources/TAcceleratorResource.h"
#include "resources/TMenuResource.h"
#include "resources/TStringTable.h"
#include "settings/TAppData.h"
#include "shell/TTipControlBar.h"
#include "shell/kvadApp.h"
#include "shell/kvadMDIChild.h"
#include "shell/kvadMDIClient.h"
#include "shell/kvadTipStatusBar.h"
#include "text/TStorageObjectText.h"
#include "view/TFileDrop.h"
#include "view/kvadWindowView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

// The pictures are compiled into the library, whose objects the linker keeps
// only when something refers to them.
static void InitPictureResources()
{
    // Qt allows this macro only outside a namespace, so the function is a static one at global
    // scope and not part of the unnamed namespace below.
    Q_INIT_RESOURCE(toolbar);
}

namespace
{

// The tool bar, left to right; 0 is a separator.
struct TToolBarRow {
    // The id given to the button and later used to query its state; FillToolBar turns 0 into a
    // separator.
    int command;
    bool toggle;
};
constexpr TToolBarRow kToolBar[] = {
    {CM_FILENEW, false},
    {CM_FILEOPEN, false},
    {CM_FILESAVE, false},
    {0, false},
    {CM_EDITCUT, false},
    {CM_EDITCOPY, false},
    {CM_EDITPASTE, false},
    {0, false},
    {CM_VIEWBROWSER, false},
    {0, false},
    {CM_INSERTTEXT, false},
    {CM_INSERTRULE, false},
    {CM_INSERTIMAGE, false},
    {CM_INSERTLIST, false},
    {CM_INSERTLISTITEM, false},
    {0, false},
    {CM_TOOLBOLD, true},
    {CM_TOOLITALIC, true},
    {CM_FORMATCENTER, true},
    {0, false},
    {CM_EDITSPELLING, false},
    {CM_PUBLISHUPDATE, false},
    {0, false},
    {CM_HELPCONTENTS, false},
};

// The bar's Format pop-up and the positions of its three sub-pop-ups that
// the menu refresh greys: "Entire Text Element", "Selected Text", "Image".
constexpr int kFormatPopupPosition = 4;
// These positions index the pop-up's whole action list, so separators and plain items count too.
// Adding or moving an entry in the Format menu resource means changing them, and FormatPopupFor
// returns the same numbers.
constexpr int kWholeTextPosition = 0;
constexpr int kSelectedTextPosition = 1;
constexpr int kImagePosition = 3;

// Walks up from widget itself to the nearest enclosing page window. A null widget, as when nothing
// has the focus, gives null.
kvadMDIChild* PageWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<kvadMDIChild*>(w))
            return page;
    }
    return nullptr;
}

// The command id sits in the action's data. Separators, sub-menu entries and the page items of the
// Window pop-up carry none and give 0, which callers take as "no command".
int ActionCommand(const QAction* action)
{
    return action->data().isValid() ? action->data().toInt() : 0;
}

} // namespace

// Index counts from 0 and the shown digit from 1: index 0 with "/a&b" gives "1 /a&&b". A single
// "&" would be taken by the menu as a mnemonic mark and vanish from the path.
std::string RecentFileItemText(int index, const std::string& path)
{
    std::string text = std::to_string(index + 1) + " ";
    for (char c : path) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

// The MDI client is made in the initialiser list because RebuildMenuBar asks it for its pages. The
// bars are made before the signals, the event filter and the timer are connected, since those
// handlers use them.
kvadMainFrame::kvadMainFrame(kvadApp& app) : fApp(app), fMdiClient(new kvadMDIClient(app, this))
{
    InitPictureResources();
    setWindowTitle(QString::fromLatin1(ProgramTitle));
    setWindowIcon(QIcon(":/icons/1.png"));
    setCentralWidget(fMdiClient);
    // Left and top are the frame's, width and height the window's inside the
    // frame: what move and resize take, and what the window manager keeps
    // whatever frame it draws, so every run opens where and as large as the
    // last one closed.
    move(TAppData::Get(sidWindowLocationX), TAppData::Get(sidWindowLocationY));
    resize(TAppData::Get(sidWindowSizeX), TAppData::Get(sidWindowSizeY));
    // Set after move and resize, so that the window has a normal placement to return to when it is
    // restored.
    if (TAppData::Get(sidOpenMaximized) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
    RebuildMenuBar();
    MakeToolBar();
    MakeStatusBar();
    connect(fMdiClient, &QMdiArea::subWindowActivated, this, [this] { PageWindowsChanged(); });
    connect(fMdiClient, &kvadMDIClient::PagesChanged, this, [this] { PageWindowsChanged(); });
    // Installed on the application, not on this window, because keys go to whichever child has the
    // focus. It comes after MakeStatusBar, as eventFilter switches the status bar's indicators
    // without testing the pointer.
    qApp->installEventFilter(this);
    // The buttons follow their enablers whenever the program is idle.
    auto* idle = new QTimer(this);
    // The page list is fetched anew at each tick, so no pointer to a closed page is kept between
    // ticks.
    connect(idle, &QTimer::timeout, this, [this] {
        UpdateToolBarStates();
        for (kvadMDIChild* page : fMdiClient->PageWindows())
            page->UpdateTitle();
    });
    idle->start(200);
}

// The child widgets are deleted by the base class after this body has run and after this class's
// own members are gone. Whatever could call back into the frame or reach its bars in that time is
// therefore cut off here.
kvadMainFrame::~kvadMainFrame()
{
    qApp->removeEventFilter(this);
    // The page windows still report their closing while they go below.
    fMdiClient->disconnect(this);
    if (fHelpCursorShown)
        QApplication::restoreOverrideCursor();
    // The views going with the page windows below must find no decorations.
    ToolBar = nullptr;
    StatusBar = nullptr;
    BoldButton = ItalicButton = CenterButton = SpellingButton = nullptr;
}

void kvadMainFrame::MakeToolBar()
{
    fToolBar = new TTipControlBar(fApp.GetToolTip(), this);
    fToolBar->setObjectName("ToolBar");
    ToolBar = fToolBar;
    FillToolBar();
    addToolBar(Qt::TopToolBarArea, fToolBar);
}

// Buttons appear in the order of kToolBar. Four of them are also stored in pointers declared
// outside this class, which the destructor sets back to null; a new button that needs the same
// treatment must be added in both places.
void kvadMainFrame::FillToolBar()
{
    for (const TToolBarRow& row : kToolBar) {
        if (row.command == 0) {
            fToolBar->AddSeparator();
            continue;
        }
        kvadButtonGadget* button = fToolBar->AddButton(row.command, row.toggle);
        switch (row.command) {
        case CM_TOOLBOLD:
            BoldButton = button;
            break;
        case CM_TOOLITALIC:
            ItalicButton = button;
            break;
        case CM_FORMATCENTER:
            CenterButton = button;
            break;
        case CM_EDITSPELLING:
            SpellingButton = button;
            break;
        default:
            break;
        }
    }
    // One connection serves the whole bar, since the signal carries the command id. It goes
    // through MenuCommand, so help mode can take a button press just as it takes a menu choice.
    connect(fToolBar, &TTipControlBar::CommandChosen, this, [this](int id) { MenuCommand(id); });
    fToolBar->SetHintMode(TAppData::Get(sidUseToolTips) != 0 ? TTipControlBar::EnterHints
                                                             : TTipControlBar::PressHints);
}

void kvadMainFrame::MakeStatusBar()
{
    fStatusBar = new kvadTipStatusBar(fApp.GetToolTip(),
                                      kvadTipStatusBar::CapsLock | kvadTipStatusBar::NumLock |
                                          kvadTipStatusBar::ScrollLock | kvadTipStatusBar::Overtype,
                                      this);
    QFont font = fStatusBar->font();
    font.setPointSize(10);
    fStatusBar->setFont(font);
    setStatusBar(fStatusBar);
    StatusBar = fStatusBar;
}

// Calls itself for nested pop-ups, giving each the enclosing menu as parent. That parent owns it,
// so deleting a top-level pop-up deletes its sub-menus too, and it is also how the aboutToShow
// handler tells the levels apart.
QMenu* kvadMainFrame::MakePopup(const TMenuItem& popup, QWidget* parent)
{
    auto* menu = new QMenu(ToQString(popup.text), parent);
    for (const TMenuItem& item : popup.items) {
        switch (item.kind) {
        case TMenuItemKind::Separator:
            menu->addSeparator();
            break;
        case TMenuItemKind::Popup:
            menu->addMenu(MakePopup(item, menu));
            break;
        case TMenuItemKind::Command: {
            QAction* action = menu->addAction(ToQString(item.text));
            const int id = item.id;
            action->setData(id);
            action->setEnabled(!item.grayed);
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            const std::string hint = LoadResString(id);
            // Only the part before the line break is for the status bar: "Opens a file\nOpen"
            // gives "Opens a file". Without a line break find returns npos and the whole string is
            // taken.
            if (!hint.empty())
                action->setStatusTip(ToQString(hint.substr(0, hint.find('\n'))));
            connect(action, &QAction::triggered, this, [this, id] { MenuCommand(id); });
            break;
        }
        }
    }
    // The order matters: RefreshMenu may add recent-file items, and UpdateMenuStates must run
    // after it so that they get their state as well. RefreshMenu runs only for pop-ups directly on
    // the bar, not again for each sub-menu that opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        if (menu->parentWidget() == menuBar())
            RefreshMenu();
        if (menu == WindowPopup())
            ListPageWindows();
        UpdateMenuStates(menu);
    });
    return menu;
}

// Does its work only on the first call and when the page count goes from none to some or back; a
// second or third page changes nothing here. After a rebuild, earlier QMenu pointers must not be
// kept, because the old pop-ups are deleted once control returns to the event loop.
void kvadMainFrame::RebuildMenuBar()
{
    const bool pageShown = fMdiClient && !fMdiClient->PageWindows().isEmpty();
    if (fMenuBarBuilt && pageShown == fPageMenuShown)
        return;
    fMenuBarBuilt = true;
    fPageMenuShown = pageShown;
    QMenuBar* bar = menuBar();
    // The old pop-ups may be the ones whose item is being handled now (Close).
    for (QAction* action : bar->actions()) {
        if (QMenu* menu = action->menu())
            menu->deleteLater();
    }
    bar->clear();
    const TMenuResource* frameMenu = TMenuResource::Load(kMenuMain);
    const TMenuResource* pageMenu = pageShown ? TMenuResource::Load(kMenuPage) : nullptr;
    for (const TMenuItem* popup : TMenuResource::MergeMenuBar(*frameMenu, pageMenu))
        bar->addMenu(MakePopup(*popup, bar));
}

QList<QMenu*> kvadMainFrame::MenuBarPopups() const
{
    QList<QMenu*> popups;
    for (QAction* action : menuBar()->actions()) {
        if (action->menu())
            popups.append(action->menu());
    }
    return popups;
}

// Looks only at the first two places of the bar and compares the text with its mnemonic mark, so a
// renamed or moved File menu gives null and RefreshMenu then does nothing.
QMenu* kvadMainFrame::FilePopup() const
{
    const QList<QAction*> actions = menuBar()->actions();
    for (int i = 0; i < 2 && i < actions.size(); ++i) {
        if (actions[i]->text() == QLatin1String("&File"))
            return actions[i]->menu();
    }
    return nullptr;
}

// The menu bar comes first, because a rebuild makes a new Window pop-up and ListPageWindows has to
// fill that one.
void kvadMainFrame::PageWindowsChanged()
{
    RebuildMenuBar();
    ListPageWindows();
    UpdateToolBarStates();
}

QMenu* kvadMainFrame::WindowPopup() const
{
    for (QMenu* menu : MenuBarPopups()) {
        if (menu->title() == QLatin1String("&Window"))
            return menu;
    }
    return nullptr;
}

// Compares the pop-up, pages and titles with those of the last call and remakes the items only on
// a difference. A rebuilt menu bar brings a different pop-up and so forces a new list; without a
// Window pop-up the call does nothing.
void kvadMainFrame::ListPageWindows()
{
    QMenu* window = WindowPopup();
    if (!window)
        return;
    static const char* const kPageItem = "quillfenPageWindowItem";
    static const char* const kPageIndex = "quillfenPageWindowIndex";
    const QList<kvadMDIChild*> pages = fMdiClient->PageWindows();
    kvadMDIChild* current = fMdiClient->CurrentPage();
    // Guarded pointers turn null when a page is destroyed, so a new page that happens to get the
    // same address is not mistaken for the old one.
    QList<QPointer<kvadMDIChild>> listed;
    QStringList titles;
    for (kvadMDIChild* page : pages) {
        listed.append(page);
        titles.append(page->windowTitle());
    }
    // The same pages under the same titles keep their items; only the check
    // follows the active page.
    if (window == fListedMenu && listed == fListedPages && titles == fListedTitles) {
        for (QAction* action : window->actions()) {
            const QVariant index = action->property(kPageIndex);
            // Set on each page item, not just on the one that changed, because choosing a
            // checkable item toggles its check even when its page was already active.
            if (index.isValid())
                action->setChecked(pages.value(index.toInt()) == current);
        }
        return;
    }
    fListedMenu = window;
    fListedPages = listed;
    fListedTitles = titles;
    for (QAction* action : window->actions()) {
        // The mark is on the separator as well as on the page items, so the whole block goes while
        // the pop-up's own commands stay. The loop runs over a copy of the action list, which
        // makes removing inside it possible.
        if (action->property(kPageItem).toBool()) {
            window->removeAction(action);
            // Deleted later, since the item may be the one whose triggered signal is still being
            // handled.
            action->deleteLater();
        }
    }
    if (pages.isEmpty())
        return;
    window->addSeparator()->setProperty(kPageItem, true);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        kvadMDIChild* page = pages[i];
        // The first nine take their number as mnemonic.
        QString title = titles[i];
        title.replace('&', "&&");
        const QString number = QString::number(i + 1);
        // Page 3 titled "A&B" becomes "&3 A&&B", and page 10 gets a plain "10" in front, as a
        // mnemonic is a single character.
        auto* action = window->addAction((i < 9 ? "&" + number : number) + " " + title);
        action->setProperty(kPageItem, true);
        action->setProperty(kPageIndex, int(i));
        action->setCheckable(true);
        action->setChecked(page == current);
        // The item can outlive its page until the next listing, so it holds a guarded pointer and
        // does nothing once the page is gone.
        QPointer<kvadMDIChild> target(page);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                fMdiClient->ActivatePage(target);
        });
    }
}

// Expects Exit to be the last item of the File pop-up with one separator directly above it, and
// leaves it in that shape, so it can run each time a menu opens.
void kvadMainFrame::RefreshMenu()
{
    QMenu* file = FilePopup();
    if (!file)
        return;
    // The separator above Exit goes; the recent files and a new separator
    // come back in its place.
    QList<QAction*> items = file->actions();
    if (items.size() >= 2) {
        QAction* above = items[items.size() - 2];
        file->removeAction(above);
        delete above;
    }
    QAction* exitItem = nullptr;
    for (QAction* action : file->actions()) {
        const int id = ActionCommand(action);
        if (id >= CM_FILERECENT1 && id <= CM_FILERECENT6) {
            file->removeAction(action);
            delete action;
        } else if (id == CM_EXIT) {
            exitItem = action;
        }
    }
    QAction* before = exitItem;
    // Goes from the last file to the first, putting each item before the one just made, which
    // leaves them in ascending order. With entries 0 and 2 filled, item 3 goes above Exit and item
    // 1 above item 3; the numbers keep the gap.
    for (int i = TAppData::kRecentFileCount - 1; i >= 0; --i) {
        const std::string* path = TAppData::GetRecentFile(i);
        if (!path || path->empty())
            continue;
        const int id = CM_FILERECENT1 + i;
        auto* action = new QAction(
            QFile::decodeName(QByteArray::fromStdString(RecentFileItemText(i, *path))), file);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { MenuCommand(id); });
        file->insertAction(before, action);
        before = action;
    }
    // Added even when there are no recent files, because the next call removes the item above Exit
    // without checking what it is.
    file->insertSeparator(exitItem);

    // The Format pop-up, in the layout with a maximised page window only.
    kvadMDIChild* page = fMdiClient->CurrentPage();
    const QList<QMenu*> popups = MenuBarPopups();
    if (!page || !page->isMaximized() || popups.size() <= kFormatPopupPosition)
        return;
    const QList<QAction*> format = popups[kFormatPopupPosition]->actions();
    // The three are greyed first and at most one is enabled again below. UpdateMenuStates, which
    // runs afterwards, only descends into sub-menus and leaves their own enabled state as set
    // here.
    for (int position : {kWholeTextPosition, kSelectedTextPosition, kImagePosition}) {
        if (position < format.size())
            format[position]->setEnabled(false);
    }
    const int open = FormatPopupFor(page->View());
    if (open >= 0 && open < format.size())
        format[open]->setEnabled(true);
}

// Each step down from view to selected element may be missing, and the null is handed on to end in
// -1.
int FormatPopupFor(kvadWindowView* view)
{
    TStorageObjectMain* root = view ? view->GetRoot() : nullptr;
    TStorageObject* container = root ? root->GetActiveContainer() : nullptr;
    auto* layout = dynamic_cast<TSOLayout*>(container);
    TStorageObject* selected = layout ? layout->GetSelectedChild() : nullptr;
    auto* text = selected && selected->GetKind() == ekText
                     ? dynamic_cast<TStorageObjectText*>(selected)
                     : nullptr;
    if (!text)
        return -1;
    const int start = text->GetSelStart();
    const TStorageObjectText::TCharDataArray& chars = text->GetCharData();
    // An image at the start of the selection wins over the selection's length, so a range from 4
    // to 9 with an image at 4 gives 3. The bounds test covers a caret behind the last character,
    // where start equals the size. Without an image, 4 to 9 gives 1 and a bare caret, 4 to 4,
    // gives 0.
    if (start >= 0 && start < int(chars.size()) && chars[start].fObject &&
        chars[start].fObject->GetKind() == ekImage)
        return kImagePosition;
    return start != text->GetSelEnd() ? kSelectedTextPosition : kWholeTextPosition;
}

void kvadMainFrame::UpdateMenuStates(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            UpdateMenuStates(sub);
            continue;
        }
        const int id = ActionCommand(action);
        if (id == 0)
            continue;
        const TCommandEnabler state = QueryCommand(id);
        action->setEnabled(state.IsEnabled());
        if (state.HasText())
            action->setText(ToQString(state.GetText()));
        // NoCheck means that the target said nothing about a check, so the item's present one is
        // left alone.
        if (state.GetCheck() != TCommandEnabler::NoCheck) {
            action->setCheckable(true);
            action->setChecked(state.GetCheck() == TCommandEnabler::Checked);
        }
    }
}

void kvadMainFrame::UpdateToolBarStates()
{
    if (!fToolBar)
        return;
    for (kvadButtonGadget* button : fToolBar->Buttons()) {
        const TCommandEnabler state = QueryCommand(button->GetCommand());
        button->SetEnabled(state.IsEnabled());
        if (state.GetCheck() != TCommandEnabler::NoCheck)
            button->SetButtonState(state.GetCheck() == TCommandEnabler::Checked
                                       ? TButtonGadget::Down
                                       : TButtonGadget::Up);
    }
}

// The view of the current page comes first and can thus take a command before the wider targets
// see it; the application is the last resort. The list holds plain pointers to targets it does not
// own, so it is made for each use and not kept.
std::vector<TCommandTarget*> kvadMainFrame::CommandChain() const
{
    std::vector<TCommandTarget*> chain;
    if (kvadMDIChild* page = fMdiClient->CurrentPage()) {
        if (TCommandTarget* view = page->ViewTarget())
            chain.push_back(view);
    }
    chain.push_back(fMdiClient);
    chain.push_back(const_cast<kvadMainFrame*>(this));
    chain.push_back(&fApp);
    return chain;
}

bool kvadMainFrame::RouteCommand(int id)
{
    for (TCommandTarget* target : CommandChain()) {
        if (target->ProcessCommand(id))
            return true;
    }
    return false;
}

// Stops at the first target that marks the enabler as handled, so later targets cannot overwrite
// its answer. If none does, the enabler comes back as the targets left it.
TCommandEnabler kvadMainFrame::QueryCommand(int id) const
{
    TCommandEnabler enabler(id);
    for (TCommandTarget* target : CommandChain()) {
        target->CommandEnable(enabler);
        if (enabler.GetHandled())
            break;
    }
    return enabler;
}

void kvadMainFrame::MenuCommand(int id)
{
    if (fApp.PreProcessMenuCommand(id))
        return;
    RouteCommand(id);
}

// The focused page's table is searched first, so its binding of a key hides one in the main table.
// The first table that binds the key settles the matter: when that command is disabled, the main
// table is not tried. Commands run from here go straight to RouteCommand, without the help-mode
// step of MenuCommand.
bool kvadMainFrame::TranslateAccelerator(int key, unsigned modifiers)
{
    std::vector<const TAcceleratorResource*> tables;
    if (kvadMDIChild* page = PageWindowOf(QApplication::focusWidget()))
        tables.push_back(TAcceleratorResource::Load(page->GetAcceleratorTableId()));
    tables.push_back(TAcceleratorResource::Load(kMainAcceleratorTable));
    for (const TAcceleratorResource* table : tables) {
        const int command = table ? table->Lookup(key, modifiers) : 0;
        if (command == 0)
            continue;
        // A key whose command is greyed is taken and does nothing, as a
        // greyed menu item would.
        if (QueryCommand(command).IsEnabled())
            RouteCommand(command);
        return true;
    }
    return false;
}

// True means that the key is used up and the accelerator tables are not searched. Escape is taken
// only while help mode is on, and otherwise goes on to its usual use.
bool kvadMainFrame::PreTranslateKey(int key, unsigned modifiers)
{
    if (key == VK_F1) {
        fF1Down = true;
        if (modifiers & FSHIFT)
            fApp.SetHelpMode(true);
        else
            CallHelpEngine(kvadApp::HelpFilePath, HELP_CONTENTS, 0);
        return true;
    }
    if (key == VK_ESCAPE && fApp.IsHelpMode()) {
        fApp.SetHelpMode(false);
        return true;
    }
    // The multiple-document frame's own keys: the next and the previous page window.
    if (key == VK_F6 && (modifiers & FCONTROL) && !(modifiers & FALT)) {
        // Ctrl+F6 steps forward and Ctrl+Shift+F6 back.
        fMdiClient->StepPage(!(modifiers & FSHIFT));
        return true;
    }
    return false;
}

bool kvadMainFrame::IsF1Down() const
{
    return fF1Down || IsKeyDown(VK_F1);
}

// Qt keeps override cursors on a stack, so each one set needs exactly one restore. The flag makes
// repeated calls with the same value harmless to that balance, and tells the destructor whether a
// restore is still due.
void kvadMainFrame::ShowHelpCursor(bool on)
{
    if (on && !fHelpCursorShown) {
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        fHelpCursorShown = true;
    } else if (!on && fHelpCursorShown) {
        QApplication::restoreOverrideCursor();
        fHelpCursorShown = false;
    }
}

bool kvadMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter sees the events of the whole application, so the cheap test of the type comes
    // before the others.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride && type != QEvent::MouseMove && type != QEvent::HoverMove)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs and other top-level windows keep their keys. Widgets inside page windows pass,
    // because to Qt an MDI sub-window is not a window of its own and window() goes on up to this
    // frame.
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    if (type == QEvent::MouseMove || type == QEvent::HoverMove) {
        // Help mode ended by a command: the window's own cursor comes back now.
        if (fHelpCursorShown && !fApp.IsHelpMode())
            ShowHelpCursor(false);
        return false;
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = VirtualKeyOf(keyEvent->key(), keyEvent->modifiers());
    const unsigned modifiers = AcceleratorModifiersOf(keyEvent->modifiers());
    if (type == QEvent::KeyRelease) {
        // A held key can produce repeated releases; only the real one clears the flag, so IsF1Down
        // stays true while F1 is held.
        if (key == VK_F1 && !keyEvent->isAutoRepeat())
            fF1Down = false;
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Keys of the tables and of help mode arrive as key presses, never as
        // the toolkit's own shortcuts (the menu bar's mnemonics).
        const TAcceleratorResource* page = TAcceleratorResource::Load(kPageAcceleratorTable);
        const TAcceleratorResource* main = TAcceleratorResource::Load(kMainAcceleratorTable);
        if (key == VK_F1 || (key == VK_F6 && (modifiers & FCONTROL)) ||
            (key != 0 && (page->Lookup(key, modifiers) != 0 || main->Lookup(key, modifiers) != 0)))
            event->accept();
        // Returning false lets the event travel on; the acceptance above is what makes Qt deliver
        // the key as a key press afterwards, which then reaches the code below.
        return false;
    }
    // With a modifier the key means something else: Shift+Insert, for one, must not switch
    // Overtype.
    if (modifiers == 0) {
        if (key == VK_CAPITAL)
            fStatusBar->ToggleMode(kvadTipStatusBar::CapsLock);
        else if (key == VK_NUMLOCK)
            fStatusBar->ToggleMode(kvadTipStatusBar::NumLock);
        else if (key == VK_SCROLL)
            fStatusBar->ToggleMode(kvadTipStatusBar::ScrollLock);
        else if (key == VK_INSERT)
            fStatusBar->ToggleMode(kvadTipStatusBar::Overtype);
    }
    // Holding F1 down calls up help once and not with every repeat; the repeats are swallowed
    // here.
    if (key == VK_F1 && keyEvent->isAutoRepeat())
        return true;
    // A key value of 0 has no virtual-key code and goes to the widget untouched. Returning true
    // keeps a key that was used from also reaching the focused widget, where it might be typed as
    // text.
    if (key != 0 && (PreTranslateKey(key, modifiers) || TranslateAccelerator(key, modifiers)))
        return true;
    return false;
}

// Only asks and closes nothing, so a refusal by the third page leaves the first two open as well.
// With no page open the answer is true.
bool kvadMainFrame::CanClosePages()
{
    for (kvadMDIChild* page : fMdiClient->PageWindows()) {
        if (!page->CanClose())
            return false;
    }
    return true;
}

bool kvadMainFrame::ProcessCommand(int id)
{
    if (id != CM_EXIT)
        return false;
    // Leads to closeEvent, which may refuse. The command counts as handled either way, so the
    // application is not offered it again.
    close();
    return true;
}

void kvadMainFrame::CommandEnable(TCommandEnabler& enabler)
{
    if (enabler.GetId() == CM_EXIT)
        enabler.Enable(true);
}

void kvadMainFrame::StorePlacement()
{
    bool maximized = isMaximized();
    // A maximised or minimised window leaves the stored place and size alone, so they stay those
    // of its last stored normal state. Writing the maximised size would leave nothing smaller to
    // restore to in the next run.
    if (!maximized && !isMinimized()) {
        const QPoint place = frameGeometry().topLeft();
        TAppData::Set(sidWindowLocationX, place.x());
        TAppData::Set(sidWindowLocationY, place.y());
        TAppData::Set(sidWindowSizeX, width());
        TAppData::Set(sidWindowSizeY, height());
    }
    TAppData::Set(sidOpenMaximized, maximized ? 1 : 0);
    // The keyboard window open at the end keeps its place as if it had been closed.
    if (TVirtualKeyboardDlg* keyboard = fApp.GetVirtualKeyboard())
        keyboard->StorePlace();
}

// The placement is stored even when the close is refused. The pages hear of the agreed close only
// after the answer is yes, so a refusal leaves them as they were.
void kvadMainFrame::closeEvent(QCloseEvent* event)
{
    const bool canClose = fApp.CanClose();
    StorePlacement();
    if (!canClose) {
        event->ignore();
        return;
    }
    for (kvadMDIChild* page : fMdiClient->PageWindows())
        page->CloseAgreed();
    event->accept();
}

void kvadMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Web links are accepted here too, as they also count as URLs; dropEvent sorts them out.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void kvadMainFrame::dropEvent(QDropEvent* event)
{
    std::vector<TFileDrop> drops;
    // The point is relative to this window, not to the MDI client, and is the same for each file
    // of the drop.
    const QPoint point = event->position().toPoint();
    const bool inClient = centralWidget() && centralWidget()->geometry().contains(point);
    for (const QUrl& url : event->mimeData()->urls()) {
        // Only local files are opened; a link to elsewhere is no file.
        if (!url.isLocalFile())
            continue;
        drops.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString(), point.x(), point.y(),
                           inClient);
    }
    event->acceptProposedAction();
    // Called even when no local file was among the URLs, in which case the list is empty.
    fApp.DropFiles(drops);
}
