#pragma once

// Equal scale: the window widened along one axis about its centre so that one unit is as long
// across the picture as it is down, and a circle is drawn round.

#include <optional>

#include "grapher/GraphView.h"

namespace curv {

// The box on a picture of widthPixels by heightPixels with square units: the axis whose units
// are shorter on the picture gets the longer units of the other, so nothing seen before is cut
// off. The same box when its units are square already (to a millionth, as a window held in
// single precision can be); nothing when the picture has no size or
// the widened box cannot be held (see ViewUsable).
std::optional<ViewBox> EqualScaleBox(const ViewBox& box, double widthPixels, double heightPixels);

}  // namespace curv
