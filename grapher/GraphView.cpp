#include "grapher/GraphView.h"

#include <algorithm>
#include <cmath>

namespace curv {

namespace {

// Largest magnitude a view may reach: far inside single precision, so spans and steps stay finite.
constexpr double kLargest = 1e30;
// Smallest span, absolute and relative to the ends: the plot's steps (a span over 144 at the
// default accuracy) must still move a single-precision value.
constexpr double kSmallestSpan = 1e-30;
constexpr double kSmallestRelativeSpan = 1e-4;
// About this many ticks when the spacing has to change.
constexpr double kWantedTicks = 10.0;

bool axisUsable(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) return false;
    if (std::fabs(lo) > kLargest || std::fabs(hi) > kLargest) return false;
    const double span = hi - lo;
    const float loF = static_cast<float>(lo);
    const float hiF = static_cast<float>(hi);
    if (!(loF < hiF)) return false;
    return span >= kSmallestSpan &&
           span >= kSmallestRelativeSpan * std::max(std::fabs(lo), std::fabs(hi));
}

std::optional<ViewBox> usable(const ViewBox& box) {
    if (!ViewUsable(box)) return std::nullopt;
    return box;
}

}  // namespace

ViewState StandardView() {
    return ViewState{};
}

bool ViewUsable(const ViewBox& box) {
    return axisUsable(box.xMin, box.xMax) && axisUsable(box.yMin, box.yMax);
}

std::optional<ViewBox> ZoomAbout(const ViewBox& box, double x, double y, double factor) {
    if (!(factor > 0.0) || !std::isfinite(factor) || !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    // Each edge keeps its distance from the point in proportion, so the point stays put.
    return usable(ViewBox{x + (box.xMin - x) * factor, x + (box.xMax - x) * factor,
                          y + (box.yMin - y) * factor, y + (box.yMax - y) * factor});
}

std::optional<ViewBox> PanBy(const ViewBox& box, double fx, double fy) {
    const double dx = box.width() * fx;
    const double dy = box.height() * fy;
    return usable(ViewBox{box.xMin + dx, box.xMax + dx, box.yMin + dy, box.yMax + dy});
}

std::optional<ViewBox> BoxZoom(const ViewBox& current, double x1, double y1, double x2, double y2,
                               double minFraction) {
    const ViewBox box{std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
    if (box.width() < current.width() * minFraction ||
        box.height() < current.height() * minFraction) {
        return std::nullopt;
    }
    return usable(box);
}

float AdjustTickSpacing(float spacing, double span) {
    if (!(span > 0.0) || !std::isfinite(span)) return spacing;
    if (spacing > 0.0f && std::isfinite(spacing)) {
        const double ticks = span / spacing;
        if (ticks >= kFewestTicks && ticks <= kMostTicks) return spacing;
    }
    // The nice spacing nearest to a tenth of the span, measured by ratio.
    const double raw = span / kWantedTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double best = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (std::fabs(std::log(m * power / raw)) < std::fabs(std::log(best / raw))) {
            best = m * power;
        }
    }
    return static_cast<float>(best);
}

ViewState ViewFor(const ViewBox& box, const ViewState& previous) {
    return ViewState{box, AdjustTickSpacing(previous.xScale, box.width()),
                     AdjustTickSpacing(previous.yScale, box.height())};
}

void ViewHistory::push(const ViewState& left) {
    if (!back_.empty() && back_.back() == left) {
        forward_.clear();
        return;
    }
    back_.push_back(left);
    if (back_.size() > limit_) back_.erase(back_.begin());
    forward_.clear();
}

std::optional<ViewState> ViewHistory::back(const ViewState& current) {
    if (back_.empty()) return std::nullopt;
    ViewState view = back_.back();
    back_.pop_back();
    forward_.push_back(current);
    return view;
}

std::optional<ViewState> ViewHistory::forward(const ViewState& current) {
    if (forward_.empty()) return std::nullopt;
    ViewState view = forward_.back();
    forward_.pop_back();
    back_.push_back(current);
    return view;
}

void ViewHistory::clear() {
    back_.clear();
    forward_.clear();
}

}  // namespace curv
