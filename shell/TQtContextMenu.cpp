/*
 * Builds, shows and answers the elements' pop-up menus. Install registers a TQtElementMenus, whose
 * methods turn a menu resource or a list of entries into TMenuItem values and pass them to Run.
 * Run has Build make the QMenu, with states taken from the view's command chain, shows it and
 * hands the chosen id to PostCommand. SendCommand later offers that id to the application first
 * and then to the same chain. Throughout, id 0 means a separator or no choice.
 */
#include "shell/TQtContextMenu.h"

#include "document/TElementMenus.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TViewWindow.h"
#include "platform/qt/QtConvert.h"
#include "shell/kvadApp.h"
#include "shell/kvadMainFrame.h"
#include "view/TCommandTarget.h"
#include "view/kvadWindowView.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace
{

// The function is stored in a local static and returned by reference, so SetShower can exchange it
// in place. It starts empty, which makes Run use the menu's own exec.
TQtContextMenu::TShower& Shower()
{
    static TQtContextMenu::TShower shower;
    return shower;
}

// Null both for a missing view and for a view whose window is no widget; PostCommand relies on
// this to decide between posting and sending at once.
QWidget* WidgetOf(kvadWindowView* view)
{
    return view != nullptr ? dynamic_cast<QWidget*>(view->GetWindow()) : nullptr;
}

// Separators and submenu entries carry no data and so give 0, the same answer as a null action.
int ActionCommand(const QAction* action)
{
    return action != nullptr && action->data().isValid() ? action->data().toInt() : 0;
}

// Every item with this id is marked, at whatever depth; the search does not end at the first
// match.
void MarkChecked(std::vector<TMenuItem>& items, int id)
{
    for (TMenuItem& item : items) {
        if (item.kind == TMenuItemKind::Command && item.id == id)
            item.checked = true;
        else if (item.kind == TMenuItemKind::Popup)
            MarkChecked(item.items, id);
    }
}

// Sets the states the items bring along. When Build has a view, UpdateStates runs afterwards and
// may replace them.
void AddItems(QMenu& menu, const std::vector<TMenuItem>& items)
{
    for (const TMenuItem& item : items) {
        switch (item.kind) {
        case TMenuItemKind::Separator:
            menu.addSeparator();
            break;
        case TMenuItemKind::Popup: {
            QMenu* sub = menu.addMenu(ToQString(item.text));
            AddItems(*sub, item.items);
            break;
        }
        case TMenuItemKind::Command: {
            QAction* action = menu.addAction(ToQString(item.text));
            action->setData(item.id);
            action->setEnabled(!item.grayed);
            if (item.checked) {
                // An action shows a check mark only when it is checkable, so both calls are
                // needed.
                action->setCheckable(true);
                action->setChecked(true);
            }
            break;
        }
        }
    }
}

// Targets are asked in chain order and the first that handles the enabler settles the state. If
// none does, the enabler comes back as the targets left it, unhandled.
TCommandEnabler QueryCommand(const std::vector<TCommandTarget*>& chain, int id)
{
    TCommandEnabler enabler(id);
    for (TCommandTarget* target : chain) {
        target->CommandEnable(enabler);
        if (enabler.GetHandled())
            break;
    }
    return enabler;
}

void UpdateStates(QMenu& menu, const std::vector<TCommandTarget*>& chain)
{
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            UpdateStates(*sub, chain);
            continue;
        }
        const int id = ActionCommand(action);
        if (id == 0)
            continue;
        const TCommandEnabler state = QueryCommand(chain, id);
        // The enabled state always replaces the item's own grayed flag, while text and check mark
        // change only when the enabler supplies them. A mark made through TChanges::checked thus
        // survives an enabler that answers NoCheck, but not one that answers unchecked.
        action->setEnabled(state.IsEnabled());
        if (state.HasText())
            action->setText(ToQString(state.GetText()));
        if (state.GetCheck() != TCommandEnabler::NoCheck) {
            action->setCheckable(true);
            action->setChecked(state.GetCheck() == TCommandEnabler::Checked);
        }
    }
}

