/*
 * Turns a position on the graph into a marker on a stored curve sample, moves that marker and
 * formats its read-out. The functions keep no state: a marker is a pair of indices into the
 * caller's curve list, so each move checks it against the list it is given. Searches and moves use
 * only the samples already in each curve's points; nothing is evaluated here.
 */
#include "grapher/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grapher/SingleText.h"

namespace curv {

namespace {

// Squared distance on the picture, each axis in fractions of the window.
double pictureDistance(double x1, double y1, double x2, double y2, const ViewBox& window) {
    // Only comparisons use the result, so the square root is left out.
    const double dx = (x1 - x2) / window.width();
    const double dy = (y1 - y2) / window.height();
    return dx * dx + dy * dy;
}

// `best` is both input and output: a sample counts only if it beats the distance passed in, and
// the result is empty when none does.
std::optional<std::size_t> nearestOn(const Curve& curve, double x, double y, const ViewBox& window,
                                     double& best) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
        const CurvePoint& p = curve.points[i];
        const double d = pictureDistance(p.x, p.y, x, y, window);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

std::string number(double v) {
    return singleNumberText(toSingle(v));
}

// A coordinate that is only rounding next to the other (cos 90° times r) reads as 0.
double clean(double v, double other) {
    // With x=6E-17 and y=1 the limit is 1E-12, so x reads 0; when `other` is 0 nothing is below
    // the limit and v stays.
    return std::fabs(v) < 1e-12 * std::fabs(other) ? 0.0 : v;
}

}  // namespace

std::optional<TracePosition> NearestTracePoint(const std::vector<Curve>& curves, double x, double y,
                                               const ViewBox& window) {
    std::optional<TracePosition> found;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < curves.size(); ++c) {
        // `best` carries over from curve to curve, so on a tie the earlier curve keeps the marker.
        if (auto i = nearestOn(curves[c], x, y, window, best)) found = TracePosition{c, *i};
    }
    return found;
}

TracePosition StepTrace(const std::vector<Curve>& curves, TracePosition at, int steps) {
    // Without points `last` would be -1, and std::clamp needs its lower bound not above its upper
    // one.
    if (at.curve >= curves.size() || curves[at.curve].points.empty()) return at;
    const long last = static_cast<long>(curves[at.curve].points.size()) - 1;
    const long moved = std::clamp(static_cast<long>(at.point) + steps, 0L, last);
    return TracePosition{at.curve, static_cast<std::size_t>(moved)};
}

TracePosition SwitchTraceCurve(const std::vector<Curve>& curves, TracePosition at, int direction,
                               const ViewBox& window) {
    if (at.curve >= curves.size() || at.point >= curves[at.curve].points.size()) return at;
    const CurvePoint& from = curves[at.curve].points[at.point];
    const std::size_t n = curves.size();
    for (std::size_t k = 1; k < n; ++k) {
        // Adding n - k steps backwards without taking an unsigned index below 0: from curve 0 of
        // 4, k = 1 gives 3, then 2.
        const std::size_t c = (at.curve + (direction >= 0 ? k : n - k)) % n;
        const Curve& curve = curves[c];
        if (curve.points.empty()) continue;
        std::size_t best = 0;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < curve.points.size(); ++i) {
            const CurvePoint& p = curve.points[i];
            // On a y= curve height is ignored, so the marker keeps its x however far apart the
            // curves lie.
            const double d = curve.kind == EntryKind::YOfX
                                 ? std::fabs(p.x - from.x)
                                 : pictureDistance(p.x, p.y, from.x, from.y, window);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return TracePosition{c, best};
    }
    return at;
}

std::string TraceText(const Curve& curve, const CurvePoint& point) {
    std::string text = curve.text + ":  ";
    if (curve.kind == EntryKind::Polar) {
        text += std::string(1, glyph::Theta) + "=" + number(point.t) +
                "  r=" + number(point.value) + "  ";
    } else if (curve.kind == EntryKind::Parametric) {
        text += "t=" + number(point.t) + "  ";
    }
    text += "x=" + number(clean(point.x, point.y)) + "  y=" + number(clean(point.y, point.x));
    return text;
}

}  // namespace curv
