/*
 * Evaluates an expression by rewriting its text: a pass finds an operator, reads the numbers
 * beside it and splices the printed result back in. The evaluate functions put a value in place of
 * its letter where needed and hand the text to Evaluator::whole, which removes "=" and "dif(" and
 * calls part. That resolves parentheses by recursion and then runs one pass per level of
 * precedence, so the order of the passes is the precedence. Values travel between passes as text.
 * The first error stops everything, but the trace lines gathered so far are still returned.
 */
#include "SpliceReference.h"

#include <cmath>

namespace curv::reference {

namespace {

bool digitOrPoint(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}
// The exponent mark counts as part of a number, so 1E5 is scanned as one piece.
bool numberChar(char c) {
    return digitOrPoint(c) || c == 'E';
}
bool sign(char c) {
    return c == '+' || c == '-';
}

// Turns a result that is no number into an error: arcsin of 2 takes the root of -3, gets NaN and
// becomes RootOrLog, while an overflow becomes OutOfRange.
CalcError finite(double v) {
    if (std::isnan(v)) return CalcError::RootOrLog;
    if (std::isinf(v)) return CalcError::OutOfRange;
    return CalcError::None;
}

// Positions are 0-based here; the rules are those of the evaluator.
std::size_t scanLeft(const std::string& t, std::size_t op) {
    // Finds where the number ending just before op begins. The hard part is a sign: in "5*-3^2"
    // the minus follows an operator and belongs to the 3, in "5-3^2" it follows a digit and is a
    // subtraction.
    std::size_t n = op;
    while (n > 0) {
        const char c = t[n - 1];
        if (numberChar(c)) {
            --n;
            continue;
        }
        if (!sign(c)) return n;
        if (n - 1 == 0) return 0;
        const char before = t[n - 2];
        if (digitOrPoint(before)) return n;
        if (before != 'E') return n - 1;
        // A sign after E belongs to the exponent, as in 2E-3, so the walk goes on to the digits
        // before it.
        --n;
    }
    return 0;
}

std::size_t scanRight(const std::string& t, std::size_t from) {
    std::size_t k = from;
    // A sign is taken only as the first character or after E: from the minus in "-3+4" the scan
    // takes "-3" and stops at the plus.
    while (k < t.size() && (numberChar(t[k]) || (sign(t[k]) && (k == from || t[k - 1] == 'E'))))
        ++k;
    return k;
}

double read(const std::string& t, std::size_t b, std::size_t e) {
    return leadingNumber(std::string_view(t).substr(b, e - b));
}

// Replaces t[from, to) by prefix, text and (when star) "*"; returns the position after text.
std::size_t splice(std::string& t, std::size_t from, std::size_t to, const std::string& prefix,
                   const std::string& text, bool star) {
    t = t.substr(0, from) + prefix + text + (star ? "*" : "") + t.substr(to);
    // Callers resume here, past the result, so a minus sign inside a spliced number is not taken
    // for an operator. An added star lies ahead and is left for the multiplication pass.
    return from + prefix.size() + text.size();
}

// True when a number follows directly, which means an implied multiplication: "3²4" has to become
// "9*4", not "94".
bool starAt(const std::string& t, std::size_t at) {
    return at < t.size() && digitOrPoint(t[at]);
}

// Holds what the nested calls of part share: the settings, by reference, so they must outlive the
// evaluator, and the trace lines in the order they arise.
struct Evaluator {
    const ModeSettings& settings;
    std::vector<std::string> lines;

