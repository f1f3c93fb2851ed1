#pragma once

// What each operator computes from its operands, and the codes that end the evaluation. The text
// passes and the recorded programs both compute through compute(), so their values and codes
// cannot drift apart; it is inline so that a replayed program pays no call for an addition.

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"

namespace curv::detail {

// Code for a value that may not be written into the text: NaN (no real value) reads as a root of
// a negative number, an infinity as out of range.
inline CalcError checkFinite(double v) {
    if (std::isnan(v)) return CalcError::RootOrLog;
    if (std::isinf(v)) return CalcError::OutOfRange;
    return CalcError::None;
}
// An operand read from the text can only be infinite (a typed literal such as 1E400).
inline CalcError checkOperand(double v) {
    return std::isfinite(v) ? CalcError::None : CalcError::OutOfRange;
}

// Every computation an operator stands for, with the checks that end the evaluation, in the order
// the text is read.
enum class Fn : std::uint8_t { Arcsin, Arccos, Arctan, FnInt, Abs, Sin, Cos, Tan, Log, Ln };
enum class OpKind : std::uint8_t {
    Root,
    Square,
    Power,
    Percent,
    Multiply,
    Divide,
    Add,
    Subtract,
    Function,
    Negate
};

// std::pow(a, 2) without its cost where the answer is sure: the product a * a is the double
// nearest to the exact square, and the library's pow is documented to stay within 0.54 of a unit
// in the last place of the exact value. When the exact square lies less than 0.45 of a unit from
// the product, every other double lies more than 0.55 units from it, so pow gives the product
// too. The error of the product is found exactly by splitting a into halves (no fused
// multiply-add needed). Elsewhere (near a half unit, at a power of two, at the ends of the range)
// pow is asked.
inline double powerOfTwo(double a) {
    const double m = a < 0 ? -a : a;
    if (!(m > 0x1p-450 && m < 0x1p450)) return std::pow(a, 2.0);
    const double p = a * a;
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double t = kSplit * a;
    const double high = t - (t - a);
    const double low = a - high;
    const double error = ((high * high - p) + 2 * high * low) + low * low;  // a * a - p, exactly
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(p);
    if ((bits & ((1ull << 52) - 1)) == 0) return std::pow(a, 2.0);
    const double unit = std::bit_cast<double>(bits & (0x7FFull << 52)) * 0x1p-52;
    if ((error < 0 ? -error : error) < 0.45 * unit) return p;
    return std::pow(a, 2.0);
}

// Value of one function of x; the angle mode is read here, at the function being evaluated.
CalcError functionValue(Fn fn, double x, bool radian, double& out);

// Operands read from the text are checked first, left before right: only a typed literal beyond
// a double (1E400) can fail there.
inline CalcError compute(OpKind kind, Fn fn, double a, double b, bool radian, double& out) {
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
            return functionValue(fn, a, radian, out);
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
            out = b == 2 ? powerOfTwo(a) : std::pow(a, b);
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
