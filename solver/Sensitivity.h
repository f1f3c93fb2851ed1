#pragma once

// How the solved unknown moves with each held variable at the solution: for F(unknown, held...)
// = left - right = 0, d(unknown)/d(held) = -(dF/dheld) / (dF/dunknown), the implicit function
// theorem, with both partial derivatives taken by central differences of high order.

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LineList.h"

namespace curv {

struct Sensitivity {
    int line = -1;     // the held variable's line
    std::string name;  // its name (code page 437)
    // Nothing when it is undefined there: an evaluation near the solution failed, or the
    // equation does not change with the unknown (dF/dunknown is 0).
    std::optional<double> value;
};

// The partial derivative of the list's equation along line `line`'s variable, every other line at
// its value; nothing when an evaluation failed. The step scales with the value, so a variable of
// size 1E-6 or 1E+6 is differentiated as well as one of size 1.
std::optional<double> partialDerivative(const LineList& list, int line, const EvalContext& ctx);

// d(unknown)/d(held) for every variable line but the unknown's, in list order, at the values the
// lines hold (the unknown's line holding its root).
std::vector<Sensitivity> sensitivities(const LineList& list, int unknown, const EvalContext& ctx);

// A sensitivity as it is shown: rounded to 10 significant digits. The finite differences of an
// evaluator that rounds to 15 digits are good to about 12, so the last digits of the number text
// form would only show their noise (3.00000000000315 for 3).
double shownSensitivity(double value);

}  // namespace curv
