// The function pass: every function name and the number written right after it become the
// function's value. Arguments written in parentheses are plain numbers by now, so sin(30) is seen
// as sin30.

#include <array>
#include <cmath>

#include "engine/WorkText.h"

namespace curv::detail {

namespace {

constexpr double kDegreesPerRadian = 57.2957795130824;
constexpr double kRadiansPerDegree = 0.0174532925199433;
// A right angle as the notation writes it; arcsin and arccos are built on it, so their degree
// results carry its rounding (arccos0 is 90.0000000000003 degrees).
constexpr double kRightAngle = 1.5707963267949;

enum class Fn { Arcsin, Arccos, Arctan, FnInt, Abs, Sin, Cos, Tan, Log, Ln };

struct Name {
    std::string_view text;
    Fn fn;
};

// Longest names first, so that sin, cos and tan are never found inside arcsin, arccos, arctan.
constexpr std::array<Name, 10> kNames = {{
    {"arcsin", Fn::Arcsin},
    {"arccos", Fn::Arccos},
    {"arctan", Fn::Arctan},
    {"fnInt", Fn::FnInt},
    {"abs", Fn::Abs},
    {"sin", Fn::Sin},
    {"cos", Fn::Cos},
    {"tan", Fn::Tan},
    {"log", Fn::Log},
    {"ln", Fn::Ln},
}};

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
CalcError apply(Fn fn, double x, const EvalContext& ctx, double& out) {
    const bool radian = ctx.settings.radian;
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

// "2sin30+cos60" -> "2*.5+.5": each name with the number right after it becomes its value,
// leftmost first, every occurrence of one name before the next name; a digit or point right
// before the name multiplies ("2sin30" -> "2*.5"). fnInt and its number vanish.
CalcError functionPass(Part& w, const EvalContext& ctx) {
    // Every name holds a lower-case letter; most parts hold none and skip the searches.
    bool anyLetter = false;
    for (char c : w.view())
        anyLetter |= c >= 'a' && c <= 'z';
    if (!anyLetter) return CalcError::None;
    for (const Name& name : kNames) {
        const std::size_t len = name.text.size();
        std::size_t from = w.begin;
        for (;;) {
            const std::string_view all(w.text.data(), w.end());
            const std::size_t pos = all.find(name.text, from);
            if (pos == std::string_view::npos) break;
            const std::size_t argBegin = pos + len;
            const std::size_t argEnd = scanRight(w, argBegin);
            const double x = operandValue(w, argBegin, argEnd);
            if (const CalcError e = checkOperand(x); e != CalcError::None) return e;
            double value = 0.0;
            if (const CalcError e = apply(name.fn, x, ctx, value); e != CalcError::None) return e;
            const std::string_view prefix =
                (pos > w.begin && isDigitOrPoint(w.text[pos - 1])) ? "*" : "";
            if (name.fn == Fn::FnInt) {
                spliceText(w, pos, argEnd, prefix, {}, false);
            } else {
                splice(w, pos, argEnd, prefix, value, false);
            }
            // Only fnInt, which leaves nothing behind, can join the text around it into a new
            // occurrence; such an occurrence starts at most len - 1 characters before the joint.
            from = pos >= w.begin + len - 1 ? pos - (len - 1) : w.begin;
        }
    }
    return CalcError::None;
}

}  // namespace curv::detail
