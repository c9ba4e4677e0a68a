#include "shell/kvadMDIClient.h"

#include "resources/CommandIds.h"
#include "shell/kvadMDIChild.h"

kvadMDIClient::kvadMDIClient(kvadApp& app, QWidget* parent) : QMdiArea(parent), fApp(app)
{
    setActivationOrder(QMdiArea::CreationOrder);
}

QList<kvadMDIChild*> kvadMDIClient::PageWindows() const
{
    QList<kvadMDIChild*> pages;
    for (QMdiSubWindow* window : subWindowList(QMdiArea::CreationOrder)) {
        auto* page = qobject_cast<kvadMDIChild*>(window);
        if (page && !page->IsReleased())
            pages.append(page);
    }
    return pages;
}

kvadMDIChild* kvadMDIClient::CurrentPage() const
{
    auto* page = qobject_cast<kvadMDIChild*>(currentSubWindow());
    if (page && !page->IsReleased())
        return page;
    // The current window is closing: the next open one takes its place.
    const QList<kvadMDIChild*> pages = PageWindows();
    return pages.isEmpty() ? nullptr : pages.back();
}

void kvadMDIClient::ArrangeIcons()
{
    int x = 0;
    for (kvadMDIChild* page : PageWindows()) {
        if (!page->isMinimized())
            continue;
        const QSize size = page->size();
        page->move(x, viewport()->height() - size.height());
        x += size.width();
    }
}

bool kvadMDIClient::ProcessCommand(int id)
{
    switch (id) {
    case CM_WINDOWCASCADE:
        cascadeSubWindows();
        return true;
    case CM_WINDOWTILE:
        tileSubWindows();
        return true;
    case CM_WINDOWARRANGEICONS:
        ArrangeIcons();
        return true;
    case CM_WINDOWCLOSEALL:
        // Each page window asks its own close question; one that refuses stays.
        for (kvadMDIChild* page : PageWindows())
            page->close();
        return true;
    default:
        return false;
    }
}

void kvadMDIClient::CommandEnable(TCommandEnabler& enabler)
{
    switch (enabler.GetId()) {
    case CM_WINDOWCASCADE:
    case CM_WINDOWTILE:
    case CM_WINDOWARRANGEICONS:
    case CM_WINDOWCLOSEALL:
        enabler.Enable(!PageWindows().isEmpty());
        break;
    default:
        break;
    }
}
