// The evaluator's passes run over a text whose numbers may be placeholders for intervals.
//
// A placeholder is one Number token, a digit to every pass. A Number holds the magnitude of
// its values, with a "-" written before it when they are negative, as the evaluator writes
// them; when its values have both signs it holds them signed and a Sign token stands before it,
// a "-" or nothing, not yet decided. A pass that would read the text differently for the two
// (a sign that would join the operand, "2*-" before it; a "%" or "²" that multiplies by a
// number after it but not by a negative one; a "√" before it) asks for the two cases: the
// evaluation starts again with that placeholder written once as its negative part and once as
// the rest.

#include "grapher/faithful/IntervalText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "engine/ValueText.h"
#include "grapher/faithful/IntervalFunctions.h"

namespace curv::faithful {

namespace {

namespace bi = boost::numeric;
using Token = IntervalExpression::Token;
using Tokens = std::vector<Token>;

constexpr double kTiny = std::numeric_limits<double>::denorm_min();
// Evaluations of one box, one for each combination of signs asked for.
constexpr int kMaxRuns = 64;
// Longer or deeper texts are not followed: every part of the text is copied once for each
// parenthesis around it, and a box is evaluated many times over.
constexpr std::size_t kMaxLength = 1000;
constexpr int kMaxDepth = 64;

struct Name {
    std::string_view text;
    Function fn;
};
// The evaluator's order: longest names first, so that sin is never found inside arcsin.
constexpr std::array<Name, 9> kNames = {{
    {"arcsin", Function::Arcsin},
    {"arccos", Function::Arccos},
    {"arctan", Function::Arctan},
    {"abs", Function::Abs},
    {"sin", Function::Sin},
    {"cos", Function::Cos},
    {"tan", Function::Tan},
    {"log", Function::Log},
    {"ln", Function::Ln},
}};

// Control flow of one run.
struct NeedSigns {
    int emission;
};
struct AllFail {};
struct CannotFollow {};

bool isChar(const Token& t, char c) {
    return t.kind == Token::Char && t.c == static_cast<unsigned char>(c);
}
bool isSignChar(const Token& t) {
    return isChar(t, '+') || isChar(t, '-');
}
bool isDigitOrPoint(const Token& t) {
    if (t.kind == Token::Number) return true;
    return t.kind == Token::Char && ((t.c >= '0' && t.c <= '9') || t.c == '.');
}
bool isNumberChar(const Token& t) {
    return isDigitOrPoint(t) || isChar(t, 'E');
}
Token charToken(char c) {
    return Token{Token::Char, static_cast<unsigned char>(c), 0};
}

struct Placeholder {
    Interval value;  // magnitude; signed when a Sign token stands before it
    bool signedValue = false;
    int emission = 0;
    bool writtenNegative = false;  // written as "-" and its magnitude
    // The range its values leave out, as signed values (empty: none).
    double gapLow = 0.0;
    double gapHigh = 0.0;
};

// A value with the range it leaves out, if any.
struct Value {
    Interval v;
    double gapLow = 0.0;
    double gapHigh = 0.0;
};

// The open range an operand's values leave out (none when low >= high).
struct Gap {
    double low = 0.0;
    double high = 0.0;
    bool any() const { return low < high; }
};

// A result across an operand's gap: the operand's values lie on the two sides of it, so every
// result lies in what `op` gives for one side or for the other. Where those two lie apart, the
// result leaves out the range between them: 2tan(x) and 1/(x-1)+1 keep their pole's gap.
template <typename Op>
Piece acrossGap(Piece whole, const Interval& operand, const Gap& gap, Op op) {
    if (!gap.any() || whole.allFail || whole.hasGap()) return whole;
    const double lo = bi::lower(operand), hi = bi::upper(operand);
    if (!(lo <= gap.low && gap.high <= hi)) return whole;
    const Piece below = op(Interval(lo, gap.low)), above = op(Interval(gap.high, hi));
    if (below.allFail || above.allFail) return whole;
    if (bi::upper(below.value) < bi::lower(above.value)) {
        whole.gapLow = bi::upper(below.value);
        whole.gapHigh = bi::lower(above.value);
    } else if (bi::upper(above.value) < bi::lower(below.value)) {
        whole.gapLow = bi::upper(above.value);
        whole.gapHigh = bi::lower(below.value);
    }
    return whole;
}

class Run {
public:
    Run(std::span<const Interval> box, bool radian, std::vector<std::int8_t>& signs)
        : box_(box), radian_(radian), signs_(signs) {}

