#pragma once

// A small legend in the top right corner of the device: for each equation line a short stroke
// in its colour and the equation beside it.

#include <vector>

#include "grapher/CurveColours.h"
#include "grapher/Surface.h"

namespace curv {

// At most this many lines are named, and no more than the picture has room for; a longer
// equation is cut short with "...".
inline constexpr std::size_t kLegendLines = 12;
inline constexpr std::size_t kLegendChars = 32;

// Sizes are fixed twips turned into the device's user units, so the legend keeps its size
// whatever the window; the text is printed in the device's current font and text colour, over a
// light box.
void DrawLegend(Surface& device, const std::vector<LegendLine>& lines);

}  // namespace curv
