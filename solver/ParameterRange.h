#pragma once

// The range of a parameter's slider: from, to and step, with the slider's positions numbered
// from 0 at `from`. A position's value comes from its number, as a sweep's does, so the slider
// lands on `to` itself and on every value a step from `from`.

#include <cstddef>

#include "solver/Sweep.h"

namespace curv {

struct ParameterRange {
    double from = 0;
    double to = 0;
    double step = 0;

    bool operator==(const ParameterRange&) const = default;
};

// The range a slider starts with around a variable's value: 0 to twice the value (twice the
// value to 0 for a negative one), or -10 to 10 for 0, in 100 steps.
ParameterRange defaultParameterRange(double value);

// The positions of a range, or why it cannot be one (a step of 0, a step away from `to`, more
// than a sweep may have). A range whose `from` is above its `to` runs downward.
SweepPlan parameterPositions(const ParameterRange& range);

// The position nearest to a value, held to the range's ends.
std::size_t nearestPosition(const SweepPlan& plan, double value);

}  // namespace curv