    Value frame(Tokens t) {
        parentheses(t);
        functions(t);
        rootsAndSquares(t);
        powers(t);
        percentages(t);
        multiplications(t);
        additions(t);
        return finalValue(t);
    }

    bool someFail = false;
    bool jump = false;

private:
    // --- operands -------------------------------------------------------------------------

    [[noreturn]] void askSigns(const Token& sign) { throw NeedSigns{slots_[sign.index].emission}; }

    // Where the operand left of the operator at p starts.
    std::size_t leftStart(const Tokens& t, std::size_t p) {
        std::size_t n = p;
        while (n > 0) {
            const Token& k = t[n - 1];
            if (isNumberChar(k)) {
                --n;
                continue;
            }
            if (k.kind == Token::Sign) {
                // Written as "-" the sign ends the operand here; written as nothing, a sign
                // before it may join the operand.
                if (n >= 2 && isSignChar(t[n - 2])) {
                    const bool joins = n == 2 || !isDigitOrPoint(t[n - 3]);
                    if (joins) askSigns(k);
                }
                return n - 1;
            }
            if (isSignChar(k)) {
                if (n == 1) return 0;
                const Token& before = t[n - 2];
                if (isDigitOrPoint(before)) return n;
                if (isChar(before, 'E')) {
                    --n;
                    continue;
                }
                if (before.kind == Token::Sign) throw CannotFollow{};
                return n - 1;
            }
            return n;
        }
        return 0;
    }

    // Where the operand that starts at `from` (right after an operator or a name) ends.
    std::size_t rightEnd(const Tokens& t, std::size_t from) {
        std::size_t k = from;
        while (k < t.size()) {
            const Token& c = t[k];
            if (isNumberChar(c)) {
                ++k;
            } else if (c.kind == Token::Sign) {
                if (k != from) askSigns(c);
                ++k;
            } else if (isSignChar(c) && (k == from || isChar(t[k - 1], 'E'))) {
                ++k;
            } else {
                break;
            }
        }
        return k;
    }

    // The leading number of the operand t[a, b), and into `gap` the range its values leave
    // out when the operand is a placeholder that has one.
    Interval read(const Tokens& t, std::size_t a, std::size_t b, Gap* gap = nullptr) {
        if (a == b) return Interval(0.0);
        bool hasPlaceholder = false;
        for (std::size_t i = a; i < b; ++i)
            hasPlaceholder = hasPlaceholder || t[i].kind != Token::Char;
        if (!hasPlaceholder) {
            std::string s;
            for (std::size_t i = a; i < b; ++i)
                s.push_back(static_cast<char>(t[i].c));
            const double v = leadingNumber(s);
            if (!std::isfinite(v)) throw AllFail{};  // a typed literal beyond a double
            return Interval(v);
        }
        // The gap is kept as signed values: the operand's values are those signed values, or
        // their negatives (`flip`).
        const auto withGap = [&](const Placeholder& s, bool negated, const Interval& v) {
            if (gap && s.gapLow < s.gapHigh) {
                const bool flip = negated != (s.writtenNegative && !s.signedValue);
                *gap = flip ? Gap{-s.gapHigh, -s.gapLow} : Gap{s.gapLow, s.gapHigh};
            }
            return v;
        };
        if (b - a == 1 && t[a].kind == Token::Number && !slots_[t[a].index].signedValue) {
            const Placeholder& s = slots_[t[a].index];
            return withGap(s, false, s.value);
        }
        if (b - a == 2 && t[a + 1].kind == Token::Number) {
            const Placeholder& s = slots_[t[a + 1].index];
            if (t[a].kind == Token::Sign) return withGap(s, false, s.value);
            if (!s.signedValue && isChar(t[a], '-')) return withGap(s, true, -s.value);
            if (!s.signedValue && isChar(t[a], '+')) return withGap(s, false, s.value);
        }
        throw CannotFollow{};
    }

