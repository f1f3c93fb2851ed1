// The operator passes that follow the function pass. Each walks its part of the text from left to
// right; after a splice it goes on right after the result it wrote, so the result is never looked
// at again by the same pass and operators of one rank group from left to right.

#include <cmath>

#include "engine/WorkText.h"

namespace curv::detail {

namespace {

// Reads the operand text[b, e) into out; a typed literal beyond a double ends the evaluation.
CalcError read(const Part& w, std::size_t b, std::size_t e, double& out) {
    out = operandValue(w, b, e);
    return checkOperand(out);
}

// "√16" -> "4", "2√9" -> "2*3": root of the number after the glyph. A sign right after it means a
// negative radicand (or a meaningless "+"): no real root.
CalcError root(Part& w, std::size_t& i) {
    const std::size_t from = i + 1;
    if (from < w.end() && isSign(w.text[from])) return CalcError::RootOrLog;
    const std::size_t operandEnd = scanRight(w, from);
    double x = 0.0;
    if (const CalcError e = read(w, from, operandEnd, x); e != CalcError::None) return e;
    const std::string_view prefix = (i > w.begin && isDigitOrPoint(w.text[i - 1])) ? "*" : "";
    i = splice(w, i, operandEnd, prefix, std::sqrt(x), false);
    return CalcError::None;
}

// "3²+1" -> "9+1", "3²2" -> "9*2": square of the number before the glyph.
CalcError square(Part& w, std::size_t& i) {
    const std::size_t operandBegin = scanLeft(w, i);
    double x = 0.0;
    if (const CalcError e = read(w, operandBegin, i, x); e != CalcError::None) return e;
    const double value = x * x;
    if (const CalcError e = checkFinite(value); e != CalcError::None) return e;
    i = splice(w, operandBegin, i + 1, "", value, restNeedsStar(w, i + 1));
    return CalcError::None;
}

// Reads both operands of the binary operator at i; b and e receive the operand bounds.
CalcError readBoth(const Part& w, std::size_t i, std::size_t& b, std::size_t& e, double& left,
                   double& right) {
    b = scanLeft(w, i);
    e = scanRight(w, i + 1);
    if (const CalcError err = read(w, b, i, left); err != CalcError::None) return err;
    return read(w, i + 1, e, right);
}

}  // namespace

// √ and ² together, leftmost first: "√16²" -> "4²" -> "16", "2²√9" -> "4√9" -> "4*3".
CalcError rootSquarePass(Part& w) {
    std::size_t i = w.begin;
    while (i < w.end()) {
        CalcError e = CalcError::None;
        if (w.text[i] == glyph::Root) {
            e = root(w, i);
        } else if (w.text[i] == glyph::Square) {
            e = square(w, i);
        } else {
            ++i;
        }
        if (e != CalcError::None) return e;
    }
    return CalcError::None;
}

// "2^3^2" -> "8^2" -> "64": fires when the exponent is above 1 or the base is positive; a base of
// 0 or less with an exponent of 1 or less has no real value here.
CalcError powerPass(Part& w) {
    std::size_t i = w.begin;
    while (i < w.end()) {
        if (w.text[i] != '^') {
            ++i;
            continue;
        }
        std::size_t b = 0, e = 0;
        double base = 0.0, exponent = 0.0;
        if (const CalcError err = readBoth(w, i, b, e, base, exponent); err != CalcError::None)
            return err;
        if (!(exponent > 1 || base > 0)) return CalcError::RootOrLog;
        const double value = std::pow(base, exponent);
        if (const CalcError err = checkFinite(value); err != CalcError::None) return err;
        i = splice(w, b, e, "", value, false);
    }
    return CalcError::None;
}

// "50+5%" -> "50+.05", "5%2" -> ".05*2": the number before "%" divided by 100.
CalcError percentagePass(Part& w) {
    std::size_t i = w.begin;
    while (i < w.end()) {
        if (w.text[i] != '%') {
            ++i;
            continue;
        }
        const std::size_t b = scanLeft(w, i);
        double x = 0.0;
        if (const CalcError err = read(w, b, i, x); err != CalcError::None) return err;
        i = splice(w, b, i + 1, "", x / 100, restNeedsStar(w, i + 1));
    }
    return CalcError::None;
}

// "8/2*4" -> "4*4" -> "16": "*" and "/" together, left to right; a right operand of "/" that
// reads 0 (an empty one too) is a division by zero.
CalcError multiplyDividePass(Part& w) {
    std::size_t i = w.begin;
    while (i < w.end()) {
        const char c = w.text[i];
        if (c != '*' && c != '/') {
            ++i;
            continue;
        }
        std::size_t b = 0, e = 0;
        double left = 0.0, right = 0.0;
        if (const CalcError err = readBoth(w, i, b, e, left, right); err != CalcError::None)
            return err;
        if (c == '/' && right == 0) return CalcError::DivisionByZero;
        const double value = c == '*' ? left * right : left / right;
        if (const CalcError err = checkFinite(value); err != CalcError::None) return err;
        i = splice(w, b, e, "", value, false);
    }
    return CalcError::None;
}

// "2-3-4" -> "-1-4" -> "-5": "+" and "-" together, left to right. A sign right after "E" is an
// exponent's ("1E-5" stays whole); a sign at the start computes 0 minus its operand ("-3" -> "-3").
CalcError addSubtractPass(Part& w) {
    std::size_t i = w.begin;
    char previous = '\0';
    while (i < w.end()) {
        const char c = w.text[i];
        if (!isSign(c) || previous == 'E') {
            previous = c;
            ++i;
            continue;
        }
        previous = c;
        std::size_t b = 0, e = 0;
        double left = 0.0, right = 0.0;
        if (const CalcError err = readBoth(w, i, b, e, left, right); err != CalcError::None)
            return err;
        const double value = c == '+' ? left + right : left - right;
        if (const CalcError err = checkFinite(value); err != CalcError::None) return err;
        i = splice(w, b, e, "", value, false);
    }
    return CalcError::None;
}

}  // namespace curv::detail
