#pragma once

// What curvimetry-cli plot measures on the curves it sampled: the slope of each y= curve at one
// x, and its signed integral between two bounds, one line a curve.

#include <string>
#include <vector>

#include "grapher/Curves.h"

namespace curv::cli {

struct MeasureLines {
    std::vector<std::string> lines;  // for standard output
    std::vector<std::string> notes;  // for standard error: the curves left out
    bool undefined = false;          // some curve had no value
};

// "slope N X Y DYDX" for each y= curve; "undefined" for Y where the curve has no point at X and
// for DYDX where it has no slope, "vertical" where its tangent stands upright.
MeasureLines SlopeLines(const std::vector<Curve>& curves, double x, const EvalContext& eval);

// "integral N A B VALUE" for each y= curve; "undefined" for VALUE where the integral does not
// converge (a pole inside, the curve undefined or restricted away on part of the interval).
MeasureLines IntegralLines(const std::vector<Curve>& curves, double from, double to,
                           const EvalContext& eval);

}  // namespace curv::cli
