// Evaluate: the frame of passes, the parenthesis pass and the "Show all work" trace; EvaluateAt.

#include "engine/Engine.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/WorkText.h"

namespace curv {

namespace {

using detail::Part;

// A fixed-size array that lives on the stack when it is small enough and on the heap otherwise,
// so a short expression costs no allocation for the parenthesis bookkeeping.
template <class T, std::size_t N>
class ScratchArray {
public:
    explicit ScratchArray(std::size_t n) {
        if (n > N) {
            heap_.resize(n);
            data_ = heap_.data();
        }
    }
    T& operator[](std::size_t i) { return data_[i]; }

private:
    T inline_[N];
    std::vector<T> heap_;
    T* data_ = inline_;
};

// Where each "(" closes, found once for the whole text. A part closes at the first ")" that
// brings the depth back to its own, unless a "," stands anywhere inside: such a part, and one
// with no ")" at all, cannot close. Positions are kept as distances from the end of the text:
// the parenthesis pass only rewrites text to the left of the "(" it looks up next, so those
// distances stay valid while positions from the start do not.
class CloseTable {
public:
    explicit CloseTable(const std::string& text) : n_(text.size()), close_(n_ + 1), open_(n_) {
        std::size_t depth = 0;
        std::size_t commas = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            const char c = text[i];
            if (c == '(') {
                open_[depth++] = {static_cast<std::uint32_t>(i),
                                  static_cast<std::uint32_t>(commas)};
                close_[n_ - i] = 0;
            } else if (c == ')' && depth > 0) {
                const Open o = open_[--depth];
                close_[n_ - o.pos] = commas == o.commas ? static_cast<std::uint32_t>(n_ - i) : 0;
            } else if (c == ',') {
                ++commas;
            }
        }
    }
    // Distance from the end of the text of the ")" that closes the "(" at distance fromBack, or 0.
    std::size_t closeFromBack(std::size_t fromBack) { return close_[fromBack]; }

private:
    struct Open {
        std::uint32_t pos;
        std::uint32_t commas;
    };
    std::size_t n_;
    ScratchArray<std::uint32_t, 64> close_;
    ScratchArray<Open, 32> open_;
};

constexpr std::string_view kAfterParenthesis = "After Parenthesis : ";
constexpr std::string_view kFunctions = "      Functions   : ";
constexpr std::string_view kRootsPowers = "      Roots/Powers: ";
constexpr std::string_view kPercentages = "      Percentages : ";
constexpr std::string_view kDivMult = "      Div/Mult    : ";
constexpr std::string_view kAddSub = "      Add/Sub     : ";

// The "Show all work" lines of one part: the text after its parenthesis pass always, then the text
// after each later pass when that pass changed it. The switch is read at every line.
class Tracer {
public:
    explicit Tracer(const EvalContext& ctx) : ctx_(ctx) {}

    void afterParenthesis(const Part& w) {
        hasLast_ = false;
        if (!on()) return;
        emit(kAfterParenthesis, w.view());
        last_.assign(w.view());
        hasLast_ = true;
    }
    void afterPass(std::string_view label, const Part& w) {
        if (!on()) return;
        if (hasLast_ && w.view() == last_) return;
        emit(label, w.view());
        last_.assign(w.view());
        hasLast_ = true;
    }

private:
    bool on() const { return ctx_.settings.showWork && ctx_.trace != nullptr; }
    void emit(std::string_view label, std::string_view text) {
        line_.assign(label);
        line_.append(text);
        ctx_.trace->traceLine(line_);
    }

