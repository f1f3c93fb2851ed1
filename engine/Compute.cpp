// What each operator computes from its operands, and the codes that end the evaluation.

#include <cmath>

#include "engine/WorkText.h"

namespace curv::detail {

namespace {

constexpr double kDegreesPerRadian = 57.2957795130824;
constexpr double kRadiansPerDegree = 0.0174532925199433;
// A right angle as the notation writes it; arcsin and arccos are built on it, so their degree
// results carry its rounding (arccos0 is 90.0000000000003 degrees).
constexpr double kRightAngle = 1.5707963267949;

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

// Value of one function; the angle mode is read here, at the function being evaluated.
CalcError function(Fn fn, double x, bool radian, double& out) {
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

}  // namespace

// Operands read from the text are checked first, left before right: only a typed literal beyond
// a double (1E400) can fail there.
CalcError compute(OpKind kind, Fn fn, double a, double b, bool radian, double& out) {
    switch (kind) {
        case OpKind::Root:
            if (const CalcError e = checkOperand(a); e != CalcError::None) return e;
            out = std::sqrt(a);
            return CalcError::None;
        case OpKind::Square:
            if (const CalcError e = checkOperand(a); e != CalcError::None) return e;
            out = a * a;
            return checkFinite(out);
        case OpKind::Percent:
            if (const CalcError e = checkOperand(a); e != CalcError::None) return e;
            out = a / 100;
            return CalcError::None;
        case OpKind::Function:
            if (const CalcError e = checkOperand(a); e != CalcError::None) return e;
            return function(fn, a, radian, out);
        case OpKind::Negate:
            out = a == 0 ? 0.0 : -a;
            return CalcError::None;
        default:
            break;
    }
    if (const CalcError e = checkOperand(a); e != CalcError::None) return e;
    if (const CalcError e = checkOperand(b); e != CalcError::None) return e;
    switch (kind) {
        case OpKind::Power:
            // Fires when the exponent is above 1 or the base is positive; a base of 0 or less
            // with an exponent of 1 or less has no real value here.
            if (!(b > 1 || a > 0)) return CalcError::RootOrLog;
            out = std::pow(a, b);
            break;
        case OpKind::Multiply:
            out = a * b;
            break;
        case OpKind::Divide:
            // A right operand that reads 0 (an empty one too) is a division by zero.
            if (b == 0) return CalcError::DivisionByZero;
            out = a / b;
            break;
        case OpKind::Add:
            out = a + b;
            break;
        default:
            out = a - b;
            break;
    }
    return checkFinite(out);
}

}  // namespace curv::detail
