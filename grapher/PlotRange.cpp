/*
 * Keeps the plot window as a user scale whose vertical axis points down, so y changes sign on the
 * way in and again on the way out. A new window is checked axis by axis, and a refused axis keeps
 * its old values while the other is still applied. The bounds read back and the printed page's
 * scale are both computed from that stored scale.
 */
#include "grapher/PlotRange.h"

#include <cmath>

#include "grapher/SingleText.h"

namespace curv {

namespace {

// Checks one axis: both ends and their difference must be finite singles that differ.
// Gives the reason for refusing the axis, empty when it is fine.
std::string axisProblem(char axis, double min, double max, float& lo, float& span) {
    lo = static_cast<float>(min);
    const float hi = static_cast<float>(max);
    // Subtracted in double before narrowing: ends of -3E38 and 3E38 are finite singles, yet their
    // span of 6E38 is not, so the axis is refused.
    span = static_cast<float>(max - min);
    const std::string name(1, axis);
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(span)) {
        return name + " range kept: " + name + "Minimum or " + name + "Maximum is too large";
    }
    // Only a zero span is refused here; 10 to -10 passes with a span of -20.
    if (span == 0.0f) {
        return name + " range kept: " + name + "Minimum equals " + name + "Maximum";
    }
    return {};
}

}  // namespace

PlotRange::PlotRange() {
    SetGraphRange(-10, 10, -10, 10);
}

RangeCheck PlotRange::SetGraphRange(double xMin, double xMax, double yMin, double yMax) {
    RangeCheck check;
    float left = 0.0f;
    float width = 0.0f;
    float bottom = 0.0f;
    float height = 0.0f;
    std::string xProblem = axisProblem('x', xMin, xMax, left, width);
    std::string yProblem = axisProblem('y', yMin, yMax, bottom, height);
    if (yProblem.empty()) {
        // For y from -5 to 20 the top is -20 and the height 25, which GetGraphRange turns back
        // into -5 and 20.
        scale_.top = static_cast<float>(-yMax);
        scale_.height = height;
    } else {
        check.yKept = true;
    }
    if (xProblem.empty()) {
        scale_.left = left;
        scale_.width = width;
    } else {
        check.xKept = true;
    }
    check.message = xProblem;
    if (!yProblem.empty()) {
        check.message += (check.message.empty() ? "" : "; ") + yProblem;
    }
    return check;
}

GraphBounds PlotRange::GetGraphRange() const {
    GraphBounds w;
    w.xMin = scale_.left;
    w.xMax = scale_.left + scale_.width;
    w.yMax = -scale_.top;
    w.yMin = -(scale_.top + scale_.height);
    return w;
}

UserScale PlotRange::printerScale() const {
    return UserScale{scale_.left - 2.0f, scale_.top - 2.0f, scale_.width + 4.0f,
                     scale_.height + 4.0f};
}

bool PlotRange::thetaRunEndless() const {
    return thetaStep_ == 0.0 && thetaMin_ <= thetaMax_;
}

void PlotRange::setThetaRange(double min, double max, double step) {
    thetaMin_ = min;
    thetaMax_ = max;
    thetaStep_ = step;
}

std::string PointerText(float x, float y, const ModeSettings& settings) {
    if (!settings.showCoord) return {};
    return "x=" + singleNumberText(x) + "  y=" + singleNumberText(-y);
}

}  // namespace curv
