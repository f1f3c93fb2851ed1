/*
 * Narrows doubles to singles and writes singles as text, rounding to seven digits before either
 * text form is made.
 */
#include "grapher/SingleText.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/ValueText.h"

namespace curv {

float toSingle(double value) {
    // The range is checked before the cast because converting an out-of-range double to float is
    // undefined. NaN fails both comparisons and reaches the cast.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::max();
    if (value < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

double singleDigits(float value) {
    // The double the seven digits name (0.1, not the single's 0.100000001490116).
    return roundSignificant(static_cast<double>(value), 7);
}

std::string singleNumberText(float value) {
    return numberText(singleDigits(value));
}

std::string singleDisplayText(float value) {
    return displayText(singleDigits(value));
}

}  // namespace curv