    // The text of a result: the piece's values as their number texts read back, one to three
    // tokens; signs not yet decided are asked for only when a pass needs them.
    Tokens emit(const Piece& p) {
        if (p.allFail) throw AllFail{};
        someFail = someFail || p.someFail;
        jump = jump || p.jump;
        Interval v;
        if (bi::singleton(p.value)) {
            v = Interval(roundSignificant(bi::lower(p.value), 15));
        } else {
            v = widenForText(p.value);
        }
        const double lo = bi::lower(v), hi = bi::upper(v);
        const int index = static_cast<int>(slots_.size());
        struct GapOnExit {
            std::vector<Placeholder>& slots;
            std::size_t index;
            double low, high;
            ~GapOnExit() {
                if (index < slots.size() && low < high) {
                    slots[index].gapLow = low;
                    slots[index].gapHigh = high;
                }
            }
        };
        // The rounding of the text may move the values into the gap's edges.
        GapOnExit gap{slots_, static_cast<std::size_t>(index), 0.0, 0.0};
        if (p.hasGap()) {
            gap.low = bi::upper(widenForText(Interval(p.gapLow)));
            gap.high = bi::lower(widenForText(Interval(p.gapHigh)));
        }
        if (lo >= 0) {
            slots_.push_back({v, false, -1});
            return {Token{Token::Number, 0, index}};
        }
        if (hi < 0) {
            slots_.push_back({-v, false, -1, true});
            return {charToken('-'), Token{Token::Number, 0, index}};
        }
        const int emission = emissions_++;
        if (static_cast<std::size_t>(emission) >= signs_.size()) signs_.push_back(-1);
        switch (signs_[emission]) {
            case 0:
                slots_.push_back({Interval(0.0, hi), false, emission});
                return {Token{Token::Number, 0, index}};
            case 1:
                slots_.push_back({Interval(kTiny, -lo), false, emission, true});
                return {charToken('-'), Token{Token::Number, 0, index}};
            default:
                slots_.push_back({v, true, emission});
                return {Token{Token::Sign, 0, index}, Token{Token::Number, 0, index}};
        }
    }

    static void splice(Tokens& t, std::size_t from, std::size_t to, const Tokens& with) {
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(from),
                t.begin() + static_cast<std::ptrdiff_t>(to));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(from), with.begin(), with.end());
    }

    // A "*" before a rest that starts with a number: "3²2" -> "9*2". A rest that starts with a
    // sign not yet decided gets one for a positive number only.
    void starBeforeNumber(const Tokens& t, std::size_t restAt, Tokens& with) {
        if (restAt >= t.size()) return;
        if (t[restAt].kind == Token::Sign) askSigns(t[restAt]);
        if (isDigitOrPoint(t[restAt])) with.push_back(charToken('*'));
    }

    // --- passes -------------------------------------------------------------------------------

