/*
 * Hosts a page view in a Qt scroll area and turns Qt events into the view's messages. Invalidate
 * and InvalidateRect collect regions; paintEvent fills the erase region, lets the view paint the
 * invalid part into the back buffer, copies the buffer to the viewport and inverts the caret over
 * it. Client device contexts draw into the same buffer between paints. HScroll, VScroll and
 * ScrollBy end in ScrollTo, and a scroll bar that moves comes back through scrollContentsBy, which
 * invalidates the whole client area.
 */
#include "shell/kvadViewWidget.h"

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/TQtDC.h"
#include "resources/VirtualKeys.h"
#include "shell/kvadWindowView.h"

#include <QCloseEvent>
#include <QColor>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace
{

// A client device context: it shows what it drew when it goes.
class TClientDC : public TQtDC
{
  public:
    TClientDC(QImage& image, QWidget* viewport) : TQtDC(image), fViewport(viewport) {}
    ~TClientDC() override
    {
        // Only a repaint is asked for and nothing is added to the invalid region, so the next
        // paint copies the drawing to the screen without the view painting over it.
        if (fViewport)
            fViewport->update();
    }

  private:
    // Becomes null by itself if the viewport is deleted first, which the destructor tests for.
    QPointer<QWidget> fViewport;
};

// The old platform's cursor numbers as Qt cursor shapes. The program's own
// cursors (small numbers) stand for an element being moved.
Qt::CursorShape CursorShape(int cursorId)
{
    switch (cursorId) {
    case 32513:
        return Qt::IBeamCursor;
    case 32514:
        return Qt::WaitCursor;
    case 32515:
        return Qt::CrossCursor;
    case 32512:
        return Qt::ArrowCursor;
    default:
        // For example 5 gives the move cursor, while 0, a negative number or 32516 gives the
        // arrow.
        return cursorId > 0 && cursorId < 32512 ? Qt::DragMoveCursor : Qt::ArrowCursor;
    }
}

// How far p lies outside [0, extent): negative before, positive after, else 0.
int Outside(int p, int extent)
{
    if (p < 0)
        return p;
    // The + 1 makes the first pixel past the edge count as 1: with extent 100, p = 99 gives 0, p =
    // 100 gives 1 and p = -3 gives -3.
    if (p >= extent)
        return p - extent + 1;
    return 0;
}

// The key flags of a mouse message: the buttons held after the event and
// the Shift and Ctrl keys.
unsigned MouseFlags(const QMouseEvent* event)
{
    unsigned flags = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        flags |= kvadWindowView::MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= kvadWindowView::MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= kvadWindowView::MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= kvadWindowView::MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= kvadWindowView::MK_CONTROL;
    return flags;
}

TPoint ClientPoint(const QMouseEvent* event)
{
    // The scroll area receives its viewport's mouse events in viewport coordinates, so no offset
    // is taken off.
    return ToTPoint(event->position().toPoint());
}

// The characters a key press types, as the old platform's keyboard
// translation made them: Backspace, Tab, Enter and Escape type their control
// codes, Ctrl with a letter its control code (Ctrl+Enter a line feed), other
// keys with Ctrl nothing, and every other key its text in code page 1252. A
// character that code page 1252 lacks is not typed.
std::vector<unsigned> TypedCharacters(const QKeyEvent* event, int key)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The virtual key codes of Backspace, Tab and Escape equal the control codes they type (8, 9
    // and 27), so the key itself is returned, with or without Ctrl.
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
        return {unsigned(key)};
    case VK_RETURN:
        return {ctrl ? 10u : 13u};
    default:
        break;
    }
    // Ctrl+C gives 3. The test stands after the switch, or Ctrl+Enter and Ctrl+Backspace would
    // type nothing.
    if (ctrl)
        return key >= VK_A && key <= VK_Z ? std::vector<unsigned>{unsigned(key - VK_A + 1)}
                                          : std::vector<unsigned>{};
    std::vector<unsigned> characters;
    // Going by whole code points looks a surrogate pair up once, not as two halves. Control codes
    // in the text are dropped, since those wanted were returned above.
    for (char32_t cp : event->text().toStdU32String()) {
        const int byte = UnicodeToCodePage1252(cp);
        if (byte != kNoCharacter && byte >= 32 && byte != 127)
            characters.push_back(unsigned(byte));
    }
    return characters;
}

} // namespace

