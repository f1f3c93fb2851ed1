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

// What the engine's codes mean when a search returns them: the code of its check at the guess
// or at the answer, or its own "no sign change" when both walks passed their limits. The
// messages name code 2 (a division by zero at that check) after the advice they give.
inline constexpr CalcError kNoSignChange = CalcError::RootOrLog;            // code 1
inline constexpr CalcError kTooManyIterations = CalcError::DivisionByZero;  // code 2

struct SolveResult {
    std::optional<double> answer;  // empty when none was found (callers read it as 0)
    CalcError error = CalcError::None;
    // The equation's value at the answer, evaluated only when the iterations were used up (not
    // after an exact root, a stop or a failure); 0 when that evaluation failed.
    std::optional<double> residual;
};

// Root of Eqn in x, walking out from Guess. Used by the calculator line and the solver page.
SolveResult solver(std::string_view Eqn, double Guess, double LowerLimit, double UpperLimit,
                   const EvalContext& ctx, SolverHost& host);

// The same search for one sample of a plot: runs inside the plot's busy state, so it neither
// enters nor leaves it and writes no status text; it still yields and honours a stop request.
SolveResult solveForPlot(std::string_view Eqn, double Guess, double LowerLimit, double UpperLimit,
                         const EvalContext& ctx, PollHost& host);

// The status text for a failed search as the calculator line and the solver page show it:
// kNoSignChange "Solver Error: No sign change (no real numbers)", kTooManyIterations
// "Solver Error: Too many iterations", any other code "Solver Error: Unknown".
std::string solverErrorText(CalcError error);

}  // namespace curv
