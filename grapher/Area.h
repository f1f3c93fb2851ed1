#pragma once

// The signed area under a plotted curve between two bounds: for a y= curve the integral of f over
// x, for an x= curve the integral of g over y, for a polar curve the area its radius sweeps,
// half the integral of r² over the angle (Θ in degrees, the area in square units). An implicit
// curve has no area of this kind.

#include <string>

#include "grapher/Curves.h"

namespace curv {

enum class AreaOutcome {
    Value,       // the integral, to about nine digits
    Undefined,   // the curve is undefined (or restricted away) on part of the interval
    Diverges,    // the quadrature does not settle: a pole inside, or a non-integrable end
    NotOffered,  // an implicit curve
};

struct Area {
    AreaOutcome outcome = AreaOutcome::NotOffered;
    double value = 0.0;  // when outcome is Value
};

// Whether a curve of this kind has a signed area.
bool AreaOffered(EntryKind kind);

// The integral from `from` to `to` of the curve's sampling variable (x, y or Θ): reversed
// bounds flip its sign, equal bounds give 0. Tanh-sinh quadrature first (it takes endpoint
// singularities such as √(4-x²) at ±2 in its stride), adaptive Gauss-Kronrod when that does not
// settle (a corner inside).
Area SignedArea(const Curve& curve, double from, double to, const EvalContext& eval);

// "9", "-0.666666666666667" in display form, or "undefined".
std::string AreaText(const Area& area);

}  // namespace curv
