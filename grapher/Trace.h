#pragma once

// Tracing the curves of a plot with the keyboard: a marker on one sample of one curve, moved from
// sample to sample along it or to another curve, with a read-out of where it stands.

#include <optional>
#include <string>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/GraphView.h"

namespace curv {

struct TracePosition {
    std::size_t curve = 0;
    std::size_t point = 0;

    bool operator==(const TracePosition&) const = default;
};

// The sample nearest to (x, y) over all curves, distances measured on the picture (each axis in
// fractions of the window, so a wide window does not favour vertical neighbours). Nothing when no
// curve has a point.
std::optional<TracePosition> NearestTracePoint(const std::vector<Curve>& curves, double x, double y,
                                               const ViewBox& window);

// The marker moved by `steps` samples along its curve (positive: the way the curve was
// sampled), stopping at the curve's ends.
TracePosition StepTrace(const std::vector<Curve>& curves, TracePosition at, int steps);

// The marker on the next (`direction` 1) or previous (-1) curve that has points, wrapping
// round: on a y= curve at the sample whose x is nearest, on any other at the nearest sample.
TracePosition SwitchTraceCurve(const std::vector<Curve>& curves, TracePosition at, int direction,
                               const ViewBox& window);

// The read-out: the equation, then x and y; a polar equation shows Θ and r first, a parametric
// one t. "y=x^2:  x=1.5  y=2.25", "r=2:  Θ=90  r=2  x=0  y=2", "x=cos(t); y=sin(t):  t=90  x=0
// y=1" (code page 437, seven digits).
std::string TraceText(const Curve& curve, const CurvePoint& point);

}  // namespace curv
