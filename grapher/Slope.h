#pragma once

// The slope dy/dx of a plotted curve at one of its points, for every kind of curve: a y= curve
// gives f'(x), an x= curve 1/g'(y), a polar curve the chain rule in Θ, an implicit one -Fx/Fy.
// Derivatives are taken in the unit the curve is drawn in: in degree mode a y= curve's x is in
// degrees, and a polar curve's Θ always is.

#include <functional>
#include <string>

#include "grapher/Curves.h"

namespace curv {

enum class SlopeKind {
    Number,     // a finite slope
    Vertical,   // the tangent stands upright: dy/dx is infinite
    Undefined,  // no tangent: a corner, a jump, or a point outside the curve's domain
};

struct Slope {
    SlopeKind kind = SlopeKind::Undefined;
    double value = 0.0;  // dy/dx when kind is Number

    bool operator==(const Slope&) const = default;
};

// A function of one variable; false where it is undefined.
using RealFunction = std::function<bool(double t, double& value)>;

// The derivative of f at t, when f is smooth there. `value` holds it for Number; `tolerance`
// how far it may be off through the engine's rounding (a derivative within it is 0).
struct Derivative {
    SlopeKind kind = SlopeKind::Undefined;
    double value = 0.0;
    double tolerance = 0.0;
};

// Central differences of sixth order on a step fitted to the engine's fifteen digits, checked
// against the same difference on half the step and against one-sided differences on either side:
// a corner or a jump at t, or a t where f is undefined, gives Undefined; a one-sided slope that
// grows without bound at the end of f's domain gives Vertical (the sign of the side in `value`).
// `partials` is the size of the partial results f works with where it is larger than f itself
// (both sides of an equation that nearly cancel), against which its rounding is measured.
Derivative DerivativeAt(const RealFunction& f, double t, double partials = 0.0);

// The slope of the curve at one of its points (as the plot reports them). A point outside the
// curve's restriction has none.
Slope SlopeAt(const Curve& curve, const CurvePoint& point, const EvalContext& eval);

// The point of a y=, x=, r= or parametric curve at the sampling variable t, computed in full
// precision; false when the curve has no point there (undefined, or outside its restriction). An
// implicit curve has no single point at t: false.
bool CurvePointAt(const Curve& curve, double t, const EvalContext& eval, CurvePoint& point);

// "12", "-0.5" in display form with `digits` significant digits (15 on the command line, 7 in
// the trace's read-out), "vertical" or "undefined".
std::string SlopeText(const Slope& slope, int digits = 15);

}  // namespace curv
