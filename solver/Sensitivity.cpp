#include "solver/Sensitivity.h"

#include <boost/math/differentiation/finite_difference.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "solver/VarList.h"

namespace curv {

std::optional<double> partialDerivative(const LineList& list, int line, const EvalContext& ctx) {
    // The equation with this line's variable as x and every other at its value, as "solve"
    // builds it.
    const Prepared prepared = PrepareEquation(BuildSolverEquation(list, line));
    if (prepared.error != CalcError::None) return std::nullopt;
    const double at = varLineValue(list.line(line));
    // Differentiated in units of the value itself: the evaluator rounds to 15 digits, so the step
    // must be a fraction of the value, not of 1, or a variable of size 1E+6 would be stepped
    // below its rounding and one of size 1E-6 stepped past zero.
    const double scale = at != 0 ? std::abs(at) : 1.0;
    bool failed = false;
    const auto f = [&](double s) {
        const Evaluation e = EvaluateAt(prepared.text, at + s * scale, ctx);
        if (e.error != CalcError::None) failed = true;
        return e.value;
    };
    // Sixth order: the points lie within 0.4 % of the value on either side.
    const double derivative =
        boost::math::differentiation::finite_difference_derivative<decltype(f), double, 6>(f, 0.0);
    if (failed || !std::isfinite(derivative)) return std::nullopt;
    return derivative / scale;
}

std::vector<Sensitivity> sensitivities(const LineList& list, int unknown, const EvalContext& ctx) {
    std::vector<Sensitivity> out;
    const std::optional<double> alongUnknown = partialDerivative(list, unknown, ctx);
    for (int i = 1; i < list.count(); ++i) {
        if (i == unknown) continue;
        const VarLineParts parts = splitVarLine(list.line(i));
        if (!parts.hasSeparator || parts.name.empty()) continue;
        Sensitivity s;
        s.line = i;
        s.name = std::string(parts.name);
        const std::optional<double> alongHeld = partialDerivative(list, i, ctx);
        if (alongUnknown && alongHeld && *alongUnknown != 0) {
            s.value = -*alongHeld / *alongUnknown;
        }
        out.push_back(std::move(s));
    }
    return out;
}

double shownSensitivity(double value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    std::snprintf(text, sizeof text, "%.9e", value);
    return std::strtod(text, nullptr);
}

}  // namespace curv
