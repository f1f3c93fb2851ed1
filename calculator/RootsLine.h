#pragma once

#include <string_view>

#include "calculator/History.h"
#include "solver/AllRoots.h"
#include "solver/Solver.h"

namespace curv {

// The status text when the calculator line holds no equation in x to list the roots of.
inline constexpr std::string_view kNoEquationInX = "Roots: the line is no equation in x";

// Every root in [From, To] of the equation in x typed on the calculator line (code page 437):
// logs "Eqn: " and the line, the working lines when "Show all work" is on, one "x =: " line per
// root in ascending order and the closing empty line, and selects the last root's line (the
// "Eqn: " line when none was found). The search runs in the solver's busy state and sets the
// status text. A line that is no equation in x is not logged: false, with kNoEquationInX.
// `found`, when given, receives the search.
bool ListRootsOfLine(std::string_view text, double From, double To, History& history,
                     const ModeSettings& settings, SolverHost& host, RootSearch* found = nullptr);

}  // namespace curv
