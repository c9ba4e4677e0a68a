#include "shell/kvadMDIClient.h"

#include "resources/CommandIds.h"
#include "shell/kvadMDIChild.h"
#include "shell/kvadViewWidget.h"

#include <QStyle>

#include <algorithm>

kvadMDIClient::kvadMDIClient(kvadApp& app, QWidget* parent) : QMdiArea(parent), fApp(app)
{
    setActivationOrder(QMdiArea::CreationOrder);
}

QList<kvadMDIChild*> kvadMDIClient::PageWindows() const
{
    // The list is a copy, so callers may close or restack windows while they walk through it.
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
    // Qt's currentSubWindow is used because activeSubWindow is null while the main window is not
    // the active one.
    auto* page = qobject_cast<kvadMDIChild*>(currentSubWindow());
    if (page && !page->IsReleased())
        return page;
    // The current window is closing: the next open one takes its place.
    const QList<kvadMDIChild*> pages = PageWindows();
    // The list is in creation order, so this is the newest open page.
    return pages.isEmpty() ? nullptr : pages.back();
}

void kvadMDIClient::ActivatePage(kvadMDIChild* page)
{
    if (page == nullptr)
        return;
    if (page->isMinimized())
        page->showNormal();
    setActiveSubWindow(page);
    if (kvadViewWidget* view = page->ViewWidget())
        view->setFocus();
}

void kvadMDIClient::StepPage(bool forward)
{
    const QList<kvadMDIChild*> pages = PageWindows();
    if (pages.size() < 2)
        return;
    const qsizetype at = pages.indexOf(CurrentPage());
    const qsizetype n = pages.size();
    const qsizetype next = at < 0 ? 0 : (at + (forward ? 1 : n - 1)) % n;
    ActivatePage(pages[next]);
}

void kvadMDIClient::ArrangeIcons()
{
    // Icons form one row along the bottom from the left: two of 160 pixels land at x 0 and 160.
    int x = 0;
    for (kvadMDIChild* page : PageWindows()) {
        if (!page->isMinimized())
            continue;
        const QSize size = page->size();
        page->move(x, viewport()->height() - size.height());
        x += size.width();
    }
}

int kvadMDIClient::CascadeStep() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 2;
}

QRect kvadMDIClient::DefaultPlacement(int index) const
{
    const QSize area = viewport()->size();
    const int step = CascadeStep();
    const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
    // Back to the corner once the next step would push the window out.
    const int room = std::max(
        1,
        std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    const int k = index % room;
    return QRect(QPoint(k * step, k * step), size);
}

void kvadMDIClient::Cascade()
{
    QList<kvadMDIChild*> pages;
    for (kvadMDIChild* page : PageWindows()) {
        if (!page->isMinimized())
            pages.append(page);
    }
    if (pages.isEmpty())
        return;
    const QSize area = viewport()->size();
    const int step = CascadeStep();
    // The offset of the last window, taken off the size so that it still fits. Ten pages with a
    // step of 26 spread 234: in 800 by 600 each becomes 566 by 366, and the last ends exactly at
    // the area's edge.
    const int spread = step * int(pages.size() - 1);
    const QSize size(std::min(area.width() * 3 / 4, area.width() - spread),
                     std::min(area.height() * 3 / 4, area.height() - spread));
    int k = 0;
    // The current window ends on top: the others are stacked first.
    kvadMDIChild* current = CurrentPage();
    // A minimised current window is not in the list, so removeOne fails and it is not cascaded.
    if (current && pages.removeOne(current))
        pages.append(current);
    for (kvadMDIChild* page : pages) {
        if (page->isMaximized())
            page->showNormal();
        // With many pages the spread can exceed the area and make the size negative; expandedTo
        // keeps it at least one pixel.
        page->setGeometry(QRect(QPoint(k * step, k * step), size.expandedTo(QSize(1, 1))));
        page->raise();
        ++k;
    }
    if (current)
        setActiveSubWindow(current);
}

bool kvadMDIClient::ProcessCommand(int id)
{
    switch (id) {
    case CM_WINDOWCASCADE:
        Cascade();
        return true;
    case CM_WINDOWTILE:
        tileSubWindows();
        return true;
    case CM_WINDOWARRANGEICONS:
        ArrangeIcons();
        return true;
    case CM_WINDOWCLOSEALL:
        // Every page is asked first; one refusal keeps them all open.
        for (kvadMDIChild* page : PageWindows()) {
            // A refusal still answers true, because the command was handled.
            if (!page->CanClose())
                return true;
        }
        for (kvadMDIChild* page : PageWindows())
            page->CloseAgreed();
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
        // Minimised pages count as well.
        enabler.Enable(!PageWindows().isEmpty());
        break;
    default:
        break;
    }
}
