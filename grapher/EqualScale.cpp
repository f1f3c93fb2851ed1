#include "grapher/EqualScale.h"

#include <algorithm>
#include <cmath>

namespace curv {

namespace {

constexpr double kSquareEnough = 1e-6;

}  // namespace

std::optional<ViewBox> EqualScaleBox(const ViewBox& box, double widthPixels, double heightPixels) {
    if (!(widthPixels > 0.0) || !(heightPixels > 0.0) || !ViewUsable(box)) return std::nullopt;
    // Units of the plane per pixel across and down.
    const double across = box.width() / widthPixels;
    const double down = box.height() / heightPixels;
    ViewBox out = box;
    // A window held in single precision is square to within a single's digits: left as it is,
    // so equal scale asked twice gives one view.
    if (std::fabs(across - down) <= kSquareEnough * std::max(across, down)) return box;
    if (across < down) {
        const double centre = box.xMin / 2.0 + box.xMax / 2.0;
        const double half = down * widthPixels / 2.0;
        out.xMin = centre - half;
        out.xMax = centre + half;
    } else if (down < across) {
        const double centre = box.yMin / 2.0 + box.yMax / 2.0;
        const double half = across * heightPixels / 2.0;
        out.yMin = centre - half;
        out.yMax = centre + half;
    }
    if (!ViewUsable(out)) return std::nullopt;
    return out;
}

}  // namespace curv
