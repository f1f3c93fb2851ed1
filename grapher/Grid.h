#pragma once

// Light lines across the picture at the tick spacings, drawn before the axes and the curves so
// they lie under both.

#include "grapher/PlotRange.h"
#include "grapher/Surface.h"

namespace curv {

inline constexpr Color kGridGrey = 0xDCDCDC;

// A vertical line at every x tick and a horizontal one at every y tick (the ticks of
// TickPositions, also the one at 0), each across the whole window.
void DrawGrid(Surface& device, const GraphBounds& window, float XScale, float YScale);

}  // namespace curv
