#include "shell/kvadMDIChild.h"

#include "resources/TAcceleratorResource.h"
#include "resources/TMenuResource.h"
#include "settings/TAppData.h"
#include "shell/kvadApp.h"
#include "shell/kvadMDIClient.h"
#include "shell/kvadViewWidget.h"
#include "view/TDocManager.h"
#include "view/TFileDocument.h"
#include "view/kvadWindowView.h"

#include <QCloseEvent>
#include <QFile>
#include <QResizeEvent>

kvadMDIChild::kvadMDIChild(kvadMDIClient& parent, const char* title, QWidget* clientWindow,
                           bool shrinkToClient)
    : QMdiSubWindow(nullptr), fClient(parent)
{
    (void)shrinkToClient;
    setAttribute(Qt::WA_DeleteOnClose);
    if (title)
        setWindowTitle(QString::fromLatin1(title));
    fViewWidget = qobject_cast<kvadViewWidget*>(clientWindow);
    setWidget(clientWindow);
    // A new page window has no menu of its own yet: it takes the page menu and
    // the page accelerators.
    if (fMenuId == 0) {
        fMenuId = kMenuPage;
        fAcceleratorId = kPageAcceleratorTable;
    }
}

kvadMDIChild::~kvadMDIChild()
{
    // Going with the MDI client itself: nobody is left to hear about it.
    fDestroying = true;
    // Does nothing after an ordinary close. It counts when the window is deleted without a
    // closeEvent; the view widget is still alive, since Qt deletes child widgets only after this
    // body.
    ReleaseView();
}

void kvadMDIChild::Create()
{
    // Counted before the window is added, so the first page gets index 0 and the corner position.
    const int index = int(fClient.PageWindows().size());
    fClient.addSubWindow(this);
    if (TAppData::Get(sidMaximizeChild) != 0) {
        showMaximized();
    } else {
        setGeometry(fClient.DefaultPlacement(index));
        show();
    }
    if (fViewWidget)
        fViewWidget->setFocus();
    fClient.NotifyPagesChanged();
}

kvadWindowView* kvadMDIChild::View() const
{
    return fViewWidget ? fViewWidget->View() : nullptr;
}

TCommandTarget* kvadMDIChild::ViewTarget() const
{
    return dynamic_cast<TCommandTarget*>(View());
}

void kvadMDIChild::UpdateTitle()
{
    kvadWindowView* view = View();
    kvadApp* app = kvadApp::Instance();
    TFileDocument* document = view && app ? app->GetDocManager().DocumentOf(view) : nullptr;
    if (!document)
        return;
    // The title is made of file name bytes, hence decodeName rather than a fixed encoding.
    const QString title = QFile::decodeName(QByteArray::fromStdString(document->GetTitle()));
    if (windowTitle() != title)
        setWindowTitle(title);
}

bool kvadMDIChild::CanClose()
{
    // The view's close question: a changed page is asked about.
    kvadWindowView* view = View();
    return !view || view->CanClose();
}

void kvadMDIChild::CloseAgreed()
{
    // Must be set before close, which runs closeEvent at once.
    fCloseAgreed = true;
    close();
}

void kvadMDIChild::closeEvent(QCloseEvent* event)
{
    if (!fCloseAgreed && !CanClose()) {
        event->ignore();
        return;
    }
    ReleaseView();
    QMdiSubWindow::closeEvent(event);
}

void kvadMDIChild::ReleaseView()
{
    if (fReleased)
        return;
    // Set before the calls below, so a nested call returns at once and PageWindows already leaves
    // this page out when the client announces the change.
    fReleased = true;
    kvadWindowView* view = View();
    if (view && kvadApp::Instance())
        kvadApp::Instance()->GetDocManager().ViewClosed(view);
    if (!fDestroying)
        fClient.NotifyPagesChanged();
}

bool kvadMDIChild::AcceptsWidth(int width)
{
    return width >= TAppData::Get(sidLeftMargin) + TAppData::Get(sidRightMargin);
}

void kvadMDIChild::resizeEvent(QResizeEvent* event)
{
    // A refused width keeps the present size; a move in the same change has
    // already happened and stays.
    if (!fRefusingSize && event->oldSize().isValid() && !AcceptsWidth(event->size().width())) {
        // The resize below can bring a second resizeEvent. Without the flag, an old size that is
        // itself too narrow, as after the margins were raised, would be refused again and again.
        fRefusingSize = true;
        resize(event->oldSize());
        fRefusingSize = false;
        return;
    }
    QMdiSubWindow::resizeEvent(event);
}