kvadViewWidget::kvadViewWidget(std::unique_ptr<kvadWindowView> view, QWidget* parent)
    : QAbstractScrollArea(parent), fView(std::move(view))
{
    // Bars that came and went would change the viewport's size, and with it the width the page is
    // laid out in.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(true);
    // Without tracking Qt reports moves only while a button is held, and the view would miss the
    // others.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    SetRange(1000, 1000);
    UpdatePageSteps();
    if (fView) {
        // SetWindow must come first: it gives the view its pointer to this window and makes it
        // send its background colour back here.
        fView->SetWindow(this);
        fView->SetupWindow();
    }
}

kvadViewWidget::~kvadViewWidget()
{
    if (fView)
        fView->SetWindow(nullptr);
    // Deleted in the destructor's body, while the viewport and the other members still exist.
    // reset() empties fView before it deletes, so a handler called meanwhile finds no view.
    fView.reset();
}

TSize kvadViewWidget::GetClientSize() const
{
    const QSize s = viewport()->size();
    return TSize(s.width(), s.height());
}

void kvadViewWidget::SetMainWindowCursor(int cursorId)
{
    // Set on the top-level window; over the page, a cursor given to the viewport by SetCursor
    // takes precedence.
    window()->setCursor(CursorShape(cursorId));
}

void kvadViewWidget::SetCursor(int cursorId)
{
    viewport()->setCursor(CursorShape(cursorId));
}

void kvadViewWidget::Invalidate(bool erase)
{
    const QRegion all(QRect(QPoint(0, 0), viewport()->size()));
    // Without erase, an erase already pending stays pending.
    if (erase)
        fEraseRegion = all;
    fInvalidRegion = all;
    viewport()->update();
}

void kvadViewWidget::InvalidateRect(const TRect& r, bool erase)
{
    if (erase)
        fEraseRegion += ToQRect(r);
    fInvalidRegion += ToQRect(r);
    viewport()->update(ToQRect(r));
}

void kvadViewWidget::UpdateWindow()
{
    // Unlike update(), repaint() runs paintEvent before it returns, provided the viewport is
    // visible.
    viewport()->repaint();
}

void kvadViewWidget::SetBackgroundColor(COLORREF color)
{
    // The top byte (palette-relative marker) says nothing on a true-colour screen.
    fBackgroundColor = color & 0xFFFFFF;
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, ToQColor(fBackgroundColor));
    viewport()->setPalette(p);
    // What the back buffer already holds keeps its old colour; only an invalidation with erase
    // fills it with the new one.
    viewport()->update();
}

void kvadViewWidget::CreateCaret(int width, int height)
{
    // There is one caret at most. The new one starts hidden with a count of 1, so it takes one
    // ShowCaret to appear, and it stands where the last one stood until SetCaretPos moves it.
    DestroyCaret();
    fCaretExists = true;
    fCaretHideCount = 1;
    fCaret = QRect(fCaret.topLeft(), QSize(std::max(width, 1), std::max(height, 0)));
}

void kvadViewWidget::DestroyCaret()
{
    // Asked before the fields are reset, since they decide the answer. The caret is never in the
    // back buffer, so repainting its rectangle is enough to wipe it.
    if (IsCaretVisible())
        viewport()->update(fCaret);
    fCaretExists = false;
    fCaretHideCount = 0;
}

void kvadViewWidget::ShowCaret()
{
    // Hides nest: after two HideCaret calls it takes two ShowCaret calls to bring the caret back.
    // A surplus ShowCaret is dropped, so the count never falls below 0.
    if (!fCaretExists || fCaretHideCount == 0)
        return;
    if (--fCaretHideCount == 0)
        viewport()->update(fCaret);
}

void kvadViewWidget::HideCaret()
{
    if (!fCaretExists)
        return;
    // Only the step from 0 to 1 changes what is seen; deeper hides just count.
    if (fCaretHideCount++ == 0)
        viewport()->update(fCaret);
}