    // "2(3+4)" -> "2*7", "5-(2)" -> "5-1*2": the first group (or letter, which reads as its
    // value in parentheses) becomes its value, until none is left.
    void parentheses(Tokens& t) {
        for (;;) {
            std::size_t open = 0;
            while (open < t.size() && !isChar(t[open], '(') && t[open].kind != Token::Letter)
                ++open;
            if (open == t.size()) return;
            std::size_t close = open;
            Piece value;
            if (t[open].kind == Token::Letter) {
                value = Piece::of(box_[static_cast<std::size_t>(t[open].index)]);
            } else {
                int depth = 0;
                for (close = open + 1; close < t.size(); ++close) {
                    if (isChar(t[close], '(')) ++depth;
                    if (isChar(t[close], ')')) {
                        if (depth == 0) break;
                        --depth;
                    }
                }
                if (close == t.size()) throw CannotFollow{};
                Tokens inner(t.begin() + static_cast<std::ptrdiff_t>(open + 1),
                             t.begin() + static_cast<std::ptrdiff_t>(close));
                const Value inside = frame(std::move(inner));
                value = Piece::of(inside.v);
                value.gapLow = inside.gapLow;
                value.gapHigh = inside.gapHigh;
            }
            Tokens with;
            if (open > 0 && isDigitOrPoint(t[open - 1])) {
                with.push_back(charToken('*'));
            } else if (open > 0 && isChar(t[open - 1], '-')) {
                with.push_back(charToken('1'));
                with.push_back(charToken('*'));
            }
            const Tokens number = emit(value);
            with.insert(with.end(), number.begin(), number.end());
            if (close + 1 < t.size() && t[close + 1].kind == Token::Char &&
                isDigitOrPoint(t[close + 1]))
                with.push_back(charToken('*'));
            splice(t, open, close + 1, with);
        }
    }

    static std::size_t find(const Tokens& t, std::string_view name, std::size_t from) {
        for (std::size_t p = from; p + name.size() <= t.size(); ++p) {
            bool match = true;
            for (std::size_t i = 0; i < name.size() && match; ++i)
                match = isChar(t[p + i], name[i]);
            if (match) return p;
        }
        return t.size();
    }

    // "2sin30" -> "2*.5": each name and the number after it become the function's value.
    void functions(Tokens& t) {
        for (const Name& name : kNames) {
            std::size_t from = 0;
            for (std::size_t p = find(t, name.text, from); p < t.size();
                 p = find(t, name.text, from)) {
                const std::size_t argBegin = p + name.text.size();
                const std::size_t argEnd = rightEnd(t, argBegin);
                Gap gap;
                const Interval x = read(t, argBegin, argEnd, &gap);
                Tokens with;
                if (p > 0 && isDigitOrPoint(t[p - 1])) with.push_back(charToken('*'));
                const auto fn = [&](const Interval& v) {
                    return applyFunction(name.fn, v, radian_);
                };
                const Tokens number = emit(acrossGap(fn(x), x, gap, fn));
                with.insert(with.end(), number.begin(), number.end());
                splice(t, p, argEnd, with);
                from = p + with.size();
            }
        }
    }

    // "2√16" -> "2*4", "3²2" -> "9*2": both glyphs in one walk, leftmost first.
    void rootsAndSquares(Tokens& t) {
        std::size_t i = 0;
        while (i < t.size()) {
            if (isChar(t[i], glyph::Root)) {
                std::size_t k = i + 1;
                if (k < t.size() && isSignChar(t[k])) throw AllFail{};  // "√-4"
                if (k < t.size() && t[k].kind == Token::Sign) askSigns(t[k]);
                while (k < t.size() && (isNumberChar(t[k]) ||
                                        (isSignChar(t[k]) && k > i + 1 && isChar(t[k - 1], 'E'))))
                    ++k;
                Gap gap;
                const Interval a = read(t, i + 1, k, &gap);
                Tokens with;
                if (i > 0 && isDigitOrPoint(t[i - 1])) with.push_back(charToken('*'));
                const Tokens number = emit(acrossGap(rootOf(a), a, gap, rootOf));
                with.insert(with.end(), number.begin(), number.end());
                splice(t, i, k, with);
                i += with.size();
            } else if (isChar(t[i], glyph::Square)) {
                i = afterPostfix(t, i, squareOf);
            } else {
                ++i;
            }
        }
    }

    // The operator at i of the operands t[s, i) and t[i + 1, e), with the gap of either.
    template <typename On>
    Piece binary(const Tokens& t, std::size_t s, std::size_t i, std::size_t e, On on) {
        Gap gapA, gapB;
        const Interval a = read(t, s, i, &gapA);
        const Interval b = read(t, i + 1, e, &gapB);
        Piece p = on(a, b);
        p = acrossGap(p, a, gapA, [&](const Interval& side) { return on(side, b); });
        return acrossGap(p, b, gapB, [&](const Interval& side) { return on(a, side); });
    }