    CalcError functions(std::string& t) {
        // The arc names come before sin, cos and tan, because a search for "sin" would also hit
        // the end of "arcsin". Each name is used up over the whole text before the next is tried.
        static const char* const names[] = {"arcsin", "arccos", "arctan", "fnInt", "abs",
                                            "sin",    "cos",    "tan",    "log",   "ln"};
        for (const std::string name : names) {
            std::size_t from = 0;
            for (;;) {
                const std::size_t pos = t.find(name, from);
                if (pos == std::string::npos) break;
                // The argument is just the number right after the name; parentheses around it were
                // already resolved by part.
                const std::size_t argEnd = scanRight(t, pos + name.size());
                const double x = read(t, pos + name.size(), argEnd);
                if (std::isinf(x)) return CalcError::OutOfRange;
                const bool rad = settings.radian;
                // Sine, cosine and tangent convert their argument before the call, the arc
                // functions their result after it. In radian mode both factors are 1.
                const double toRad = rad ? 1.0 : 0.0174532925199433;
                const double toDeg = rad ? 1.0 : 57.2957795130824;
                constexpr double right = 1.5707963267949;
                double v = 0.0;
                if (name == "arcsin") {
                    // At 1 and -1 the root in the denominator is zero, so these two results are
                    // given directly.
                    v = (x == 1 || x == -1) ? x * right : std::atan(x / std::sqrt(1 - x * x));
                    if (!rad) v *= toDeg;
                } else if (name == "arccos") {
                    // Uses arccos x = arctan(-x / sqrt(1 - x²)) + π/2. For 0.5 that is -0.5236 +
                    // 1.5708 = 1.0472, or 60 degrees.
                    v = x == 1    ? 0.0
                        : x == -1 ? 2 * right
                                  : std::atan(-x / std::sqrt(1 - x * x)) + right;
                    if (!rad) v *= toDeg;
                } else if (name == "arctan") {
                    v = std::atan(x);
                    if (!rad) v *= toDeg;
                } else if (name == "abs") {
                    v = std::fabs(x);
                } else if (name == "sin") {
                    v = std::sin(x * toRad);
                } else if (name == "cos") {
                    v = std::cos(x * toRad);
                } else if (name == "tan") {
                    v = std::tan(x * toRad);
                } else if (name == "log" || name == "ln") {
                    // Tested before the call because the logarithm of 0 is minus infinity, which
                    // would be reported as OutOfRange.
                    if (x <= 0) return CalcError::RootOrLog;
                    v = name == "ln" ? std::log(x) : std::log(x) / std::log(10.0);
                }
                // fnInt computes nothing: its name and argument are merely cut out of the text, so
                // there is no result to check.
                if (name != "fnInt") {
                    if (const CalcError e = finite(v); e != CalcError::None) return e;
                }
                // A number directly before the name multiplies the result: "2abs-3" becomes "2*3".
                const std::string prefix = pos > 0 && digitOrPoint(t[pos - 1]) ? "*" : "";
                splice(t, pos, argEnd, prefix, name == "fnInt" ? "" : numberText(v), false);
                // The search steps back because a splice can join the text on both sides into a
                // new name: cutting fnInt out of "fnfnIntInt" leaves "fnInt" again.
                from = pos >= name.size() - 1 ? pos - (name.size() - 1) : 0;
            }
        }
        return CalcError::None;
    }

    // Roots and squares share one scan from left to right, so position decides between them: "√9²"
    // first becomes "3²" and then 9.
    static CalcError rootsSquares(std::string& t) {
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == glyph::Root) {
                // A sign after the root is refused, even a plus. The number read below is
                // therefore not negative, and its root needs no further check.
                if (i + 1 < t.size() && sign(t[i + 1])) return CalcError::RootOrLog;
                const std::size_t e = scanRight(t, i + 1);
                const double x = read(t, i + 1, e);
                if (std::isinf(x)) return CalcError::OutOfRange;
                const std::string prefix = i > 0 && digitOrPoint(t[i - 1]) ? "*" : "";
                i = splice(t, i, e, prefix, numberText(std::sqrt(x)), false);
            } else if (t[i] == glyph::Square) {
                const std::size_t b = scanLeft(t, i);
                const double x = read(t, b, i);
                if (std::isinf(x)) return CalcError::OutOfRange;
                if (const CalcError e = finite(x * x); e != CalcError::None) return e;
                // starAt is evaluated before the splice, so it looks at the character after the
                // square sign in the old text.
                i = splice(t, b, i + 1, "", numberText(x * x), starAt(t, i + 1));
            } else {
                ++i;
            }
        }
        return CalcError::None;
    }