    const EvalContext& ctx_;
    std::string line_;
    std::string last_;
    bool hasLast_ = false;
};

// Everything after the parenthesis pass, for one part whose parentheses are done.
CalcError finishPart(Part& w, Tracer& tracer, const EvalContext& ctx, double& value) {
    tracer.afterParenthesis(w);
    // Which of the first passes have anything to do. None of the passes writes a letter, a
    // root, a square, a "^" or a "%" (they write numbers, "*" and signs), so what the part holds
    // now decides for all of them; a pass with nothing to act on changes nothing.
    bool letters = false, rootsSquares = false, powers = false, percents = false;
    for (const char c : w.view()) {
        letters |= c >= 'a' && c <= 'z';
        rootsSquares |= c == glyph::Root || c == glyph::Square;
        powers |= c == '^';
        percents |= c == '%';
    }
    if (letters) {
        if (const CalcError e = detail::functionPass(w, ctx); e != CalcError::None) return e;
    }
    tracer.afterPass(kFunctions, w);
    if (rootsSquares) {
        if (const CalcError e = detail::rootSquarePass(w); e != CalcError::None) return e;
    }
    if (powers) {
        if (const CalcError e = detail::powerPass(w); e != CalcError::None) return e;
    }
    tracer.afterPass(kRootsPowers, w);
    if (percents) {
        if (const CalcError e = detail::percentagePass(w); e != CalcError::None) return e;
    }
    tracer.afterPass(kPercentages, w);
    if (const CalcError e = detail::multiplyDividePass(w); e != CalcError::None) return e;
    tracer.afterPass(kDivMult, w);
    if (const CalcError e = detail::addSubtractPass(w); e != CalcError::None) return e;
    tracer.afterPass(kAddSub, w);
    // Whatever no pass consumed stays; only the number at the start counts.
    value = detail::operandValue(w, w.begin, w.end());
    return detail::checkOperand(value);
}

// A part being evaluated: its start, and its end as a distance from the end of the buffer.
struct Frame {
    std::size_t begin;
    std::size_t endFromBack;
};

std::size_t countOpen(const std::string& text) {
    std::size_t n = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while ((p = static_cast<const char*>(std::memchr(p, '(', static_cast<std::size_t>(end - p)))) !=
           nullptr) {
        ++n;
        ++p;
    }
    return n;
}

// "2(7)" -> "2*7", "5-(5)" -> "5-1*5", "(3)2" -> "3*2": the group text[open, after) becomes the
// value; a digit or point before it multiplies, a minus before it becomes a product with 1, and a
// digit or point after it multiplies. Returns where the search for the next "(" goes on.
std::size_t spliceGroup(Part& outer, std::size_t open, std::size_t after, std::string_view value,
                        double readBack) {
    std::string_view prefix;
    if (open > outer.begin) {
        const char before = outer.text[open - 1];
        if (detail::isDigitOrPoint(before)) {
            prefix = "*";
        } else if (before == '-') {
            prefix = "1*";
        }
    }
    const std::size_t end =
        detail::spliceText(outer, open, after, prefix, value, detail::restNeedsStar(outer, after));
    if (outer.known != nullptr) outer.known->add(end - value.size(), end, readBack);
    return end;
}

// True when text[begin, end) is the signed text form of a value put in place of "x" (" 3",
// "-1.5", " 1E-20"). Evaluating such a part gives back the same digits: the passes leave it as it
// is (a leading "-" computes 0 minus the number, which is the number) and 15 digits read and
// written again are the same 15 digits. The evaluator then splices the text, without its blank,
// directly.
bool isSubstitutedValue(const std::string& text, std::size_t begin, std::size_t end,
                        std::string_view substituted) {
    return !substituted.empty() && end - begin == substituted.size() &&
           std::memcmp(text.data() + begin, substituted.data(), substituted.size()) == 0;
}

// Evaluates the text in place. Each parenthesised part is evaluated as an expression of its own
// before the text around it goes on, exactly as a recursive evaluation would, trace lines
// included; the parts being worked on are kept on an explicit stack so that nesting depth costs
// no machine stack.
Evaluation evaluateBuffer(std::string& text, const EvalContext& ctx,
                          std::string_view substituted = {}, double substitutedValue = 0.0) {
    detail::rewriteEquation(text);
    detail::removeDif(text);
    // Parts never hold "=" or a "dif(" that these two could act on (both were dealt with in the
    // whole text), so the parts skip them.

    Tracer tracer(ctx);
    detail::KnownNumbers known;
    const std::size_t opens = countOpen(text);
    if (opens == 0) {
        Part w{text, 0, 0, &known};
        double value = 0.0;
        const CalcError e = finishPart(w, tracer, ctx, value);
        if (e != CalcError::None) return {0.0, e};
        return {value, CalcError::None};
    }

    CloseTable closes(text);
    ScratchArray<Frame, 16> frames(opens + 1);
    std::size_t depth = 0;
    frames[depth++] = {0, 0};
    std::size_t scan = 0;  // where the innermost part looks for its next "("
    for (;;) {
        Frame& f = frames[depth - 1];
        // "2(3+4)" -> "2*7", "5-(2+3)" -> "5-1*5", "(3)2" -> "3*2": the first "(" of the part and
        // what it closes are replaced by the value of the text between, whenever that "(" closes.
        const std::size_t end = text.size() - f.endFromBack;
        const void* found = std::memchr(text.data() + scan, '(', end - scan);
        if (found != nullptr) {
            const std::size_t p = static_cast<const char*>(found) - text.data();
            const std::size_t closeFromBack = closes.closeFromBack(text.size() - p);
            if (closeFromBack != 0) {
                const std::size_t close = text.size() - closeFromBack;
                if (isSubstitutedValue(text, p + 1, close, substituted)) {
                    // Such a part is its own value: no pass changes it, so it traces one line.
                    Part outer{text, f.begin, f.endFromBack, &known};
                    Part inner{text, p + 1, closeFromBack, &known};
                    tracer.afterParenthesis(inner);
                    scan = spliceGroup(outer, p, close + 1,
                                       substituted.substr(substituted[0] == ' ' ? 1 : 0),
                                       substitutedValue);
                    continue;
                }
                frames[depth++] = {p + 1, closeFromBack};
                scan = p + 1;
                continue;
            }
            // A "(" that cannot close ends this part's parenthesis pass: it and the rest stay
            // for the later passes, like any other text without a meaning.
        }

        Part w{text, f.begin, f.endFromBack, &known};
        double value = 0.0;
        if (const CalcError e = finishPart(w, tracer, ctx, value); e != CalcError::None)
            return {0.0, e};
        if (--depth == 0) return {value, CalcError::None};

        Part outer{text, frames[depth - 1].begin, frames[depth - 1].endFromBack, &known};
        const detail::NumberChars number = detail::formatNumber(value, false);
        scan = spliceGroup(outer, f.begin - 1, w.end() + 1, number.view(), number.readBack);
    }
}

}  // namespace

