#include "grapher/Grid.h"

#include "grapher/Axes.h"

namespace curv {

void DrawGrid(Surface& device, const GraphBounds& window, float XScale, float YScale) {
    for (float c : TickPositions(window.xMin, window.xMax, XScale)) {
        device.line(c, -window.yMax, c, -window.yMin, kGridGrey);
        if (device.failed()) return;
    }
    // In device coordinates from the top edge down, as the y ticks run.
    for (float c : TickPositions(-window.yMax, -window.yMin, YScale)) {
        device.line(window.xMin, c, window.xMax, c, kGridGrey);
        if (device.failed()) return;
    }
}

}  // namespace curv