    // The binary passes: ops holds the operator characters of the pass.
    static CalcError binary(std::string& t, std::string_view ops, bool skipAfterE) {
        // Works from left to right, so equal operators group to the left, powers included: "2^3^2"
        // becomes "8^2" and then 64.
        std::size_t i = 0;
        char previous = '\0';
        while (i < t.size()) {
            const char c = t[i];
            // With skipAfterE the sign in 1E-5 is passed over and not treated as a subtraction;
            // only the pass for plus and minus needs this.
            const bool skip =
                ops.find(c) == std::string_view::npos || (skipAfterE && previous == 'E');
            previous = c;
            if (skip) {
                ++i;
                continue;
            }
            const std::size_t b = scanLeft(t, i);
            const std::size_t e = scanRight(t, i + 1);
            const double left = read(t, b, i);
            if (std::isinf(left)) return CalcError::OutOfRange;
            const double right = read(t, i + 1, e);
            if (std::isinf(right)) return CalcError::OutOfRange;
            double v = 0.0;
            switch (c) {
                case '^':
                    // A base of zero or below needs a power above 1: -2 to the power 2 gives 4, 0
                    // to the power 0 is refused. With the power 2.5, -2 passes here, but pow
                    // returns NaN, which finite reports as the same error.
                    if (!(right > 1 || left > 0)) return CalcError::RootOrLog;
                    v = std::pow(left, right);
                    break;
                case '*':
                    v = left * right;
                    break;
                case '/':
                    // Caught before dividing, so that 0/0 is also reported as a division by zero
                    // and not as NaN.
                    if (right == 0) return CalcError::DivisionByZero;
                    v = left / right;
                    break;
                case '+':
                    v = left + right;
                    break;
                // Only the minus gets here, since the scan lets through no operator outside ops.
                default:
                    v = left - right;
                    break;
            }
            if (const CalcError err = finite(v); err != CalcError::None) return err;
            i = splice(t, b, e, "", numberText(v), false);
        }
        return CalcError::None;
    }

