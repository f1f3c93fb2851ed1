#include "grapher/SingleText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Engine.h"

namespace curv {

double singleDigits(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return std::strtod(buffer, nullptr);
}

std::string singleNumberText(float value) {
    return numberText(singleDigits(value));
}

std::string singleDisplayText(float value) {
    return displayText(singleDigits(value));
}

}  // namespace curv