    template <typename Compute>
    void binaryWalk(Tokens& t, char op1, char op2, Compute compute) {
        std::size_t i = 0;
        while (i < t.size()) {
            if (isChar(t[i], op1) || isChar(t[i], op2)) {
                const std::size_t s = leftStart(t, i);
                const std::size_t e = rightEnd(t, i + 1);
                const char op = static_cast<char>(t[i].c);
                const auto on = [&](const Interval& x, const Interval& y) {
                    return compute(op, x, y);
                };
                const Tokens with = emit(binary(t, s, i, e, on));
                splice(t, s, e, with);
                i = s + with.size();
            } else {
                ++i;
            }
        }
    }

    void powers(Tokens& t) {
        binaryWalk(t, '^', '^',
                   [](char, const Interval& a, const Interval& b) { return power(a, b); });
    }

    // A postfix operator at i ("3²", "5%") worked out on the operand before it, the number that
    // follows it (if any) multiplied; the position after what was written in.
    std::size_t afterPostfix(Tokens& t, std::size_t i, Piece (*of)(const Interval&)) {
        const std::size_t s = leftStart(t, i);
        Gap gap;
        const Interval a = read(t, s, i, &gap);
        Tokens with = emit(acrossGap(of(a), a, gap, of));
        const std::size_t size = with.size();
        starBeforeNumber(t, i + 1, with);
        splice(t, s, i + 1, with);
        return s + size;
    }

    // "50+5%" -> "50+.05", "5%2" -> ".05*2".
    void percentages(Tokens& t) {
        std::size_t i = 0;
        while (i < t.size()) {
            if (isChar(t[i], '%')) {
                i = afterPostfix(t, i, percentOf);
            } else {
                ++i;
            }
        }
    }

    void multiplications(Tokens& t) {
        binaryWalk(t, '*', '/', [](char op, const Interval& a, const Interval& b) {
            return op == '*' ? multiply(a, b) : divide(a, b);
        });
    }

    // "+" and "-" left to right; one right after an exponent mark belongs to its number.
    void additions(Tokens& t) {
        std::size_t i = 0;
        bool afterE = false;
        while (i < t.size()) {
            const Token& c = t[i];
            if (c.kind == Token::Sign) {
                // Written as "-" it would subtract its number from nothing, which gives the same
                // number again; written as nothing it is no operator.
                if (i > 0 && (isNumberChar(t[i - 1]) || isSignChar(t[i - 1]))) throw CannotFollow{};
                i += 2;
                afterE = false;
                continue;
            }
            if (isSignChar(c) && !afterE) {
                const char op = static_cast<char>(c.c);
                const std::size_t s = leftStart(t, i);
                const std::size_t e = rightEnd(t, i + 1);
                const auto on = [&](const Interval& x, const Interval& y) {
                    return op == '+' ? add(x, y) : subtract(x, y);
                };
                const Tokens with = emit(binary(t, s, i, e, on));
                splice(t, s, e, with);
                i = s + with.size();
                afterE = false;
                continue;
            }
            afterE = isChar(c, 'E');
            ++i;
        }
    }

    // The leading number of what is left.
    Value finalValue(const Tokens& t) {
        if (t.empty()) return {Interval(0.0)};
        std::size_t end = 0;
        if (isSignChar(t[0]) || t[0].kind == Token::Sign) end = 1;
        if (end < t.size() && t[end].kind == Token::Number) {
            // "(e)E(e)" reads "2.71828182845904E2.71828182845904": an exponent mark against a
            // placeholder joins its number to the next.
            if (end + 1 < t.size() && isNumberChar(t[end + 1])) throw CannotFollow{};
            const Placeholder& s = slots_[t[end].index];
            Value v{read(t, 0, end + 1)};
            // The gap is kept only where the text is the number as written.
            if (end == 0 || t[0].kind == Token::Sign || (isChar(t[0], '-') && s.writtenNegative)) {
                v.gapLow = s.gapLow;
                v.gapHigh = s.gapHigh;
            }
            return v;
        }
        std::string s;
        for (const Token& k : t) {
            if (k.kind != Token::Char) {
                // A number run into a placeholder ("-" before it, or digits), which the
                // evaluator never writes; a letter before the placeholder ends the number.
                if (s.find_first_not_of("+-.0123456789E") == std::string::npos)
                    throw CannotFollow{};
                break;
            }
            s.push_back(static_cast<char>(k.c));
        }
        const double v = leadingNumber(s);
        if (!std::isfinite(v)) throw CannotFollow{};
        return {Interval(v)};
    }

