#pragma once
// The elements' context menus on the toolkit: one pop-up built from menu
// items, its items greyed, checked and renamed by the enablers of the view's
// command chain as the main menus' items are, shown modally at a screen
// point. The chosen command is posted to the view's window and carried out
// through the view's command chain once the click that opened the menu has
// been handled, as the old platform's menus posted their command message:
// an element may so delete itself through its own menu.

#include "document/TContextMenu.h"
#include "platform/Types.h"
#include "resources/TMenuResource.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TCommandTarget;
class kvadWindowView;

class TQtContextMenu
{
  public:
    // The first pop-up of menu resource menuId with changes applied: the
    // appended items after it, the checked commands marked. Empty for an
    // unknown menu.
    static std::vector<TMenuItem> ResourceItems(int menuId, const TContextMenu::TChanges& changes);

    // A pop-up of items for view: every command item carries its id as the
    // action's data, and the enablers of the view's chain decide its state.
    static std::unique_ptr<QMenu> Build(kvadWindowView* view, const std::vector<TMenuItem>& items);

    // Builds the pop-up, shows it at screenPoint and posts the chosen
    // command to view. Answers the chosen command, 0 when none was chosen.
    static int Run(kvadWindowView* view, const std::vector<TMenuItem>& items,
                   const TPoint& screenPoint);

    // How a built pop-up is shown: answers the chosen action or null. The
    // default runs the menu modally at the point; tests install one that
    // picks without blocking. Answers the one replaced.
    using TShower = std::function<QAction*(QMenu& menu, const QPoint& screenPoint)>;
    static TShower SetShower(TShower shower);

    // The targets a command of view's window tries, in order: the view, its
    // page window's commands, then the main window's chain past its page.
    static std::vector<TCommandTarget*> CommandChain(kvadWindowView* view);
    // Carries id out now through that chain (help mode may take it first).
    static void SendCommand(kvadWindowView* view, int id);
    // Carries id out at the next turn of the event loop while the view's
    // window still exists; at once for a window that is no toolkit object.
    static void PostCommand(kvadWindowView* view, int id);

    // Installs these pop-ups as the menus the elements show (TElementMenus).
    static void Install();
};
