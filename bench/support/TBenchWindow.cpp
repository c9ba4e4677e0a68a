/*
 * Gives the window fixed-metric device contexts of its client size and keeps the scroll position
 * within its range.
 */
#include "TBenchWindow.h"

#include "TFixedMetricDC.h"

#include <algorithm>

std::unique_ptr<TDC> TBenchWindow::CreateClientDC()
{
    return std::make_unique<TFixedMetricDC>(fClient);
}

void TBenchWindow::SetRange(int xRange, int yRange)
{
    fXRange = std::max(xRange, 0);
    fYRange = std::max(yRange, 0);
    // A shrunken range pulls the position back: 300 becomes 200 when the range drops to 200.
    ScrollTo(fX, fY);
}

void TBenchWindow::SetLineSize(int xLine, int yLine)
{
    fXLine = xLine;
    fYLine = yLine;
}

void TBenchWindow::ScrollTo(int x, int y)
{
    fX = std::clamp(x, 0, fXRange);
    fY = std::clamp(y, 0, fYRange);
}
