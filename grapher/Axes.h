#pragma once

// The coordinate axes of a plot, with tick marks at the spacings XScale and YScale and, when
// wanted, a number beside each tick.

#include <vector>

#include "grapher/PlotRange.h"
#include "grapher/Surface.h"

namespace curv {

// More ticks than this on one axis draws none on it, so no spacing can hang the program.
inline constexpr int kMaxTicks = 2000;

// Tick coordinates along one axis, in device units: from the start of the spacing rule up to
// `end` in steps of the spacing, accumulated in single precision. Empty when the spacing gives no
// tick or more than kMaxTicks.
std::vector<float> TickPositions(float min, float end, float spacing);

// Grey axes through the origin of the device, ticks whose length and label offsets are fixed
// twip counts divided by the device's own size in twips, labels in the device's text colour and
// current font.
void DrawAxes(Surface& device, const GraphBounds& window, float XScale, float YScale, bool labels);

}  // namespace curv
