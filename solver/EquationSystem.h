#pragma once

// N equations in N unknowns, solved together by the Powell hybrid method (MINPACK's hybrd, in
// Eigen's port) with a forward-difference Jacobian. Each equation left = right contributes the
// residual left-(right) as the engine evaluates it, with every unknown and every held name put in
// as "(" + its value in number text form + ")".

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace curv {

enum class SystemOutcome {
    Solved,
    CountMismatch,  // the numbers of equations and unknowns differ (or are 0)
    BadEquation,    // an equation has more ")" than "(" or names no unknown at all
    Undefined,      // an equation cannot be evaluated at the start values
    SingularStart,  // the Jacobian at the start is singular and no solution was reached
    NoConvergence,  // the iterations made no progress toward a solution
    Inconsistent,   // the residuals settled at a minimum that is not zero
    Stopped,        // Esc, Stop or Ctrl-C
};

struct SystemResult {
    SystemOutcome outcome = SystemOutcome::Solved;
    std::vector<double> values;  // one per unknown: the solution, or where the search ended
    double residual = 0;         // the largest |left-right| at `values`
    std::uint64_t evaluations = 0;
};

// No solve makes more evaluations of single equations than this.
inline constexpr std::uint64_t kMaxSystemEvaluations = 200'000;

// Solves `equations` (as typed, code page 437; each is prepared first) for `unknowns` from
// `start` (one value per unknown). Other names take their value from `held`, or 0 when it has
// none, as an empty variable line reads. The host is polled at every evaluation of the system.
SystemResult solveSystem(const std::vector<std::string>& equations,
                         const std::vector<std::string>& unknowns, const std::vector<double>& start,
                         const std::map<std::string, double, std::less<>>& held,
                         const EvalContext& ctx, PollHost& host);

// What went wrong, for the status line: "Done" for a solution, else a message with its reason.
std::string systemOutcomeText(SystemOutcome outcome);

}  // namespace curv
