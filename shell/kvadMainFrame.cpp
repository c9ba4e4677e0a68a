#include "shell/kvadMainFrame.h"

#include "settings/TAppData.h"
#include "shell/TAppServices.h"

#include <QCloseEvent>
#include <QMdiArea>

kvadMainFrame::kvadMainFrame()
    : fMdiClient(new QMdiArea(this))
{
    setWindowTitle(QString::fromLatin1(ProgramTitle));
    setCentralWidget(fMdiClient);
    move(TAppData::Get(sidWindowLocationX), TAppData::Get(sidWindowLocationY));
    resize(TAppData::Get(sidWindowSizeX), TAppData::Get(sidWindowSizeY));
    if (TAppData::Get(sidOpenMaximized) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void kvadMainFrame::StorePlacement()
{
    bool maximized = isMaximized();
    if (!maximized && !isMinimized()) {
        QRect frame = frameGeometry();
        TAppData::Set(sidWindowLocationX, frame.left());
        TAppData::Set(sidWindowLocationY, frame.top());
        TAppData::Set(sidWindowSizeX, frame.width());
        TAppData::Set(sidWindowSizeY, frame.height());
    }
    TAppData::Set(sidOpenMaximized, maximized ? 1 : 0);
}

void kvadMainFrame::closeEvent(QCloseEvent* event)
{
    StorePlacement();
    event->accept();
}