    static CalcError percents(std::string& t) {
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] != '%') {
                ++i;
                continue;
            }
            const std::size_t b = scanLeft(t, i);
            const double x = read(t, b, i);
            if (std::isinf(x)) return CalcError::OutOfRange;
            // The number is divided by 100 on its own, without regard to what stands before it:
            // 200+10% comes to 200.1, not 220.
            i = splice(t, b, i + 1, "", numberText(x / 100), starAt(t, i + 1));
        }
        return CalcError::None;
    }

    void trace(std::string_view label, const std::string& t, std::string& last, bool always) {
        // A pass that changed nothing leaves no line; the first line of a part is always written.
        if (!always && t == last) return;
        lines.push_back(std::string(label) + t);
        last = t;
    }

    // One part: the parenthesis pass by recursion, then the other passes.
    Evaluation part(std::string t) {
        for (;;) {
            // Takes the leftmost parenthesis each time and starts over after the splice, as the
            // text has changed.
            const std::size_t p = t.find('(');
            if (p == std::string::npos) break;
            std::size_t close = std::string::npos;
            long depth = 0;
            for (std::size_t k = p + 1; k < t.size(); ++k) {
                if (t[k] == '(') ++depth;
                if (t[k] != ')') continue;
                // A comma between the two keeps them from closing. Every later ")" would enclose
                // the same comma, so such a group stays in the text.
                if (depth == 0 && t.substr(p + 1, k - p - 1).find(',') == std::string::npos) {
                    close = k;
                    break;
                }
                --depth;
            }
            // A "(" that cannot close ends this part's parenthesis pass.
            if (close == std::string::npos) break;
            // The inner part writes its trace lines before the outer part writes its first one.
            const Evaluation inner = part(t.substr(p + 1, close - p - 1));
            if (inner.error != CalcError::None) return {0.0, inner.error};
            std::string prefix;
            if (p > 0 && digitOrPoint(t[p - 1])) prefix = "*";
            // After a minus the value gets "1*" in front, so a negative one does not produce two
            // minus signs: "-(-3)" becomes "-1*-3", which is 3.
            if (p > 0 && t[p - 1] == '-') prefix = "1*";
            splice(t, p, close + 1, prefix, numberText(inner.value), starAt(t, close + 1));
        }
        std::string last;
        trace("After Parenthesis : ", t, last, true);
        CalcError e = functions(t);
        if (e != CalcError::None) return {0.0, e};
        trace("      Functions   : ", t, last, false);
        // No trace line follows here, because roots, squares and powers are reported together
        // after the next pass.
        if ((e = rootsSquares(t)) != CalcError::None) return {0.0, e};
        if ((e = binary(t, "^", false)) != CalcError::None) return {0.0, e};
        trace("      Roots/Powers: ", t, last, false);
        if ((e = percents(t)) != CalcError::None) return {0.0, e};
        trace("      Percentages : ", t, last, false);
        if ((e = binary(t, "*/", false)) != CalcError::None) return {0.0, e};
        trace("      Div/Mult    : ", t, last, false);
        if ((e = binary(t, "+-", true)) != CalcError::None) return {0.0, e};
        trace("      Add/Sub     : ", t, last, false);
        // Text that no pass could use is still there, so the value is whatever number leads the
        // remaining text.
        const double value = leadingNumber(t);
        if (std::isinf(value)) return {0.0, CalcError::OutOfRange};
        return {value, CalcError::None};
    }

    // Done once for the whole text, before the recursion of part. "a=b=c" first becomes "a-(b=c)"
    // and then "a-(b-(c))".
    Evaluation whole(std::string t) {
        // "a=b" -> "a-(b)", over and over.
        for (std::size_t at; (at = t.find('=')) != std::string::npos;)
            t = t.substr(0, at) + "-(" + t.substr(at + 1) + ")";
        // "dif(" up to the first ")" after it vanishes.
        for (std::size_t p; (p = t.find("dif(")) != std::string::npos;) {
            const std::size_t q = t.find(')', p);
            // An unclosed "dif(" stays as it is; without this exit the loop would find it forever.
            if (q == std::string::npos) break;
            t.erase(p, q + 1 - p);
        }
        return part(t);
    }
};

// The parentheses keep a negative value together and let part supply an implied multiplication:
// "2x" with 3 becomes "2(3)" and then "2*3". Single characters are matched, so the letter must not
// occur in a function name used in the text.
std::string substitute(std::string_view text, char letter, const std::string& number,
                       bool oneAfterMinus) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != letter) {
            out += text[i];
            continue;
        }
        // Turns "-x" into "-1(3)", from which part makes "-1*3", the form it also gives to "-(3)".
        if (oneAfterMinus && i > 0 && text[i - 1] == '-') out += '1';
        out += "(" + number + ")";
    }
    return out;
}

}  // namespace

Outcome evaluate(std::string_view text, const ModeSettings& settings) {
    Evaluator ev{settings, {}};
    const Evaluation r = ev.whole(std::string(text));
    return {r, std::move(ev.lines)};
}

Outcome evaluateAt(std::string_view text, double value, const ModeSettings& settings) {
    // Without an x the value plays no part, so even NaN or infinity is no error then.
    if (text.find('x') == std::string_view::npos) return evaluate(text, settings);
    // NaN and infinity cannot be written into the text as numbers, so they are reported before the
    // substitution, with the errors finite would give and no trace lines.
    if (std::isnan(value)) return {{0.0, CalcError::RootOrLog}, {}};
    if (std::isinf(value)) return {{0.0, CalcError::OutOfRange}, {}};
    return evaluate(substitute(text, 'x', signedText(value), false), settings);
}

Outcome evaluateSubstituted(std::string_view text, char letter, double value,
                            const ModeSettings& settings) {
    return evaluate(substitute(text, letter, numberText(value), true), settings);
}

}  // namespace curv::reference
