#pragma once

// Every branch of an implicit equation inside a window: the equation's value (left - right) on a
// grid, each grid edge whose ends differ in sign refined to the crossing by bisection, and the
// crossings joined cell by cell (marching squares) into polylines. A sign change across a pole
// (the value grows toward the crossing instead of shrinking) is no crossing.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "grapher/EvaluationBudget.h"
#include "grapher/GraphView.h"
#include "solver/Solver.h"

namespace curv {

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const PlanePoint&) const = default;
};

using Polyline = std::vector<PlanePoint>;

struct ImplicitGrid {
    ViewBox window;
    int columns = 72;
    int rows = 44;
};

// The grid a plot uses for a window: one cell every two sample steps (at least 8, at most 600
// cells a side).
ImplicitGrid ImplicitGridFor(const ViewBox& window, float dx, float dy);

// Branches of the prepared equation `body` (in x and y) inside the grid's window. A closed
// branch ends at its first point. The host, when given, is polled every eleven grid rows; a stop
// request ends the search with what was found so far. Every evaluation, on the grid and in the
// bisections, is spent from the budget when one is given; once it is spent the search ends with
// the branches found so far (none while the grid is not yet filled).
std::vector<Polyline> ImplicitBranches(const std::string& body, const ImplicitGrid& grid,
                                       const EvalContext& eval, PollHost* host = nullptr,
                                       EvaluationBudget* budget = nullptr);

}  // namespace curv
