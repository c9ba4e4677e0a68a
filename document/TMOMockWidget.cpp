/*
 * Sizes and paints a box around a widget whose measuring and drawing a derived class supplies. A
 * dirty box is measured through MeasureWith; painting then takes the base's off-screen surface,
 * lets PaintWidget draw on it and ends in one copy to the target.
 */
#include "document/TMOMockWidget.h"

#include "platform/TDC.h"
#include "text/TMOText.h"

TMOMockWidget::TMOMockWidget(TViewServices* view) : TManipulationObject(view) {}

TMOMockWidget::~TMOMockWidget() = default;

void TMOMockWidget::PaintToPrinter(TDC&) {}

TSize TMOMockWidget::GetSize()
{
    if (IsDirty())
        Measure();
    return fRect.Size();
}

int TMOMockWidget::Measure()
{
    // Cleared before MeasureWith runs, so that a GetSize from inside it reads the box instead of
    // measuring again without end.
    fDirty = 0;
    std::unique_ptr<TDC> dc = TMOText::OpenViewDC(fView);
    MeasureWith(*dc);
    return 1;
}

void TMOMockWidget::SetWidgetSize(int width, int height)
{
    fWidgetRect = TRect(0, 0, width, height);
    fRect.right = fRect.left + width;
    fRect.bottom = fRect.top + height;
    fBaseline = fWidgetRect.bottom;
}

void TMOMockWidget::Paint(TDC& dc)
{
    if (dc.IsPrinter()) {
        PaintToPrinter(dc);
        return;
    }
    if (IsDirty())
        Measure();
    if (!ShowsWidget())
        return;
    BeginPaint(dc);
    if (MemDC() == nullptr)
        return;
    TDC& surface = *MemDC();
    surface.SetTextAlign(TA_LEFT | TA_TOP);

    // The widget stands on the box's bottom. The baseline is set from the
    // widget, not added to, so that painting again does not move it.
    const int d = fRect.Height() - fWidgetRect.Height();
    // A box 30 high with a widget 20 high gives d = 10 and a baseline of 20 + 10 = 30.
    fBaseline = fWidgetRect.bottom + d;
    PaintWidget(dc, surface, fWidgetRect.OffsetBy(0, d));

    const TPoint at = dc.GetCurrentPosition();
    dc.BitBlt(at.x, 0, fRect.Width(), fRect.Height(), surface, 0, 0);
    dc.MoveTo(at.x + fRect.Width(), at.y);
    DropMemDC();
}
