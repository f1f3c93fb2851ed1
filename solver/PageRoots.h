#pragma once

// Every root of the solver page's equation for the chosen variable, and the system of equations
// built on the page's names: the page's lines give the held values and the start values.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/LineList.h"
#include "solver/AllRoots.h"
#include "solver/EquationSystem.h"
#include "solver/Solver.h"

namespace curv {

struct PageRoots {
    bool ran = false;  // false: nothing to search (see solverTarget), or the equation is bad
    int line = -1;     // the line whose variable is the unknown
    RootSearch search;
};

// Every root in [From, To] of the equation "solve" would solve for the selected line, the other
// names held at their lines' values. Runs in the solver's busy state and sets the status text.
PageRoots FindRootsOfSelected(const LineList& list, double From, double To, const EvalContext& ctx,
                              SolverHost& host);

// Writes a value after the "=" of line `line` (number text form), as "solve" writes its answer,
// and selects it. False when the line has no name to take it.
bool WriteValueToLine(LineList& list, int line, double value);

// The held values of a list: every named line's value, by name.
std::map<std::string, double, std::less<>> listValues(const LineList& list);

// The index of the variable line called `name`, or -1.
int lineNamed(const LineList& list, std::string_view name);

}  // namespace curv
