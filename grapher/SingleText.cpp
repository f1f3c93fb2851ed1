#include "grapher/SingleText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Engine.h"

namespace curv {

float toSingle(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::max();
    if (value < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

double singleDigits(float value) {
    if (!std::isfinite(value)) return value;
    // Through decimal text, so the double is the one the seven digits name (0.1, not the
    // single's 0.100000001490116).
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::general, 7);
    double rounded = 0.0;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

std::string singleNumberText(float value) {
    return numberText(singleDigits(value));
}

std::string singleDisplayText(float value) {
    return displayText(singleDigits(value));
}

}  // namespace curv
