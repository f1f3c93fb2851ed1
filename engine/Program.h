#pragma once

// A recorded program: what one evaluation of a text with a value put in place of its letter
// computed, operator by operator, with the value as register 0.
//
// The passes decide where operands begin and end, which operator comes next and what is written
// around a result from the characters of the text alone, and a number's characters fall into
// the same kinds (sign, digits and point, exponent mark and its sign) for every value of one
// shape: negative, zero or positive, well inside the range of a double or not (programShapeOf).
// So every evaluation in which the value and each result have the shapes they had when the
// program was recorded reads the same operands and runs the same operators in the same order,
// and the program computes exactly what the text would: each result goes through the same
// compute() and the same rounding to 15 significant digits as the text. When a shape differs
// the program is left and the text is evaluated again, which records a new program.
//
// Whether a number the evaluator wrote is in exponent form ("1.5E-5", ".000015") changes none of
// that, so it is no part of a program's shape: both forms begin with a digit, a point or the
// "-" of a negative value and end with a digit, which is all the passes look at around a number
// (a digit or point before a group multiplies it, one after a result multiplies it, a digit
// before a function's name multiplies its value). Inside a number only the walks that find an
// operand's ends look at the characters (Stream::scanLeft, scanRight), and they go over the
// "E" and the sign after it as over digits, out to the same ends; the sum pass passes over a
// sign after an "E". No pass looks for an "E" (names are lower case), and a number run together
// with an "E" or a digit the text holds cannot be recorded. So a value or a result that grows
// into exponent form, or out of it, leaves every operand, operator and splice where the program
// has them, and the program is replayed without being recorded again.
//
// An operand that is not a number the evaluator wrote, or one of them with nothing but a sign
// before it, cannot be replayed (a value written against an "E", two numbers run together); a
// text that holds one is always evaluated as text.

#include <cstdint>
#include <vector>

#include "engine/DecimalRounding.h"
#include "engine/WorkText.h"

namespace curv::detail {

// Shape of a number's text: sign (bits 0-1: zero, negative, positive), exponent form (bit 2),
// beyond 1E+290 or below 1E-290 where 15 digits need not read back as themselves (bit 3).
inline std::uint8_t shapeOf(double rounded) {
    if (rounded == 0) return 0;
    const double a = std::fabs(rounded);
    std::uint8_t s = rounded < 0 ? 1 : 2;
    if (a >= 1e15 || a < 1e-4) s |= 4;
    if (a < 1e-290 || a > 1e290) s |= 8;
    return s;
}

// What of a number's shape a program depends on: its sign and its range, not its exponent form
// (see the top of this file).
inline constexpr std::uint8_t kProgramShapeBits = 0x0B;
inline std::uint8_t programShapeOf(double rounded) {
    return shapeOf(rounded) & kProgramShapeBits;
}

// The shape of a result nothing reads but the final value: the last result of the last pass
// when it is the whole text left. No character of it is looked at again.
inline constexpr std::uint8_t kAnyShape = 0xFF;

// One operator of a program: file[dest] = kind(file[a], file[b]), each operand negated when its
// flag says so, the result rounded as its text reads back and required to have `shape`. Numbers
// the text fixes have registers of their own, filled once when the program is recorded, so the
// instructions are a flat list over one register file and a replay allocates nothing.
struct Op {
    OpKind kind;
    Fn fn;
    std::uint8_t shape;   // programShapeOf the rounded result
    std::uint8_t negate;  // bit 0: a, bit 1: b
    // Where the rounding expects the result's first digit, as roundedAtScale (DecimalRounding.h)
    // takes it: the decade the result had the last time, so a smooth run of values finds it.
    std::uint8_t scale;
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t dest;
};

struct Program {
    enum class End : std::uint8_t { Value, Error, Unknown };
    std::vector<Op> ops;
    // Register 0 is the value put in; then the numbers the text fixes and the results.
    std::vector<double> file;
    std::uint8_t valueShape = 0;  // programShapeOf the value
    End end = End::Unknown;
    std::uint32_t result = 0;  // End::Value: the final read, register and sign
    bool resultNegated = false;
    CalcError error = CalcError::None;

