// The operator passes that follow the function pass. Each walks its part of the text from left to
// right; after a splice it goes on right after the result it wrote, so the result is never looked
// at again by the same pass and operators of one rank group from left to right.

#include <cstring>

#include "engine/Program.h"

namespace curv::detail {

namespace {

// Position of the first op at or after from, or the end.
std::size_t next(const Stream& s, std::size_t from, char op) {
    const void* at = std::memchr(s.data() + from, op, s.size() - from);
    return at == nullptr ? s.size()
                         : static_cast<std::size_t>(static_cast<const char*>(at) - s.data());
}

CalcError failed(Recorder* rec, OpKind kind, const Operand& a, const Operand& b, CalcError e) {
    if (rec != nullptr) rec->failedOp(kind, Fn::Abs, a, b, e);
    return e;
}

// True when c, right after the result of an operator of this kind, is an operator of the same
// pass, which then takes the result as its left operand.
bool chains(OpKind kind, char c) {
    switch (kind) {
        case OpKind::Power:
            return c == '^';
        case OpKind::Multiply:
        case OpKind::Divide:
            return c == '*' || c == '/';
        default:
            return isSign(c);
    }
}

// The binary operator at k: reads both operands, computes, splices.
CalcError binary(Stream& s, std::size_t k, OpKind kind, Recorder* rec, bool star = false) {
    s.copyTo(k);
    const std::size_t b = s.scanLeft();
    const std::size_t e = s.scanRight(k + 1);
    const Operand left = s.readOutput(b);
    const Operand right = s.readInput(k + 1, e);
    double value = 0.0;
    if (const CalcError err = compute(kind, Fn::Abs, left.value, right.value, false, value);
        err != CalcError::None)
        return failed(rec, kind, left, right, err);
    s.splice(b, e, "", kind, Fn::Abs, left, right, value, star,
             e < s.size() ? chains(kind, s.at(e)) : s.holdsLast());
    return CalcError::None;
}

// The left operand of the operator at k and what stands before it, for ² and %.
CalcError postfix(Stream& s, std::size_t k, OpKind kind, Recorder* rec) {
    s.copyTo(k);
    const std::size_t b = s.scanLeft();
    const Operand x = s.readOutput(b);
    double value = 0.0;
    if (const CalcError err = compute(kind, Fn::Abs, x.value, 0.0, false, value);
        err != CalcError::None)
        return failed(rec, kind, x, {}, err);
    s.splice(b, k + 1, "", kind, Fn::Abs, x, {}, value, s.starAt(k + 1));
    return CalcError::None;
}

}  // namespace

// √ and ² together, leftmost first: "√16²" -> "4²" -> "16", "2²√9" -> "4√9" -> "4*3".
CalcError rootSquarePass(const View& in, Text& out, Recorder* rec) {
    Stream s(in, out, rec);
    std::size_t k = 0;
    while (k < s.size()) {
        const char c = s.at(k);
        if (c == glyph::Square) {
            // "3²+1" -> "9+1", "3²2" -> "9*2": square of the number before the glyph.
            if (const CalcError e = postfix(s, k, OpKind::Square, rec); e != CalcError::None)
                return e;
            k = s.position();
        } else if (c == glyph::Root) {
            // "√16" -> "4", "2√9" -> "2*3": root of the number after the glyph. A sign right
            // after it means a negative radicand (or a meaningless "+"): no real root.
            s.copyTo(k);
            if (k + 1 < s.size() && isSign(s.at(k + 1))) {
                if (rec != nullptr) rec->endWithError(CalcError::RootOrLog);
                return CalcError::RootOrLog;
            }
            const std::size_t e = s.scanRight(k + 1);
            const Operand x = s.readInput(k + 1, e);
            double value = 0.0;
            if (const CalcError err = compute(OpKind::Root, Fn::Abs, x.value, 0.0, false, value);
                err != CalcError::None)
                return failed(rec, OpKind::Root, x, {}, err);
            const bool star = !s.outputEmpty() && isDigitOrPoint(s.lastOutput());
            // The root's result goes where the glyph stood: nothing of the output is dropped.
            s.splice(s.outputSize(), e, star ? "*" : "", OpKind::Root, Fn::Abs, x, {}, value,
                     false);
            k = s.position();
        } else {
            ++k;
        }
    }
    s.finish();
    return CalcError::None;
}

// "2^3^2" -> "8^2" -> "64".
CalcError powerPass(const View& in, Text& out, Recorder* rec) {
    Stream s(in, out, rec);
    for (std::size_t k = next(s, 0, '^'); k < s.size(); k = next(s, s.position(), '^')) {
        if (const CalcError e = binary(s, k, OpKind::Power, rec); e != CalcError::None) return e;
    }
    s.finish();
    return CalcError::None;
}

// "50+5%" -> "50+.05", "5%2" -> ".05*2": the number before "%" divided by 100.
CalcError percentagePass(const View& in, Text& out, Recorder* rec) {
    Stream s(in, out, rec);
    for (std::size_t k = next(s, 0, '%'); k < s.size(); k = next(s, s.position(), '%')) {
        if (const CalcError e = postfix(s, k, OpKind::Percent, rec); e != CalcError::None) return e;
    }
    s.finish();
    return CalcError::None;
}

// "8/2*4" -> "4*4" -> "16": "*" and "/" together, left to right.
CalcError multiplyDividePass(const View& in, Text& out, Recorder* rec, HeldValue* last) {
    Stream s(in, out, rec, last);
    std::size_t k = 0;
    while (k < s.size()) {
        const char c = s.at(k);
        if (c != '*' && c != '/') {
            ++k;
            continue;
        }
        if (const CalcError e = binary(s, k, c == '*' ? OpKind::Multiply : OpKind::Divide, rec);
            e != CalcError::None)
            return e;
        k = s.position();
    }
    s.finish();
    return CalcError::None;
}

// "2-3-4" -> "-1-4" -> "-5": "+" and "-" together, left to right. A sign right after "E" is an
// exponent's ("1E-5" stays whole); a sign at the start computes 0 minus its operand ("-3" -> "-3").
CalcError addSubtractPass(const View& in, Text& out, Recorder* rec, HeldValue* last) {
    Stream s(in, out, rec, last);
    std::size_t k = 0;
    char previous = '\0';
    while (k < s.size()) {
        const char c = s.at(k);
        if (!isSign(c) || previous == 'E') {
            previous = c;
            ++k;
            continue;
        }
        previous = c;
        if (const CalcError e = binary(s, k, c == '+' ? OpKind::Add : OpKind::Subtract, rec);
            e != CalcError::None)
            return e;
        k = s.position();
    }
    s.finish();
    return CalcError::None;
}

}  // namespace curv::detail
