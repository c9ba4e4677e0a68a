#pragma once
// The on-screen piece of a mock form widget (a field, a drop-down box): a box
// sized by its widget, which stands on the box's bottom. Nothing is drawn on
// a printer.

#include "document/TManipulationObject.h"

class TMOMockWidget : public TManipulationObject
{
  public:
    explicit TMOMockWidget(TViewServices* view);
    ~TMOMockWidget() override;

    // Draws the widget over the page background onto dc's surface at (dc's
    // current x, 0) and moves dc's current position right by the box width.
    void Paint(TDC& dc) final;
    void PaintToPrinter(TDC& dc) override;
    // The box's size, measured first while it is dirty.
    TSize GetSize() override;
    // Sizes the box with a device context of the view's window.
    int Measure() override;
    // Measures the widget with dc (fonts are selected on it as needed).
    virtual void MeasureWith(TDC& dc) = 0;
    // The drawn widget, relative to the box.
    TRect GetWidgetRect() const { return fWidgetRect; }

    // The system metrics the widgets are built from: the width of a vertical
    // scroll bar and the height of a horizontal one (the old platform's
    // standard values).
    static constexpr int kVScrollWidth = 16;  // SM_CXVSCROLL
    static constexpr int kHScrollHeight = 16; // SM_CYHSCROLL

  protected:
    // The widget measured as width by height: the box takes its size and
    // the baseline is the widget's bottom.
    void SetWidgetSize(int width, int height);
    // Whether the measured box draws anything at all.
    virtual bool ShowsWidget() const { return true; }
    // Draws the widget's rectangle r (box coordinates, on the box's bottom)
    // onto surface, the box's off-screen surface; screen is the device the
    // box is painted on.
    virtual void PaintWidget(TDC& screen, TDC& surface, const TRect& r) = 0;

    TRect fWidgetRect; // the drawn widget, relative to the box
};
