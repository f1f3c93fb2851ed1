#pragma once

// Shared by the passes of the evaluator: the part of the text a pass works on, the operand scans,
// the splice that writes a result back, and the number text written by it.

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace curv::detail {

// Numbers the evaluator itself wrote into the text, with the value each reads back as, so that
// an operand that is exactly such a number is not read again. Every rewrite of the text reports
// here: numbers it touches are forgotten, numbers after it move with the text.
class KnownNumbers {
public:
    void add(std::size_t begin, std::size_t end, double value) {
        if (count_ < kCapacity) entries_[count_++] = {begin, end, value};
    }
    bool find(std::size_t begin, std::size_t end, double& value) const {
        for (std::size_t k = 0; k < count_; ++k) {
            if (entries_[k].begin == begin && entries_[k].end == end) {
                value = entries_[k].value;
                return true;
            }
        }
        return false;
    }
    // text[from, to) has been replaced by length characters.
    void replaced(std::size_t from, std::size_t to, std::size_t length) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < count_; ++k) {
            Entry entry = entries_[k];
            if (entry.begin >= to) {
                entry.begin = entry.begin - to + from + length;
                entry.end = entry.end - to + from + length;
            } else if (entry.end > from) {
                continue;
            }
            entries_[kept++] = entry;
        }
        count_ = kept;
    }

private:
    struct Entry {
        std::size_t begin;
        std::size_t end;
        double value;
    };
    static constexpr std::size_t kCapacity = 16;
    Entry entries_[kCapacity];
    std::size_t count_ = 0;
};

// One evaluation keeps a single buffer. A parenthesised part being evaluated is a range of it;
// the range's end is held as a distance from the buffer's end, because every rewrite happens to
// the left of the end of the part being worked on and so never moves that distance.
struct Part {
    Part(std::string& t, std::size_t b, std::size_t e, KnownNumbers* k = nullptr)
        : text(t), begin(b), endFromBack(e), known(k) {}

    std::string& text;
    std::size_t begin = 0;
    std::size_t endFromBack = 0;
    KnownNumbers* known = nullptr;  // nullptr: nothing is remembered

    std::size_t end() const { return text.size() - endFromBack; }
    std::string_view view() const { return {text.data() + begin, end() - begin}; }
};

inline bool isDigitOrPoint(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}
// Characters a number in expression text is made of (the exponent mark is a capital only).
inline bool isNumberChar(char c) {
    return isDigitOrPoint(c) || c == 'E';
}
inline bool isSign(char c) {
    return c == '+' || c == '-';
}

// A number written as text without allocating: the number text form, or the signed text form.
struct NumberChars {
    char data[40];
    std::size_t size = 0;
    double readBack = 0.0;  // leadingNumber of the text
    std::string_view view() const { return {data, size}; }
};
NumberChars formatNumber(double value, bool withBlank);

// First character of the operand that ends right before position op.
std::size_t scanLeft(const Part& w, std::size_t op);
// One past the last character of the operand that starts at position from (the character right
// after an operator or a function name).
std::size_t scanRight(const Part& w, std::size_t from);

// Leading number of text[b, e).
double operandValue(const Part& w, std::size_t b, std::size_t e);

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

// Replaces text[from, to) by prefix, the number text of value and, when starBeforeRest, a "*".
// Returns the position right after the number, where the pass that spliced goes on.
std::size_t splice(Part& w, std::size_t from, std::size_t to, std::string_view prefix, double value,
                   bool starBeforeRest);
// Same with a ready result text (empty for fnInt).
std::size_t spliceText(Part& w, std::size_t from, std::size_t to, std::string_view prefix,
                       std::string_view result, bool starBeforeRest);

// True when the text from position at begins with a digit or ".", which a value spliced in
// front of it must be multiplied with.
inline bool restNeedsStar(const Part& w, std::size_t at) {
    return at < w.end() && isDigitOrPoint(w.text[at]);
}

// The passes, in the order the evaluator runs them. Each returns the code that ends the
// evaluation, or CalcError::None to go on.
CalcError functionPass(Part& w, const EvalContext& ctx);
CalcError rootSquarePass(Part& w);
CalcError powerPass(Part& w);
CalcError percentagePass(Part& w);
CalcError multiplyDividePass(Part& w);
CalcError addSubtractPass(Part& w);

// Whole-text rewrites that run once before the parenthesis pass.
void rewriteEquation(std::string& text);
void removeDif(std::string& text);

}  // namespace curv::detail
