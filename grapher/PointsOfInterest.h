#pragma once

// Points of interest of a plot: the roots, the local minima and maxima and the inflections of
// each y= and x= curve, and the points where two such curves meet. They are found on the plot's own
// samples (a change of sign, or of the direction of change, between neighbouring samples) and then
// refined in full precision; only points inside the window that the restrictions let through are
// kept. For an x= curve, x is the function of y: its roots lie where x is 0 and its minimum is its
// leftmost point. A parametric curve has roots where it crosses the x-axis and minima and maxima
// where y(t) turns; it is not searched for intersections.

#include <string>
#include <string_view>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/EvaluationBudget.h"
#include "grapher/GraphView.h"

namespace curv {

enum class PointKind { Root, Minimum, Maximum, Intersection, Inflection };

struct PointOfInterest {
    PointKind kind = PointKind::Root;
    int equation = 0;  // number of the curve in the equation list, from 1
    int other = 0;     // the second curve of an intersection, 0 otherwise
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PointOfInterest&) const = default;
};

// "root", "minimum", "maximum", "intersection", "inflection".
std::string_view PointKindName(PointKind kind);

// Each curve's roots, minima, maxima and inflections from left to right (in its sampling order),
// then the intersections pair by pair. Two curves are compared only along the stretches of samples
// where the boxes around their samples meet. A host, when given, is polled as a plot polls it
// (every eleventh curve or pair, and within a curve every thousand evaluations); a stop request
// ends the search with what was found so far. Every evaluation is spent from the budget when one is
// given; once it is spent the search ends with what it found so far, and `incomplete` (when
// given) says so in the plot's words: "Graph incomplete: more than 1000000 evaluations in
// equation 3", the curve (the first of the pair) being searched.
std::vector<PointOfInterest> FindPointsOfInterest(const std::vector<Curve>& curves,
                                                  const ViewBox& window, const EvalContext& eval,
                                                  PollHost* host = nullptr,
                                                  EvaluationBudget* budget = nullptr,
                                                  std::string* incomplete = nullptr);

// One line of the command line's list: kind, equation number ("1,2" for an intersection), x and
// y in display form with fifteen digits: "root 1 -2 0", "intersection 1,2 2 2".
std::string PointLine(const PointOfInterest& point);

// What the picture shows for a point: "Minimum of equation 1: x=0  y=-4" (seven digits).
std::string PointLabel(const PointOfInterest& point);

}  // namespace curv
