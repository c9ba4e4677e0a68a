/*
 * Turns the program's input events into a queue of TTrackMessage for a tracker that asks for them
 * one at a time. The constructor puts an event filter on the application object and the destructor
 * takes it off, so input is held back for exactly the object's lifetime. eventFilter translates
 * what belongs to the window and Queue stores it; Take hands out the oldest message, running a
 * nested event loop while there is none. Install registers the factory that opens such a queue for
 * a view.
 */
#include "shell/TQtResizeSource.h"

#include "document/TViewWindow.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeys.h"
#include "view/kvadWindowView.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

TQtResizeSource::TQtResizeSource(QWidget* window) : fWindow(window)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(window);
    fClient = area != nullptr ? area->viewport() : window;
    // The application object must exist here. A filter on it sees an event before the receiving
    // widget and that widget's own filters do.
    QCoreApplication::instance()->installEventFilter(this);
}

TQtResizeSource::~TQtResizeSource()
{
    // The application object may already be gone when this runs, unlike in the constructor.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TQtResizeSource::Take(TTrackMessage& message)
{
    // Messages that arrived between two calls are handed out first, without entering a loop.
    while (fQueue.empty()) {
        if (!fWindow || QCoreApplication::closingDown())
            return false;
        // What the tracker drew outside a paint is shown now.
        if (fClient)
            fClient->update();
        // The loop lives only for this wait. fLoop points to it so that Queue can end it, and must
        // be null again before it goes out of scope.
        QEventLoop loop;
        fLoop = &loop;
        // Without this, destroying the window during the wait would leave the loop running with no
        // message to end it.
        connect(fWindow, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
        fLoop = nullptr;
        // Woken without a message: the window went or the program ends.
        if (fQueue.empty())
            return false;
    }
    message = fQueue.front();
    fQueue.pop_front();
    return true;
}

void TQtResizeSource::PlacePointer(const TPoint& screenPoint)
{
    QCursor::setPos(ToQPoint(screenPoint));
}

// Climbs the parents only as far as the enclosing top-level window. A dialog that is a child of
// fWindow is a window itself, so its keys do not count. fWindow is compared first because it may
// be top-level too.
bool TQtResizeSource::IsInWindow(QObject* object) const
{
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        if (o == fWindow)
            return true;
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            return false;
    }
    return false;
}

void TQtResizeSource::Queue(const TTrackMessage& message)
{
    fQueue.push_back(message);
    // With no Take waiting, the message simply stays queued. Several may arrive before the loop
    // has returned; they are kept in order for the next calls.
    if (fLoop != nullptr)
        fLoop->exit(0);
}

bool TQtResizeSource::eventFilter(QObject* watched, QEvent* event)
{
    // The toolkit's own windows hand the input on to the widgets; only what
    // reaches a widget is taken.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    // Accepting the override makes the toolkit deliver the key as a plain KeyPress, which the next
    // case picks up.
    case QEvent::ShortcutOverride:
        // No accelerator or mnemonic runs while tracking.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (IsInWindow(watched)) {
            TTrackMessage message;
            message.kind = TTrackMessage::tkKeyDown;
            message.key = unsigned(VirtualKeyOf(static_cast<QKeyEvent*>(event)->key()));
            Queue(message);
        }
        // Swallowed even when the key was meant for another window; such a key is dropped without
        // a message.
        return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Only events of the client widget itself count, so position() is already in client
        // coordinates and needs no mapping.
        if (watched == fClient) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            TTrackMessage message;
            if (event->type() == QEvent::MouseMove)
                message.kind = TTrackMessage::tkMouseMove;
            else if (mouse->button() == Qt::LeftButton)
                message.kind = TTrackMessage::tkLButtonUp;
            else if (mouse->button() == Qt::RightButton)
                message.kind = TTrackMessage::tkRButtonUp;
            message.point = ToTPoint(mouse->position().toPoint());
            if (mouse->modifiers() & Qt::ShiftModifier)
                message.flags |= TTrackMessage::kShift;
            if (mouse->modifiers() & Qt::ControlModifier)
                message.flags |= TTrackMessage::kControl;
            // A release of a button other than left or right gets no kind above and is not queued.
            if (message.kind != TTrackMessage::tkOther)
                Queue(message);
        }
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::Close:
        // The tracker draws on the window until it ends.
        if (fWindow &&
            (watched == fWindow || static_cast<QWidget*>(watched)->isAncestorOf(fWindow))) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

namespace
{

// A queue over the view's window when it is a widget.
class TQtResizeSources : public TTrackMessageSources
{
  public:
    std::unique_ptr<TTrackMessageSource> Open(TViewServices* view) override
    {
        auto* window = view != nullptr ? dynamic_cast<QWidget*>(view->GetWindow()) : nullptr;
        // A view without a widget window gets no queue, and the caller receives null.
        if (window == nullptr)
            return nullptr;
        return std::make_unique<TQtResizeSource>(window);
    }
};

} // namespace

void TQtResizeSource::Install()
{
    static TQtResizeSources sources;
    TTrackMessageSources::Install(&sources);
}
