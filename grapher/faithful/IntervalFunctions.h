#pragma once

// What each operator and function of the notation gives over intervals: a hull of every value
// the evaluator can compute for operands inside the given intervals, and whether some or all of
// those operands end the evaluation with a code (a root or logarithm of a negative number, a
// division by zero, a value beyond a double) or may jump inside the intervals (a pole of tan).
// The functions are those of the evaluator, floating-point steps included: tan in degrees is the
// tangent of the double x * 0.0174532925199433, arcsin is atan(x / sqrt(1 - x*x)).

#include "grapher/faithful/Interval.h"

namespace curv::faithful {

struct Piece {
    Interval value{0.0, 0.0};  // the values of the operands that compute, when there are any
    bool someFail = false;     // some operands end the evaluation with a code
    bool allFail = false;      // every operand does: `value` means nothing
    bool jump = false;         // the value may jump (or the domain end) inside the operands
    // Across one pole (of tan, or of a division by an interval around 0) the values leave out
    // the open range between the two sides: (gapLow, gapHigh), when gapLow < gapHigh.
    double gapLow = 0.0;
    double gapHigh = 0.0;
    bool hasGap() const { return gapLow < gapHigh; }

    static Piece of(const Interval& v) { return Piece{v, false, false, false}; }
    static Piece failing() { return Piece{Interval(0.0, 0.0), true, true, false}; }
};

enum class Function { Arcsin, Arccos, Arctan, Abs, Sin, Cos, Tan, Log, Ln };

Piece applyFunction(Function fn, const Interval& x, bool radian);
Piece add(const Interval& a, const Interval& b);
Piece subtract(const Interval& a, const Interval& b);
Piece multiply(const Interval& a, const Interval& b);
// A divisor that reads 0 is a division by zero.
Piece divide(const Interval& a, const Interval& b);
// The evaluator's power: a base of 0 or less with an exponent of 1 or less has no value, a
// negative base with an exponent that is not whole has none either.
Piece power(const Interval& base, const Interval& exponent);
Piece squareOf(const Interval& a);
Piece rootOf(const Interval& a);  // a never below 0: a negative operand fails in the text
Piece percentOf(const Interval& a);

// The values a result's number text can read back as: every partial result is written with 15
// significant digits, which moves it by less than 6E-15 of itself. The sign never changes.
Interval widenForText(const Interval& v);

// A piece whose bounds lie beyond a double, cut back to the doubles: the values beyond fail.
Piece keepFinite(Piece p);

}  // namespace curv::faithful