namespace {

// The text being rewritten lives in a buffer kept by the thread, so that an evaluation costs no
// allocation once the buffer has grown to the texts in use. An evaluation started while another
// holds it (a trace sink that evaluates) gets a buffer of its own.
class WorkBuffer {
public:
    WorkBuffer() {
        if (!inUse_) {
            inUse_ = true;
            owner_ = true;
            text_ = &shared_;
        }
    }
    ~WorkBuffer() {
        if (!owner_) return;
        // A very long text once does not keep its memory for the rest of the thread's life.
        if (shared_.capacity() > kKeep) std::string().swap(shared_);
        inUse_ = false;
    }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    std::string& text() { return *text_; }

private:
    static constexpr std::size_t kKeep = 4096;
    static thread_local std::string shared_;
    static thread_local bool inUse_;
    std::string own_;
    std::string* text_ = &own_;
    bool owner_ = false;
};

thread_local std::string WorkBuffer::shared_;
thread_local bool WorkBuffer::inUse_ = false;

// Writes text with every letter replaced by open, number and ")".
void substitute(std::string& work, std::string_view text, char letter, std::string_view number,
                bool oneAfterMinus) {
    work.clear();
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(letter, from);
        if (at == std::string_view::npos) break;
        work.append(text.substr(from, at - from));
        if (oneAfterMinus && at > 0 && text[at - 1] == '-') work.push_back('1');
        work.push_back('(');
        work.append(number);
        work.push_back(')');
        from = at + 1;
    }
    work.append(text.substr(from));
}

}  // namespace

Evaluation Evaluate(std::string_view text, const EvalContext& ctx) {
    WorkBuffer work;
    work.text().assign(text);
    return evaluateBuffer(work.text(), ctx);
}

// "x^2-4" at 3 -> "( 3)^2-4": every "x" becomes the value in signed text form, blank included,
// inside parentheses of its own.
Evaluation EvaluateAt(std::string_view text, double value, const EvalContext& ctx) {
    if (text.find('x') == std::string_view::npos) return Evaluate(text, ctx);
    if (const CalcError e = detail::checkFinite(value); e != CalcError::None) return {0.0, e};
    const detail::NumberChars number = detail::formatNumber(value, true);
    WorkBuffer work;
    substitute(work.text(), text, 'x', number.view(), false);
    return evaluateBuffer(work.text(), ctx, number.view(), number.readBack);
}

Evaluation EvaluateSubstituted(std::string_view text, char letter, double value,
                               const EvalContext& ctx) {
    const detail::NumberChars number = detail::formatNumber(value, false);
    WorkBuffer work;
    substitute(work.text(), text, letter, number.view(), true);
    // The number text of a value well inside the range of a double reads back as the same
    // digits, so a part holding just it is its own value (see isSubstitutedValue). An infinity
    // or NaN ("inf", "nan") and values at the edges of the range take the long way.
    const double magnitude = std::fabs(value);
    const bool selfReading = magnitude == 0 || (magnitude > 1e-300 && magnitude < 1e300);
    return evaluateBuffer(work.text(), ctx, selfReading ? number.view() : std::string_view{},
                          number.readBack);
}

}  // namespace curv