void kvadViewWidget::SetCaretPos(const TPoint& p)
{
    // The old place is repainted to wipe the caret, and after the move the new place to draw it.
    if (IsCaretVisible())
        viewport()->update(fCaret);
    fCaret.moveTopLeft(ToQPoint(p));
    if (IsCaretVisible())
        viewport()->update(fCaret);
}

TPoint kvadViewWidget::GetCaretPos() const
{
    return TPoint(fCaret.left(), fCaret.top());
}

TPoint kvadViewWidget::ClientToScreen(const TPoint& p) const
{
    return ToTPoint(viewport()->mapToGlobal(ToQPoint(p)));
}

std::unique_ptr<TDC> kvadViewWidget::CreateClientDC()
{
    // The viewport may have changed size since the last paint. An empty client area has no buffer,
    // and callers then get null.
    FitBackBuffer();
    if (fBackBuffer.isNull())
        return nullptr;
    return std::make_unique<TClientDC>(fBackBuffer, viewport());
}

std::unique_ptr<TDC> kvadViewWidget::CreateInfoDC()
{
    return std::make_unique<TQtDC>(TSize(1, 1));
}

void kvadViewWidget::CloseWindow()
{
    // The nearest MDI subwindow above this widget is the page window; closing this widget alone
    // would leave its frame standing.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<QMdiSubWindow*>(w)) {
            page->close();
            return;
        }
    }
    close();
}

void kvadViewWidget::FitBackBuffer()
{
    const QSize size = viewport()->size();
    // An unchanged size keeps the buffer and its pixels, so paintEvent, resizeEvent and
    // CreateClientDC can each call this freely.
    if (fBackBuffer.size() == size)
        return;
    if (size.isEmpty()) {
        fBackBuffer = QImage();
        return;
    }
    QImage buffer(size, QImage::Format_RGB32);
    buffer.fill(ToQColor(fBackgroundColor));
    // What the old buffer did not cover is new to the page.
    QRegion uncovered(buffer.rect());
    // Growing from 100 by 100 to 150 by 100 copies the old pixels and leaves the strip from x =
    // 100 to 149 uncovered. That strip is added to the invalid region only, as the fill above has
    // already erased it.
    if (!fBackBuffer.isNull()) {
        QPainter painter(&buffer);
        painter.drawImage(0, 0, fBackBuffer);
        uncovered -= QRegion(fBackBuffer.rect());
    }
    fBackBuffer = buffer;
    fInvalidRegion += uncovered;
    // After shrinking, regions collected for the larger size are cut down to what still exists.
    fInvalidRegion &= QRegion(fBackBuffer.rect());
    fEraseRegion &= QRegion(fBackBuffer.rect());
}

int kvadViewWidget::XPos() const
{
    return horizontalScrollBar()->value();
}
int kvadViewWidget::YPos() const
{
    return verticalScrollBar()->value();
}
int kvadViewWidget::XRange() const
{
    return horizontalScrollBar()->maximum();
}
int kvadViewWidget::YRange() const
{
    return verticalScrollBar()->maximum();
}
int kvadViewWidget::XPage() const
{
    return viewport()->width();
}
int kvadViewWidget::YPage() const
{
    return viewport()->height();
}

void kvadViewWidget::SetRange(int xRange, int yRange)
{
    // A negative range becomes 0, which leaves the bar position 0 only. Qt also pulls the current
    // position into the new range, and that can scroll the page.
    horizontalScrollBar()->setRange(0, std::max(xRange, 0));
    verticalScrollBar()->setRange(0, std::max(yRange, 0));
}

void kvadViewWidget::SetLineSize(int xLine, int yLine)
{
    // A step of at least 1 keeps a line scroll from standing still or running backwards.
    fXLine = std::max(xLine, 1);
    fYLine = std::max(yLine, 1);
    horizontalScrollBar()->setSingleStep(fXLine);
    verticalScrollBar()->setSingleStep(fYLine);
}

