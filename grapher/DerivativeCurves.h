#pragma once

// The derivative curve of each y= curve: f' drawn beside f, in a colour of its own, wherever the
// picture is drawn (screen, printer, exported files), sampled where the plot sampled f.

#include <functional>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/GraphIt.h"
#include "grapher/GraphView.h"
#include "grapher/PlotRange.h"
#include "grapher/Surface.h"

namespace curv {

inline constexpr Color kDerivativeColor = 0xD06000;  // orange, apart from the curves' black

// Points of f' for one y= curve, in the curve's sampling order: at each of its samples where
// the slope is a number. A point that starts a new piece follows a gap (a sample with no slope,
// or a gap of f itself) or a corner between two samples: where f' changes by more than `jump`
// between them and its value halfway does not lie between theirs (abs(x) between -0.1 and 0.1).
std::vector<CurvePoint> DerivativePoints(const Curve& curve, const EvalContext& eval,
                                         double jump = 0.0);

// Runs the plot (`plot` draws on the surface it is given and tells its samples to the listener
// it is given) and then draws the derivative of each y= curve it sampled, before a printed page
// is finished. `listener`, when given, hears the plot's samples as well.
GraphOutcome PlotWithDerivatives(const std::function<GraphOutcome(Surface&, CurveListener&)>& plot,
                                 Surface& surface, CurveListener* listener, const PlotRange& range,
                                 const EvalContext& eval);

}  // namespace curv
