#include "solver/Sweep.h"

#include <cmath>
#include <string>

namespace curv {

namespace {

// How close a step may come to `to` and still count as landing on it, in steps: the error of
// (to - from) / step in doubles stays far below this, and no sweep a user types is this fine.
constexpr double kLandingTolerance = 1e-9;

}  // namespace

int varLineNamed(const LineList& list, std::string_view name) {
    for (int i = 1; i < list.count(); ++i) {
        const VarLineParts parts = splitVarLine(list.line(i));
        if (parts.hasSeparator && parts.name == name) return i;
    }
    return -1;
}

void writeVarValue(LineList& list, int line, double value) {
    const int current = list.current();
    const std::string old = list.line(line);
    const VarLineParts parts = splitVarLine(old);
    // Lines are replaced, never edited in place.
    list.remove(line);
    list.insert(line, old.substr(0, parts.prefixLength) + numberText(value));
    list.setCurrent(current);
}

std::optional<double> varLineNumber(std::string_view line) {
    const std::string_view text = splitVarLine(line).valueText;
    if (text.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    return leadingNumber(text);
}

SolverPageSolve resolveWithHeld(LineList& list, const HeldChange& change, const EvalContext& ctx,
                                SolverHost& host) {
    writeVarValue(list, change.held, change.value);
    if (change.guess) writeVarValue(list, change.unknown, *change.guess);
    list.setCurrent(change.unknown);
    return SolveSelected(list, ctx, host);
}

namespace {

// FROM + i*STEP; where i*STEP is beyond doubles (a span from -1E+308 to 1E+308) it is taken at
// half the size, where it is not.
double stepValue(const SweepRange& range, std::size_t i) {
    const double offset = static_cast<double>(i) * range.step;
    if (std::isfinite(offset)) return range.from + offset;
    return 2 * (range.from / 2 + static_cast<double>(i) * (range.step / 2));
}

}  // namespace

double SweepPlan::value(std::size_t i) const {
    if (count > 0 && i + 1 == count) {
        const double last = stepValue(range, i);
        // The last step landed on `to` within rounding: `to` itself, as typed.
        if (std::abs(last - range.to) <= kLandingTolerance * std::abs(range.step)) return range.to;
        return last;
    }
    return stepValue(range, i);
}

SweepPlan planSweep(const SweepRange& range) {
    SweepPlan plan;
    plan.range = range;
    const auto fail = [&plan](SweepProblem problem) {
        plan.problem = problem;
        plan.count = 0;
        return plan;
    };
    if (!std::isfinite(range.from) || !std::isfinite(range.to) || !std::isfinite(range.step)) {
        return fail(SweepProblem::NotFinite);
    }
    if (range.step == 0) return fail(SweepProblem::ZeroStep);
    // A span beyond doubles (-1E+308 to 1E+308) is measured in steps term by term.
    const double span = range.to - range.from;
    const double steps =
        std::isfinite(span) ? span / range.step : range.to / range.step - range.from / range.step;
    if (steps < 0) return fail(SweepProblem::WrongDirection);
    // Compared before the conversion, which a huge quotient would overflow.
    if (!(steps + kLandingTolerance < static_cast<double>(kMaxSweepValues))) {
        return fail(SweepProblem::TooManyValues);
    }
    plan.count = static_cast<std::size_t>(std::floor(steps + kLandingTolerance)) + 1;
    return plan;
}

std::string_view sweepProblemText(SweepProblem problem) {
    switch (problem) {
        case SweepProblem::None:
            return "";
        case SweepProblem::NotFinite:
            return "FROM, TO and STEP must be numbers";
        case SweepProblem::ZeroStep:
            return "STEP must not be 0";
        case SweepProblem::WrongDirection:
            return "STEP goes away from TO";
        case SweepProblem::TooManyValues:
            return "more than 100000 steps";
    }
    return "";
}

void runSweep(LineList list, int unknown, int held, const SweepPlan& plan, const EvalContext& ctx,
              SolverHost& host, const std::function<bool(const SweepRow&)>& row) {
    std::optional<double> guess;
    for (std::size_t i = 0; i < plan.count; ++i) {
        SweepRow result;
        result.value = plan.value(i);
        const SolverPageSolve outcome =
            resolveWithHeld(list, HeldChange{unknown, held, result.value, guess}, ctx, host);
        result.error = outcome.error;
        if (outcome.ran && outcome.line == unknown && outcome.error == CalcError::None) {
            result.root = varLineNumber(list.line(unknown));
            guess = result.root;
        }
        if (!row(result)) return;
    }
}

}  // namespace curv
