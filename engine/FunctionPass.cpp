// The function pass: every function name and the number written right after it become the
// function's value. Arguments written in parentheses are plain numbers by now, so sin(30) is seen
// as sin30.

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/Program.h"

namespace curv::detail {

namespace {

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

// Every occurrence of one name, leftmost first: "2sin30+sin30" -> "2*.5+.5".
CalcError oneName(const View& in, Text& out, const Name& name, Recorder* rec,
                  const EvalContext& ctx) {
    Stream s(in, out, rec);
    const std::string_view text = in.text();
    const std::size_t len = name.text.size();
    for (std::size_t pos = text.find(name.text); pos != std::string_view::npos;
         pos = text.find(name.text, s.position())) {
        s.copyTo(pos);
        std::size_t argBegin = pos + len;
        for (;;) {
            const std::size_t argEnd = s.scanRight(argBegin);
            const Operand x = s.readInput(argBegin, argEnd);
            double value = 0.0;
            if (const CalcError e =
                    compute(OpKind::Function, name.fn, x.value, 0.0, ctx.settings.radian, value);
                e != CalcError::None) {
                if (rec != nullptr) rec->failedOp(OpKind::Function, name.fn, x, {}, e);
                return e;
            }
            const bool star = !s.outputEmpty() && isDigitOrPoint(s.lastOutput());
            const std::string_view prefix = star ? "*" : "";
            if (name.fn != Fn::FnInt) {
                s.splice(s.outputSize(), argEnd, prefix, OpKind::Function, name.fn, x, {}, value,
                         false);
                break;
            }
            // "2fnInt5+1" -> "2*+1": fnInt and its number vanish. That can join the text around
            // them into a new occurrence, which starts at most len - 1 characters before the
            // joint and comes first.
            s.spliceNothing(s.outputSize(), argEnd, prefix);
            if (star) break;
            const std::size_t tail = std::min(len - 1, s.outputSize());
            const std::size_t ahead = std::min(len - 1, s.size() - argEnd);
            char joint[16];
            std::memcpy(joint, s.outputData() + s.outputSize() - tail, tail);
            std::memcpy(joint + tail, s.data() + argEnd, ahead);
            const std::size_t q = std::string_view(joint, tail + ahead).find(name.text);
            if (q == std::string_view::npos || q >= tail) break;
            s.dropOutput(s.outputSize() - tail + q);
            argBegin = argEnd + (len - (tail - q));
            s.skipInput(argBegin);
        }
    }
    s.finish();
    return CalcError::None;
}

static_assert(kNames[0].text == "arcsin" && kNames[1].text == "arccos" &&
              kNames[2].text == "arctan" && kNames[3].text == "fnInt" && kNames[4].text == "abs" &&
              kNames[5].text == "sin" && kNames[6].text == "cos" && kNames[7].text == "tan" &&
              kNames[8].text == "log" && kNames[9].text == "ln");

// The name that starts at text[0, n), or nullptr. No two names can start at one place, so the
// first letter picks the few to compare.
const Name* nameAt(const char* text, std::size_t n) {
    auto is = [text, n](std::size_t k) {
        const std::string_view name = kNames[k].text;
        return name.size() <= n && std::string_view(text, name.size()) == name;
    };
    switch (text[0]) {
        case 'a':
            for (const std::size_t k : {0, 1, 2, 4}) {
                if (is(k)) return &kNames[k];
            }
            return nullptr;
        case 'f':
            return is(3) ? &kNames[3] : nullptr;
        case 's':
            return is(5) ? &kNames[5] : nullptr;
        case 'c':
            return is(6) ? &kNames[6] : nullptr;
        case 't':
            return is(7) ? &kNames[7] : nullptr;
        case 'l':
            return is(8) ? &kNames[8] : is(9) ? &kNames[9] : nullptr;
        default:
            return nullptr;
    }
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

// Every name at once, leftmost first, when that gives what one name after the other gives: each
// occurrence takes the name and the number after it and writes [*]value, and whether a "*" comes
// first depends only on the character before the name. That character is one the occurrences
// leave alone unless it ends the argument of an occurrence right before, and then a letter
// follows that argument. So as long as no argument is followed by a letter (and no fnInt, which
// joins text, is in the text) each occurrence sees the same text in either order and the output
// is the same. False, with out to be thrown away, when that does not hold, or when a function
// fails: which failure comes first depends on the order, and the names one by one decide it.
bool allNamesAtOnce(const View& in, Text& out, const EvalContext& ctx) {
    Stream s(in, out, nullptr);
    const char* const t = in.chars;
    const std::size_t n = in.size;
    std::size_t k = 0;
    while (k < n) {
        if (!isLower(t[k])) {
            ++k;
            continue;
        }
        const Name* name = nameAt(t + k, n - k);
        if (name == nullptr) {
            ++k;
            continue;
        }
        if (name->fn == Fn::FnInt) return false;
        s.copyTo(k);
        const std::size_t argBegin = k + name->text.size();
        const std::size_t argEnd = s.scanRight(argBegin);
        if (argEnd < n && isLower(t[argEnd])) return false;
        const Operand x = s.readInput(argBegin, argEnd);
        double value = 0.0;
        if (compute(OpKind::Function, name->fn, x.value, 0.0, ctx.settings.radian, value) !=
            CalcError::None)
            return false;
        const bool star = !s.outputEmpty() && isDigitOrPoint(s.lastOutput());
        s.splice(s.outputSize(), argEnd, star ? "*" : "", OpKind::Function, name->fn, x, {}, value,
                 false);
        k = argEnd;
    }
    s.finish();
    return true;
}

}  // namespace

bool functionNameAt(const char* text, std::size_t n, std::size_t& length, Fn& fn) {
    const Name* name = nameAt(text, n);
    if (name == nullptr) return false;
    length = name->text.size();
    fn = name->fn;
    return true;
}

// "2sin30+cos60" -> "2*.5+.5": each name with the number right after it becomes its value,
// leftmost first, every occurrence of one name before the next name; a digit or point right
// before the name multiplies ("2sin30" -> "2*.5"). fnInt and its number vanish.
CalcError functionPass(const View& in, Text& out, Text& scratch, Recorder* rec,
                       const EvalContext& ctx) {
    // While a program is recorded the names go one by one, as the program follows them.
    if (rec == nullptr && allNamesAtOnce(in, out, ctx)) return CalcError::None;
    View current = in;
    Text* target = &scratch;
    bool any = false;
    for (const Name& name : kNames) {
        if (current.text().find(name.text) == std::string_view::npos) continue;
        target = target == &scratch ? &out : &scratch;
        if (const CalcError e = oneName(current, *target, name, rec, ctx); e != CalcError::None)
            return e;
        current = viewOf(*target);
        any = true;
    }
    if (!any) {
        Stream s(in, out, rec);
        s.finish();
    } else if (target == &scratch) {
        std::swap(out, scratch);
    }
    return CalcError::None;
}

}  // namespace curv::detail