    void clear() {
        ops.clear();
        file.assign(1, 0.0);
        end = End::Unknown;
        error = CalcError::None;
    }
};

// Collects a program while the text is evaluated.
class Recorder {
public:
    explicit Recorder(Program& p) : program_(p) { program_.clear(); }

    bool ok() const { return ok_; }
    // Something the program cannot express: the text stays the only way.
    void fail() { ok_ = false; }

    // The register of a value put in place of the letter.
    std::int32_t valueRegister(double rounded) {
        program_.valueShape = programShapeOf(rounded);
        return 0;
    }
    // A computed result: a new register, or kConstant when every operand is fixed by the text.
    std::int32_t op(OpKind kind, Fn fn, const Operand& a, const Operand& b, double rounded) {
        if (a.kind == Operand::Constant && b.kind == Operand::Constant) return kConstant;
        // "1*" written before a group after a minus: the product is the register's own value,
        // which already reads back as itself, so the register stands for it.
        if (kind == OpKind::Multiply) {
            if (a.kind == Operand::Constant && a.value == 1 && b.kind == Operand::Register)
                return static_cast<std::int32_t>(b.reg);
            if (b.kind == Operand::Constant && b.value == 1 && a.kind == Operand::Register)
                return static_cast<std::int32_t>(a.reg);
        }
        push(kind, fn, programShapeOf(rounded), a, b);
        program_.ops.back().scale = static_cast<std::uint8_t>(scale15(rounded));
        return static_cast<std::int32_t>(program_.ops.back().dest);
    }
    // An operator that ended the evaluation with a code. With a register among its operands
    // another value may pass it, and what would follow was never seen.
    void failedOp(OpKind kind, Fn fn, const Operand& a, const Operand& b, CalcError e) {
        if (a.kind == Operand::Constant && b.kind == Operand::Constant) {
            endWithError(e);
            return;
        }
        push(kind, fn, 0, a, b);
        program_.end = Program::End::Unknown;
    }
    // A code decided by the characters of the text alone.
    void endWithError(CalcError e) {
        program_.end = Program::End::Error;
        program_.error = e;
    }
    // From here on the passes of the whole text's last pass run.
    void finalPassBegins() { finalFrom_ = program_.ops.size(); }
    // wholeText: the text left is exactly one number the evaluator wrote.
    void endWithValue(const Operand& v, bool wholeText) {
        program_.end = Program::End::Value;
        program_.result = registerOf(v);
        program_.resultNegated = v.kind == Operand::Negated;
        if (wholeText && v.kind == Operand::Register && !program_.ops.empty() &&
            v.reg == program_.ops.back().dest && program_.ops.size() > finalFrom_)
            program_.ops.back().shape = kAnyShape;
    }

private:
    std::uint32_t registerOf(const Operand& o) {
        if (o.kind != Operand::Constant) return o.reg;
        program_.file.push_back(o.value);
        return static_cast<std::uint32_t>(program_.file.size() - 1);
    }
    void push(OpKind kind, Fn fn, std::uint8_t shape, const Operand& a, const Operand& b) {
        const auto negate = static_cast<std::uint8_t>((a.kind == Operand::Negated ? 1 : 0) |
                                                      (b.kind == Operand::Negated ? 2 : 0));
        const std::uint32_t ra = registerOf(a);
        const std::uint32_t rb = registerOf(b);
        program_.file.push_back(0.0);
        const auto dest = static_cast<std::uint32_t>(program_.file.size() - 1);
        program_.ops.push_back({kind, fn, shape, negate, 0, ra, rb, dest});
    }

    Program& program_;
    bool ok_ = true;
    std::size_t finalFrom_ = static_cast<std::size_t>(-1);
};

}  // namespace curv::detail
