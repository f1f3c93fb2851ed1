#pragma once

#include <string_view>

#include "calculator/History.h"
#include "solver/Solver.h"

namespace curv {

// Enter on the calculator page for the typed line (code page 437): logs it in the history,
// evaluates it or, when it is an equation in x, solves it, and sets the status text through the
// host. The caller empties the input line afterwards. The "Show all work" lines go into the
// history's own trace (as in the window), or to `work` when one is given: the command-line tool
// writes them out as they come and keeps none.
void EnterCalculatorLine(std::string_view text, History& history, const ModeSettings& settings,
                         SolverHost& host);
void EnterCalculatorLine(std::string_view text, History& history, const ModeSettings& settings,
                         SolverHost& host, TraceSink& work);

}  // namespace curv
