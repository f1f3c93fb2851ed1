#include "engine/ShortDecimal.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace curv {

namespace {

// The value the engine reads back from the number's fifteen-digit text.
double fifteenDigits(double v) {
    return leadingNumber(numberText(v));
}

}  // namespace

double ShortestDecimalNear(const std::function<bool(double, double&)>& score, double x,
                           double tolerance) {
    double sx = 0.0;
    if (!(tolerance > 0.0) || !score(x, sx)) return fifteenDigits(x);
    // From a power of ten above x, where x rounds to 0 or to that power, down to the tolerance.
    const int top = static_cast<int>(std::floor(std::log10(std::max(std::fabs(x), tolerance)))) + 2;
    const int bottom = static_cast<int>(std::floor(std::log10(tolerance)));
    for (int k = top; k >= bottom; --k) {
        const double p = std::pow(10.0, k);
        const double c = fifteenDigits(std::nearbyint(x / p) * p);
        if (std::fabs(c - x) > tolerance) continue;
        double sc = 0.0;
        if (score(c, sc) && sc <= sx) return c;
    }
    return fifteenDigits(x);
}

}  // namespace curv
