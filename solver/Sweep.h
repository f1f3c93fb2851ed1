#pragma once

// Live parameters of the solver page: the unknown solved again after one held variable changed,
// starting from its previous root, and a sweep of one held variable over a range of values.
// Both work on the variable list as "solve" does, so answers, failures and status texts are the
// page's own.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/Engine.h"
#include "engine/LineList.h"
#include "solver/Solver.h"
#include "solver/VarList.h"

namespace curv {

// At most this many values in one sweep.
inline constexpr std::size_t kMaxSweepValues = 100000;

// The variable line named `name` (not the equation line), or -1.
int varLineNamed(const LineList& list, std::string_view name);

// Writes a value into a variable line in the number text form, as if typed there; the selection
// is left as it is.
void writeVarValue(LineList& list, int line, double value);

// The value a line holds, or nothing when its value text is empty (a failed solve cleared it).
std::optional<double> varLineNumber(std::string_view line);

struct HeldChange {
    int unknown = -1;  // the line solved for, a variable line
    int held = -1;     // the line whose value changes
    double value = 0;  // its new value
    // Where the search starts: the last root found. Nothing: the unknown line's own value, as
    // "solve" takes it (0 after a failure had cleared it).
    std::optional<double> guess;
};

// The held line gets its new value, the unknown line is selected and solved as "solve" does
// (the guess written into it first), the answer or the cleared value left in its line and the
// failure in the status line.
SolverPageSolve resolveWithHeld(LineList& list, const HeldChange& change, const EvalContext& ctx,
                                SolverHost& host);

// ---- Sweeps ---------------------------------------------------------------------------------

struct SweepRange {
    double from = 0;
    double to = 0;
    double step = 0;
};

enum class SweepProblem { None, NotFinite, ZeroStep, WrongDirection, TooManyValues };

// The values of a sweep: from + i*step for i = 0, 1, ... while the value has not passed `to`.
// Each value comes from its step number, so no rounding error piles up, and `to` is the last value
// when a step lands on it within rounding (0 to 0.3 by 0.1 ends on 0.3 itself).
struct SweepPlan {
    SweepProblem problem = SweepProblem::None;
    SweepRange range;
    std::size_t count = 0;  // the number of values; 0 with a problem

    double value(std::size_t i) const;
};

SweepPlan planSweep(const SweepRange& range);

// What a problem of a sweep means, for a usage message.
std::string_view sweepProblemText(SweepProblem problem);

struct SweepRow {
    double value = 0;            // the held variable's value
    std::optional<double> root;  // nothing when the solve failed
    CalcError error = CalcError::None;
};

// Solves the unknown for each value of the plan in turn, each search starting from the last root
// found (the first from the unknown line's value). `row` receives each result as it comes and
// returns false to end the sweep there (an interrupt). The list is a copy: the page's list keeps
// its values.
void runSweep(LineList list, int unknown, int held, const SweepPlan& plan, const EvalContext& ctx,
              SolverHost& host, const std::function<bool(const SweepRow&)>& row);

}  // namespace curv
