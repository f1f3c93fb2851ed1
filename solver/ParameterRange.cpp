/*
 * Derives a slider's range from a value and lets planSweep check and count its positions, onto
 * which nearestPosition maps values back.
 */
#include "solver/ParameterRange.h"

#include <algorithm>
#include <cmath>

namespace curv {

namespace {

constexpr double kDefaultSteps = 100;

}  // namespace

ParameterRange defaultParameterRange(double value) {
    // Doubling 0 would give equal ends and a step of 0, which planSweep refuses.
    if (value == 0 || !std::isfinite(value)) return {-10, 10, 20 / kDefaultSteps};
    const double from = std::min(0.0, 2 * value);
    const double to = std::max(0.0, 2 * value);
    return {from, to, (to - from) / kDefaultSteps};
}

SweepPlan parameterPositions(const ParameterRange& range) {
    return planSweep({range.from, range.to, range.step});
}

std::size_t nearestPosition(const SweepPlan& plan, double value) {
    if (plan.count == 0) return 0;
    // Also holds for a downward range: from 10 with step -1, the value 7 gives -3 / -1 = 3.
    const double steps = (value - plan.range.from) / plan.range.step;
    if (!(steps > 0)) return 0;  // below the start, or not a number
    const double last = static_cast<double>(plan.count - 1);
    // Capped before the conversion, which a huge quotient would overflow.
    return static_cast<std::size_t>(std::min(std::round(steps), last));
}

}  // namespace curv