// A bar whose value does not change causes no repaint. Moving both bars invalidates twice, but the
// update requests are merged into one paint.
void kvadViewWidget::ScrollTo(int x, int y)
{
    // QScrollBar pulls the values into its range.
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void kvadViewWidget::ScrollBy(int dx, int dy)
{
    // Computed in long long: a huge step cannot wrap around.
    auto clampAdd = [](int pos, int d) {
        // From position 50 a step of -80 gives -30, which becomes 0. The upper end of the scroll
        // range is left to ScrollTo.
        const long long v = (long long)pos + d;
        return int(std::clamp<long long>(v, 0, 0x7FFFFFFF));
    };
    ScrollTo(clampAdd(XPos(), dx), clampAdd(YPos(), dy));
}

int kvadViewWidget::ScrollTarget(int code, int thumbPos, int pos, int line, int page,
                                 int range) const
{
    // The result may lie outside the range: a line up of 20 from position 5 gives -15, which
    // ScrollTo turns into 0. thumbPos counts only for the two thumb codes, and an unknown code
    // keeps the position.
    switch (code) {
    case SB_LINEUP:
        return pos - line;
    case SB_LINEDOWN:
        return pos + line;
    case SB_PAGEUP:
        return pos - page;
    case SB_PAGEDOWN:
        return pos + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return thumbPos;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return range;
    default:
        return pos;
    }
}

void kvadViewWidget::HScroll(int code, int thumbPos)
{
    ScrollTo(ScrollTarget(code, thumbPos, XPos(), fXLine, XPage(), XRange()), YPos());
}

void kvadViewWidget::VScroll(int code, int thumbPos)
{
    ScrollTo(XPos(), ScrollTarget(code, thumbPos, YPos(), fYLine, YPage(), YRange()));
}

void kvadViewWidget::EnableScrollBar(TScrollBarSide side, bool enable)
{
    (side == TScrollBarSide::Horizontal ? horizontalScrollBar() : verticalScrollBar())
        ->setEnabled(enable);
}

bool kvadViewWidget::IsScrollBarEnabled(TScrollBarSide side) const
{
    return (side == TScrollBarSide::Horizontal ? horizontalScrollBar() : verticalScrollBar())
        ->isEnabled();
}

void kvadViewWidget::UpdatePageSteps()
{
    // Qt sizes the thumb and the page jumps by this step, so it has to follow the viewport's size;
    // resizeEvent calls this for that reason.
    horizontalScrollBar()->setPageStep(std::max(XPage(), 1));
    verticalScrollBar()->setPageStep(std::max(YPage(), 1));
}

void kvadViewWidget::paintEvent(QPaintEvent* event)
{
    // Comes before the regions are looked at, because a new size adds its uncovered part to the
    // invalid region.
    FitBackBuffer();
    if (fBackBuffer.isNull())
        return;
    // Erasing comes before the view paints, or the fill would cover the new picture. The block
    // ends this painter before another is opened on the same image.
    if (!fEraseRegion.isEmpty()) {
        QPainter erase(&fBackBuffer);
        for (const QRect& r : fEraseRegion)
            erase.fillRect(r, ToQColor(fBackgroundColor));
        fEraseRegion = QRegion();
    }
    if (fView && !fInvalidRegion.isEmpty()) {
        // Taken before painting: what the painting invalidates again is
        // painted at the next paint.
        const QRect dirty = fInvalidRegion.boundingRect() & fBackBuffer.rect();
        fInvalidRegion = QRegion();
        if (!dirty.isEmpty()) {
            TQtDC dc(fBackBuffer);
            fView->PaintClient(dc, ToTRect(dirty));
        }
        // A box asked for while painting shows once the paint event is over.
        if (fView->HasDeferredMessages())
            QTimer::singleShot(0, this, [this] {
                if (fView)
                    fView->ShowDeferredMessages();
            });
    }
    QPainter painter(viewport());
    for (const QRect& r : event->region())
        painter.drawImage(r.topLeft(), fBackBuffer, r);
    if (IsCaretVisible()) {
        // XOR with white inverts the pixels just copied from the buffer, so the caret shows on
        // light and dark alike. It is drawn on the viewport, which keeps it out of the back
        // buffer.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(fCaret, Qt::white);
    }
}

void kvadViewWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Buffer and page steps are brought up to date first, so that the view finds the new sizes
    // when EvSize reaches it.
    FitBackBuffer();
    UpdatePageSteps();
    // The scroll area hears of its own size and of the viewport's; the view
    // hears once of each new client size.
    if (fView && viewport()->size() != fLaidOutSize) {
        // Noted before the call, so a resize event arriving during EvSize with the same size is
        // not reported again.
        fLaidOutSize = viewport()->size();
        fView->EvSize();
    }
}

