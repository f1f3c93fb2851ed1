#pragma once

// Inflection points of a curve given as a function of its sampling variable: where the second
// derivative changes sign. A point where it only touches 0 (y=x^4 at 0) is no inflection, and a
// curve that is straight (its second derivative within rounding of 0 everywhere) has none.

#include <vector>

#include "grapher/Curves.h"
#include "grapher/Slope.h"

namespace curv {

// f'' at t by the fourth-order central difference, with how far rounding may take it: false
// where f is undefined within the difference's reach.
struct Curvature {
    double value = 0.0;
    double tolerance = 0.0;
};
bool SecondDerivativeAt(const RealFunction& f, double t, double step, Curvature& out);

// An inflection found: its sampling variable, the step of the second difference that placed it,
// and how far from t it may lie, where f'' is within rounding of 0.
struct InflectionAt {
    double t = 0.0;
    double step = 0.0;
    double uncertainty = 0.0;
};

// Each inflection of f along the samples, in their order: a change of the sign of f'' between
// samples of one piece (samples where f'' is within rounding of 0 are passed over), refined by
// bisection.
std::vector<InflectionAt> FindInflections(const RealFunction& f,
                                          const std::vector<CurvePoint>& points);

}  // namespace curv
