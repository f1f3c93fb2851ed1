// What each function computes from its argument, and the codes that end the evaluation.

#include <cmath>

#include "engine/Angles.h"
#include "engine/Compute.h"

namespace curv::detail {

namespace {

// arcsin x = atan(x / sqrt(1 - x*x)); at exactly +-1 the quotient has no value and the limit,
// plus or minus a right angle, is taken. Beyond +-1 the root is NaN, reported as no real value.
double arcsinRadians(double x) {
    if (x == 1 || x == -1) return x * kRightAngle;
    return std::atan(x / std::sqrt(1 - x * x));
}

// arccos x = atan(-x / sqrt(1 - x*x)) + a right angle; its limits at +-1 are 0 and two right
// angles.
double arccosRadians(double x) {
    if (x == 1) return 0.0;
    if (x == -1) return 2 * kRightAngle;
    return std::atan(-x / std::sqrt(1 - x * x)) + kRightAngle;
}

}  // namespace

// The angle mode is read here, at the function being evaluated.
CalcError functionValue(Fn fn, double x, bool radian, double& out) {
    switch (fn) {
        case Fn::Arcsin:
            out = arcsinRadians(x);
            if (!radian) out *= kDegreesPerRadian;
            break;
        case Fn::Arccos:
            out = arccosRadians(x);
            if (!radian) out *= kDegreesPerRadian;
            break;
        case Fn::Arctan:
            out = std::atan(x);
            if (!radian) out *= kDegreesPerRadian;
            break;
        case Fn::FnInt:
            out = 0.0;
            return CalcError::None;
        case Fn::Abs:
            out = std::fabs(x);
            break;
        case Fn::Sin:
            out = std::sin(radian ? x : x * kRadiansPerDegree);
            break;
        case Fn::Cos:
            out = std::cos(radian ? x : x * kRadiansPerDegree);
            break;
        case Fn::Tan:
            out = std::tan(radian ? x : x * kRadiansPerDegree);
            break;
        case Fn::Log:
            if (x <= 0) return CalcError::RootOrLog;
            out = std::log(x) / std::log(10.0);
            break;
        case Fn::Ln:
            if (x <= 0) return CalcError::RootOrLog;
            out = std::log(x);
            break;
    }
    return checkFinite(out);
}

}  // namespace curv::detail