// Serves both entry types, since each has a command and a text. An entry with command 0 becomes a
// separator and its text is ignored.
template <class TEntry> std::vector<TMenuItem> ItemsOf(const std::vector<TEntry>& entries)
{
    std::vector<TMenuItem> items;
    for (const TEntry& entry : entries) {
        TMenuItem item;
        item.kind = entry.command == 0 ? TMenuItemKind::Separator : TMenuItemKind::Command;
        item.id = entry.command;
        if (entry.command != 0)
            item.text = entry.text;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

std::vector<TMenuItem> TQtContextMenu::ResourceItems(int menuId,
                                                     const TContextMenu::TChanges& changes)
{
    const TMenuResource* resource = TMenuResource::Load(menuId);
    if (resource == nullptr || resource->Popups().empty())
        return {};
    // This is a copy, so the additions and check marks below stay out of the loaded resource and
    // do not show up in the next menu.
    std::vector<TMenuItem> items = resource->Popups().front().items;
    for (const auto& [id, text] : changes.appended) {
        TMenuItem item;
        item.kind = id == 0 ? TMenuItemKind::Separator : TMenuItemKind::Command;
        item.id = id;
        if (id != 0)
            item.text = text;
        items.push_back(std::move(item));
    }
    // Marking comes after appending so that an appended command can be checked too.
    for (int id : changes.checked)
        MarkChecked(items, id);
    return items;
}

std::unique_ptr<QMenu> TQtContextMenu::Build(kvadWindowView* view,
                                             const std::vector<TMenuItem>& items)
{
    auto menu = std::make_unique<QMenu>(WidgetOf(view));
    AddItems(*menu, items);
    // Without a view there is no chain to ask, and the items keep the states they were given.
    if (view != nullptr)
        UpdateStates(*menu, CommandChain(view));
    return menu;
}

int TQtContextMenu::Run(kvadWindowView* view, const std::vector<TMenuItem>& items,
                        const TPoint& screenPoint)
{
    if (items.empty())
        return 0;
    std::unique_ptr<QMenu> menu = Build(view, items);
    const QPoint at = ToQPoint(screenPoint);
    // An installed shower replaces exec entirely. Otherwise exec blocks in its own event loop
    // until the menu closes, and gives null when nothing was picked.
    QAction* chosen = Shower() ? Shower()(*menu, at) : menu->exec(at);
    // A greyed item cannot be chosen, whoever picked it.
    const int id = chosen != nullptr && chosen->isEnabled() ? ActionCommand(chosen) : 0;
    // The id has been read by now: destroying the menu destroys its actions, and chosen must not
    // be used after this.
    menu.reset();
    if (id != 0)
        PostCommand(view, id);
    return id;
}

TQtContextMenu::TShower TQtContextMenu::SetShower(TShower shower)
{
    // Returning the old function lets a caller put it back later; passing an empty one brings back
    // exec.
    return std::exchange(Shower(), std::move(shower));
}

std::vector<TCommandTarget*> TQtContextMenu::CommandChain(kvadWindowView* view)
{
    std::vector<TCommandTarget*> chain;
    if (view == nullptr)
        return chain;
    chain.push_back(view);
    // The main window's chain starts with its own current page, which need
    // not be this view's: the page targets are this view's own, above.
    if (kvadMainFrame* frame = view->GetMainWindow()) {
        for (TCommandTarget* target : frame->CommandChain()) {
            // Every window view in the frame's chain is skipped, not just the first target, so
            // this view appears once and no other page can take its command.
            if (dynamic_cast<kvadWindowView*>(target) == nullptr)
                chain.push_back(target);
        }
    }
    return chain;
}

void TQtContextMenu::SendCommand(kvadWindowView* view, int id)
{
    // When the application takes the id, the chain is not tried at all. Otherwise the first target
    // that processes it ends the search, and an id nobody processes is dropped silently.
    if (kvadApp* app = view != nullptr ? view->GetApp() : nullptr) {
        if (app->PreProcessMenuCommand(id))
            return;
    }
    for (TCommandTarget* target : CommandChain(view)) {
        if (target->ProcessCommand(id))
            return;
    }
}

void TQtContextMenu::PostCommand(kvadWindowView* view, int id)
{
    QWidget* window = WidgetOf(view);
    if (window == nullptr) {
        SendCommand(view, id);
        return;
    }
    // The window owns the view: while it exists the view does.
    QMetaObject::invokeMethod(
        window, [view, id] { SendCommand(view, id); }, Qt::QueuedConnection);
}

namespace
{

// The elements' menus as pop-ups of the toolkit.
class TQtElementMenus : public TElementMenus
{
  public:
    void TrackMenu(TViewServices* view, int menuId, const TPoint& screenPoint) override
    {
        TQtContextMenu::Run(kvadWindowView::Of(view),
                            TQtContextMenu::ResourceItems(menuId, TContextMenu::Changes()),
                            screenPoint);
    }
    void TrackImageMenu(TViewServices* view, const TPoint& screenPoint,
                        const std::vector<TImageMenuItem>& items) override
    {
        TQtContextMenu::Run(kvadWindowView::Of(view), ItemsOf(items), screenPoint);
    }
    void TrackInputMenu(TViewServices* view, const TPoint& screenPoint,
                        const std::vector<TInputMenuItem>& items) override
    {
        TQtContextMenu::Run(kvadWindowView::Of(view), ItemsOf(items), screenPoint);
    }
};

} // namespace

void TQtContextMenu::Install()
{
    // Static because the registered pointer is used long after this function returns.
    static TQtElementMenus menus;
    TElementMenus::Install(&menus);
}