void kvadViewWidget::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (fView)
        fView->EvSetFocus();
}

void kvadViewWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (fView)
        fView->EvKillFocus();
}

void kvadViewWidget::closeEvent(QCloseEvent* event)
{
    // Inside an MDI page this widget is no window of its own, and the question is left to the page
    // window.
    if (isWindow() && fView && !fView->CanClose()) {
        event->ignore();
        return;
    }
    QAbstractScrollArea::closeEvent(event);
}

// The page moved under the client area: everything is painted again.
void kvadViewWidget::scrollContentsBy(int, int)
{
    // The distances are not used, as the buffer's pixels are not shifted. The caret keeps its
    // client position until the view moves it.
    Invalidate(true);
}

bool kvadViewWidget::viewportEvent(QEvent* event)
{
    // Dragging past the edge scrolls by the overshoot: in a viewport 300 wide, a pointer at x =
    // 309 scrolls 10 to the right. This runs before the base class passes the event to
    // mouseMoveEvent, so the view sees the move with the page already scrolled.
    if (event->type() == QEvent::MouseMove && fAutoMode) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->buttons() != Qt::NoButton) {
            const QPoint p = me->position().toPoint();
            const int dx = Outside(p.x(), viewport()->width());
            const int dy = Outside(p.y(), viewport()->height());
            if (dx || dy)
                ScrollBy(dx, dy);
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void kvadViewWidget::keyPressEvent(QKeyEvent* event)
{
    if (!fView) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int key = VirtualKeyOf(event->key(), event->modifiers());
    // Bit 30 of the old key flags: the key was down before (a repeat).
    const unsigned flags = event->isAutoRepeat() ? 0x40000000u : 0u;
    // With Alt held only the system key message is sent; no characters follow.
    if (event->modifiers() & Qt::AltModifier) {
        if (key != 0)
            fView->EvSysKeyDown(unsigned(key), 1, flags);
        event->accept();
        return;
    }
    // The key goes before its characters. A key without a virtual key code still types its text.
    if (key != 0)
        fView->EvKeyDown(unsigned(key), 1, flags);
    for (unsigned c : TypedCharacters(event, key))
        fView->EvChar(c, 1, flags);
    // The base class is not called, so Qt's own scrolling by arrow and page keys does not
    // interfere with the view's handling.
    event->accept();
}

void kvadViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (fView && event->button() == Qt::LeftButton) {
        fView->EvLButtonDown(MouseFlags(event), ClientPoint(event));
    } else if (fView && event->button() == Qt::RightButton) {
        // The right button runs the base class first and the view second, the reverse of the left
        // button, and returns so that the base class is not run twice.
        QAbstractScrollArea::mousePressEvent(event);
        fView->EvRButtonDown(MouseFlags(event), ClientPoint(event));
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
    if (fView)
        event->accept();
}

void kvadViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (!fView)
        return;
    // Set after the base class, which ignores the event; an ignored event would travel on to the
    // parent widget.
    event->accept();
    if (event->button() == Qt::LeftButton)
        fView->EvLButtonUp(MouseFlags(event), ClientPoint(event));
    else if (event->button() == Qt::RightButton)
        fView->EvRButtonUp(MouseFlags(event), ClientPoint(event));
}

void kvadViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click as this event instead of a press, so the view
    // gets no second button-down message.
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    if (!fView)
        return;
    event->accept();
    if (event->button() == Qt::LeftButton)
        fView->EvLButtonDblClk(MouseFlags(event), ClientPoint(event));
    else if (event->button() == Qt::RightButton)
        fView->EvRButtonDblClk(MouseFlags(event), ClientPoint(event));
}

void kvadViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseMoveEvent(event);
    if (!fView)
        return;
    event->accept();
    fView->EvMouseMove(MouseFlags(event), ClientPoint(event));
}

bool kvadViewWidget::focusNextPrevChild(bool)
{
    // Answering false tells Qt that the focus did not move, and Tab and Shift+Tab then arrive in
    // keyPressEvent.
    return false;
}