    std::span<const Interval> box_;
    bool radian_;
    std::vector<std::int8_t>& signs_;
    std::vector<Placeholder> slots_;
    int emissions_ = 0;
};

// Nothing known of a box.
IntervalResult unknown() {
    IntervalResult r;
    r.value = Interval(-1.0, 1.0);
    r.someDefined = true;
    r.allDefined = false;
    r.continuous = false;
    r.known = false;
    return r;
}

// "a=b" -> "a-(b)", "a=b=c" -> "a-(b-(c))".
std::string rewriteEquation(std::string_view text) {
    std::string s(text);
    for (std::size_t eq = s.find('='); eq != std::string::npos; eq = s.find('=')) {
        s = s.substr(0, eq) + "-(" + s.substr(eq + 1) + ")";
    }
    return s;
}

}  // namespace

std::optional<IntervalExpression> IntervalExpression::compile(std::string_view prepared,
                                                              std::string_view letters) {
    const std::string text = rewriteEquation(prepared);
    // "dif" before a letter becomes "dif(" once the letter's value is put in, in parentheses.
    if (text.find("dif") != std::string::npos || text.find("fnInt") != std::string::npos ||
        text.find(',') != std::string::npos)
        return std::nullopt;
    if (text.size() > kMaxLength) return std::nullopt;
    int depth = 0;
    IntervalExpression e;
    for (const char c : text) {
        if (c == '(') ++depth;
        if (depth > kMaxDepth) return std::nullopt;
        if (c == ')' && depth > 0) --depth;
        const std::size_t letter = letters.find(c);
        if (letter != std::string_view::npos) {
            e.tokens_.push_back(Token{Token::Letter, 0, static_cast<int>(letter)});
        } else {
            e.tokens_.push_back(charToken(c));
        }
    }
    if (depth != 0) return std::nullopt;
    return e;
}

IntervalResult IntervalExpression::evaluate(std::span<const Interval> box, bool radian) const {
    IntervalResult result;
    result.someDefined = false;
    result.allDefined = true;
    bool jump = false;
    bool anyValue = false;
    int worlds = 0;
    std::vector<std::int8_t> signs;
    for (int runs = 0;; ++runs) {
        if (runs >= kMaxRuns) return unknown();
        Run run(box, radian, signs);
        try {
            const Value value = run.frame(tokens_);
            const Interval& v = value.v;
            result.gapLow = value.gapLow;
            result.gapHigh = value.gapHigh;
            result.value = anyValue ? bi::hull(result.value, v) : v;
            anyValue = true;
            if (run.someFail) result.allDefined = false;
            jump = jump || run.jump;
        } catch (const NeedSigns& need) {
            signs[static_cast<std::size_t>(need.emission)] = 0;
            continue;
        } catch (const AllFail&) {
            result.allDefined = false;
        } catch (const CannotFollow&) {
            return unknown();
        }
        ++worlds;
        // The next combination of signs: the last one asked for that ran as the positive part
        // now runs as the negative part, and every later one is asked for again.
        std::size_t j = signs.size();
        while (j > 0 && signs[j - 1] != 0)
            --j;
        if (j == 0) break;
        signs[j - 1] = 1;
        signs.resize(j);
    }
    result.someDefined = anyValue;
    result.continuous = result.allDefined && !jump && worlds == 1;
    if (worlds != 1) result.gapLow = result.gapHigh = 0.0;
    return result;
}

}  // namespace curv::faithful
