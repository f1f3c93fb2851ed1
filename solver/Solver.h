#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace curv {

// The window side of an interactive search: the busy state in its solver form and the status line.
class SolverHost : public PollHost {
public:
    virtual void DisableSolver() = 0;  // enter busy state: clears the stop flag, "Solving (ESC...)"
    virtual void EnableSolver() = 0;   // leave busy state: sets the stop flag
    virtual void setStatus(std::string_view text) = 0;  // shown and repainted at once
};

struct SolveResult {
    std::optional<double> answer;  // empty when none was found (callers read it as 0)
    CalcError error = CalcError::None;
};

// Root of Eqn in x, walking out from Guess. On a normal end after the iterations Guess receives
// the residual. Used by the calculator line and the solver page.
SolveResult solver(std::string_view Eqn, double& Guess, double LowerLimit, double UpperLimit,
                   const EvalContext& ctx, SolverHost& host);

// The same search for one sample of a plot: runs inside the plot's busy state, so it neither
// enters nor leaves it and writes no status text; it still yields and honours a stop request.
SolveResult solveForPlot(std::string_view Eqn, double& Guess, double LowerLimit, double UpperLimit,
                         const EvalContext& ctx, PollHost& host);

// The status text for a failed search as the calculator line and the solver page show it:
// 1 "Solver Error: No sign change (no real numbers)", 2 "Solver Error: Too many iterations",
// any other code "Solver Error: Unknown".
std::string solverErrorText(CalcError error);

}  // namespace curv
