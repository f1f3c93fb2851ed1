// Evaluate: the frame of passes, the parenthesis pass and the "Show all work" trace; EvaluateAt.

#include "engine/Engine.h"
#include "engine/ValueText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/DecimalRounding.h"
#include "engine/Program.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Replays are also built for a processor with SSE4.1 and fused multiply-add, chosen when the
// program starts on one (see replayRecorded).
#if defined(__x86_64__) && defined(__GNUC__)
#define CURV_FUSED_REPLAY 1
#else
#define CURV_FUSED_REPLAY 0
#endif

namespace curv {

namespace {

using detail::Operand;
using detail::Recorder;
using detail::Text;
using detail::View;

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
    ~Tracer() {
        if (traced_) ctx_.trace->evaluationEnded();
    }
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;

    [[gnu::always_inline]] void afterParenthesis(std::string_view text) {
        hasLast_ = false;
        if (on()) [[unlikely]]
            first(text);
    }
    [[gnu::always_inline]] void afterPass(std::string_view label, std::string_view text) {
        if (on()) [[unlikely]]
            next(label, text);
    }

    bool on() const { return ctx_.settings.showWork && ctx_.trace != nullptr; }

private:
    [[gnu::noinline]] void first(std::string_view text) {
        emit(kAfterParenthesis, text);
        last_.assign(text);
        hasLast_ = true;
    }
    [[gnu::noinline]] void next(std::string_view label, std::string_view text) {
        if (hasLast_ && text == last_) return;
        emit(label, text);
        last_.assign(text);
        hasLast_ = true;
    }
    void emit(std::string_view label, std::string_view text) {
        line_.assign(label);
        line_.append(text);
        ctx_.trace->traceLine(line_);
        traced_ = true;
    }

    const EvalContext& ctx_;
    std::string line_;
    std::string last_;
    bool hasLast_ = false;
    bool traced_ = false;
};

// A part whose parenthesis pass is running: where its text starts in the output (the "(" is never
// written), where its ")" stands in the input, and the first of its slots in the output.
struct Frame {
    std::size_t outStart;
    std::size_t inEnd;
    std::size_t slotStart;
    bool stopped;  // met a "(" that cannot close: the rest of the part stays as it is
};

// A "(" not yet closed while the closes are found, and the commas met before it.
struct Open {
    std::uint32_t pos;
    std::uint32_t commas;
};

// Everything one evaluation writes into, kept from one evaluation to the next by the thread so
// that an evaluation costs no allocation once the buffers have grown to the texts in use.
struct Workspace {
    Text input;    // the text after the whole-text rewrites, with the substituted values
    Text output;   // the parenthesis pass writes here
    Text a, b, c;  // the other passes write into these in turn
    std::string text;
    detail::Buffer<Frame> frames;
    detail::Buffer<std::uint32_t> closeAt;
    detail::Buffer<Open> opens;

    // A very long text once does not keep its memory for the rest of the thread's life.
    void shrink() {
        // A line of the longest length with values put in stays below this.
        constexpr std::size_t kKeep = 1 << 20;
        auto over = [](const Text& t) {
            return t.chars.capacity() > kKeep || t.slots.capacity() > kKeep / 16;
        };
        // One test in the common case, where every buffer is small: the flags are or-ed as
        // numbers, not tested one by one.
        const int any = int{over(input)} | int{over(output)} | int{over(a)} | int{over(b)} |
                        int{over(c)} | int{text.capacity() > kKeep} |
                        int{frames.capacity() > kKeep / 16} | int{closeAt.capacity() > kKeep} |
                        int{opens.capacity() > kKeep / 16};
        if (any == 0) return;
        for (Text* t : {&input, &output, &a, &b, &c}) {
            if (t->chars.capacity() > kKeep) t->chars.release();
            if (t->slots.capacity() > kKeep / 16) t->slots.release();
        }
        if (text.capacity() > kKeep) std::string().swap(text);
        if (frames.capacity() > kKeep / 16) frames.release();
        if (closeAt.capacity() > kKeep) closeAt.release();
        if (opens.capacity() > kKeep / 16) opens.release();
    }
};

// Lends the thread's workspace; an evaluation started while another holds it (a trace sink that
// evaluates) gets one of its own.
// The workspace of its own is made only then: the thread's is the one nearly every evaluation
// takes, and it costs nothing to lend.
class WorkspaceLease {
public:
    WorkspaceLease() {
        Shared& shared = tShared;
        if (!shared.inUse) {
            shared.inUse = true;
            ws_ = &shared.ws;
        } else {
            own_ = std::make_unique<Workspace>();
            ws_ = own_.get();
        }
    }
    ~WorkspaceLease() {
        if (own_ != nullptr) return;
        Shared& shared = tShared;
        shared.ws.shrink();
        shared.inUse = false;
    }
    WorkspaceLease(const WorkspaceLease&) = delete;
    WorkspaceLease& operator=(const WorkspaceLease&) = delete;

    Workspace& operator*() { return *ws_; }

private:
    struct Shared {
        Workspace ws;
        bool inUse = false;
    };
    static thread_local Shared tShared;
    std::unique_ptr<Workspace> own_;
    Workspace* ws_ = nullptr;
};

thread_local WorkspaceLease::Shared WorkspaceLease::tShared;

constexpr std::uint32_t kNoClose = 0xFFFFFFFF;

// The characters findCloses looks at.
struct CharSet {
    bool on[256];
};
constexpr CharSet kBracketOrComma = [] {
    CharSet s{};
    s.on[static_cast<unsigned char>('(')] = true;
    s.on[static_cast<unsigned char>(')')] = true;
    s.on[static_cast<unsigned char>(',')] = true;
    return s;
}();

// Where each "(" closes, found once for the whole text. A part closes at the first ")" that
// brings the depth back to its own, unless a "," stands anywhere inside: such a part, and one
// with no ")" at all, cannot close. The parenthesis pass never changes its input, so positions in
// it stay valid.
void findCloses(std::string_view text, Workspace& ws) {
    const std::size_t n = text.size();
    ws.closeAt.clear();
    // Only the entries at a "(" are ever read, and each is set when its "(" is met.
    std::uint32_t* const closeAt = ws.closeAt.room(n);
    ws.closeAt.grewBy(n);
    ws.opens.clear();
    std::uint32_t commas = 0;
    const char* const t = text.data();
    auto at = [&](std::size_t i) {
        const char c = t[i];
        if (c == '(') {
            closeAt[i] = kNoClose;
            ws.opens.push_back({static_cast<std::uint32_t>(i), commas});
        } else if (c == ')') {
            if (ws.opens.empty()) return;
            const Open open = ws.opens.back();
            ws.opens.pop_back();
            if (commas == open.commas) closeAt[open.pos] = static_cast<std::uint32_t>(i);
        } else {
            ++commas;
        }
    };
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen characters at a time; only the brackets and commas among them are looked at.
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('(')),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8(')'))),
                                           _mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
        for (auto m = static_cast<unsigned>(_mm_movemask_epi8(marks)); m != 0; m &= m - 1)
            at(i + static_cast<std::size_t>(std::countr_zero(m)));
    }
#endif
    for (; i < n; ++i) {
        if (kBracketOrComma.on[static_cast<unsigned char>(t[i])]) at(i);
    }
}

// What a character asks of the passes after the parenthesis pass, a bit for each: one look-up a
// character tells which passes have anything to do.
enum PassBits : std::uint8_t {
    kLetter = 1,
    kRootSquare = 2,
    kPower = 4,
    kPercent = 8,
    kProduct = 16,
    kSign = 32
};
struct PassTable {
    std::uint8_t bits[256];
};
constexpr PassTable kPassTable = [] {
    PassTable t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t.bits[c] = kLetter;
    t.bits[static_cast<unsigned char>(glyph::Root)] = kRootSquare;
    t.bits[static_cast<unsigned char>(glyph::Square)] = kRootSquare;
    t.bits[static_cast<unsigned char>('^')] = kPower;
    t.bits[static_cast<unsigned char>('%')] = kPercent;
    t.bits[static_cast<unsigned char>('*')] = kProduct;
    t.bits[static_cast<unsigned char>('/')] = kProduct;
    t.bits[static_cast<unsigned char>('+')] = kSign;
    t.bits[static_cast<unsigned char>('-')] = kSign;
    return t;
}();
unsigned passBits(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    unsigned bits = 0;
#ifdef __SSE2__
    // Sixteen characters at a time: a comparison for each kind, the marks gathered over the text
    // and told apart once at the end. The last block may overlap the one before it.
    if (n >= 16) {
        const __m128i zero = _mm_setzero_si128();
        __m128i letter = zero, rootSquare = zero, power = zero, percent = zero, product = zero,
                sign = zero;
        auto each = [&](const unsigned char* at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
            const __m128i fromA = _mm_sub_epi8(v, _mm_set1_epi8('a'));
            const __m128i z = _mm_set1_epi8(25);
            letter = _mm_or_si128(letter, _mm_cmpeq_epi8(_mm_max_epu8(fromA, z), z));
            rootSquare = _mm_or_si128(rootSquare, _mm_or_si128(is(glyph::Root), is(glyph::Square)));
            power = _mm_or_si128(power, is('^'));
            percent = _mm_or_si128(percent, is('%'));
            product = _mm_or_si128(product, _mm_or_si128(is('*'), is('/')));
            sign = _mm_or_si128(sign, _mm_or_si128(is('+'), is('-')));
        };
        std::size_t k = 0;
        for (; k + 16 <= n; k += 16)
            each(p + k);
        if (k < n) each(p + n - 16);
        auto any = [](__m128i m) { return _mm_movemask_epi8(m) != 0; };
        return (any(letter) ? kLetter : 0) | (any(rootSquare) ? kRootSquare : 0) |
               (any(power) ? kPower : 0) | (any(percent) ? kPercent : 0) |
               (any(product) ? kProduct : 0) | (any(sign) ? kSign : 0);
    }
#endif
    for (std::size_t k = 0; k < n; ++k)
        bits |= kPassTable.bits[p[k]];
    return bits;
}

// The passes after the parenthesis pass, for one part whose parentheses are done. The value is
// the leading number of what is left; `last` is that text.
CalcError finishPart(const View& part, Workspace& ws, Tracer& tracer, const EvalContext& ctx,
                     Recorder* rec, bool top, Operand& value, View& last) {
    tracer.afterParenthesis(part.text());
    // Which passes have anything to do. None of the passes writes a letter, a root, a square, a
    // "^" or a "%" (they write numbers, "*" and signs), so what the part holds now decides for
    // those; a pass with nothing to act on changes nothing.
    const unsigned holds = passBits(part.text());
    const bool letters = holds & kLetter, rootsSquares = holds & kRootSquare,
               powers = holds & kPower, percents = holds & kPercent;
    View current = part;
    const Text* held = nullptr;  // the buffer current lies in, when not the part
    // One pass from the current text into the other buffer, which then holds the current text.
    using Pass = CalcError (*)(const View&, Text&, Recorder*);
    auto run = [&](auto&& pass) {
        Text& out = held == &ws.a ? ws.b : ws.a;
        const CalcError e = pass(current, out);
        if (e == CalcError::None) {
            held = &out;
            current = detail::viewOf(out);
        }
        return e;
    };
    auto runPlain = [&](Pass pass) {
        return run([&](const View& in, Text& out) { return pass(in, out, rec); });
    };
    CalcError e = CalcError::None;
    if (letters) {
        e = run([&](const View& in, Text& out) {
            return detail::functionPass(in, out, ws.c, rec, ctx);
        });
        if (e != CalcError::None) return e;
    }
    tracer.afterPass(kFunctions, current.text());
    if (rootsSquares && (e = runPlain(detail::rootSquarePass)) != CalcError::None) return e;
    if (powers && (e = runPlain(detail::powerPass)) != CalcError::None) return e;
    tracer.afterPass(kRootsPowers, current.text());
    if (percents && (e = runPlain(detail::percentagePass)) != CalcError::None) return e;
    tracer.afterPass(kPercentages, current.text());
    const unsigned later = passBits(current.text());
    const bool products = later & kProduct;
    bool sums = later & kSign;
    // At the top, with nothing traced or recorded, the last result is the value and nothing
    // reads its text: when it is all that is left it is never written. A number alone needs no
    // sum: a sign at its start computes 0 minus the digits after it, the number again.
    detail::HeldValue final;
    detail::HeldValue* const holding = top && rec == nullptr && !tracer.on() ? &final : nullptr;
    if (products) {
        if ((e = run([&](const View& in, Text& out) {
                 return detail::multiplyDividePass(in, out, rec, sums ? nullptr : holding);
             })) != CalcError::None)
            return e;
        sums = !final.held && (passBits(current.text()) & kSign);
    }
    tracer.afterPass(kDivMult, current.text());
    if (top && rec != nullptr) rec->finalPassBegins();
    if (sums && (e = run([&](const View& in, Text& out) {
                     return detail::addSubtractPass(in, out, rec, holding);
                 })) != CalcError::None)
        return e;
    tracer.afterPass(kAddSub, current.text());
    // Whatever no pass consumed stays; only the number at the start counts.
    value =
        final.held ? Operand{Operand::Constant, 0, final.value} : detail::readView(current, rec);
    if ((e = detail::checkOperand(value.value)) != CalcError::None) {
        if (rec != nullptr) rec->endWithError(e);
        return e;
    }
    last = current;
    if (top && rec != nullptr) {
        const bool wholeText = current.slotCount == 1 && current.slots[0].pos == current.base &&
                               current.slots[0].end - current.base == current.size;
        rec->endWithValue(value, wholeText);
    }
    return CalcError::None;
}

// "2(7)" -> "2*7", "5-(5)" -> "5-1*5", "(3)2" -> "3*2": the value of a finished part is written
// where the part and its parentheses stood; a digit or point before it multiplies, a minus before
// it becomes a product with 1, and a digit or point after it multiplies.
// The number a finished part holds, when it is just one the evaluator wrote (blanks before it at
// most): it is written again as it stands, the same 15 digits. It is copied out first, as the
// part may lie in the output's own buffer.
struct KeptNumber {
    char chars[sizeof detail::NumberChars::data];
    std::size_t size = 0;
    double value = 0.0;
};

// True when chars[0, n) is exactly the number text the value is written as: a typed number that
// needs no rounding and stands in the form the writer would give it. With at most 15 significant
// digits and a first digit from the 1E-4 to the 1E+14 place, the value read from such a text
// written to 15 digits gives the same digits back, so the text is its own number text when it
// has the writer's shape: no zero before the point or ahead of the first digit, none after the
// last digit after the point, no point without digits after it, no exponent, "-" only before a
// value that is not zero, and "0" alone for zero.
bool isOwnNumberText(const char* chars, std::size_t n, double value) {
    std::size_t k = 0;
    if (k < n && chars[k] == '-') {
        if (value == 0) return false;
        ++k;
    }
    if (n - k == 1 && chars[k] == '0') return value == 0 && !std::signbit(value);
    auto digit = [&](std::size_t at) { return chars[at] >= '0' && chars[at] <= '9'; };
    int significant = 0;
    std::size_t whole = 0;  // digits before the point
    if (k < n && chars[k] >= '1' && chars[k] <= '9') {
        for (; k < n && digit(k); ++k, ++whole)
            ++significant;
        if (k == n) return significant <= 15;
    }
    if (k == n || chars[k] != '.') return false;
    ++k;
    if (k == n) return false;
    if (whole == 0) {
        int zeros = 0;
        for (; k < n && chars[k] == '0'; ++k)
            ++zeros;
        if (zeros > 3) return false;
    }
    for (; k < n && digit(k); ++k)
        ++significant;
    return k == n && chars[n - 1] != '0' && chars[n - 1] != '.' && significant <= 15;
}

// A part that is a number typed or put in, blanks before it at most, and its value: the number
// without the blanks when that is its own number text, else nothing.
std::string_view ownNumberText(std::string_view part, double value) {
    std::size_t p = 0;
    while (p < part.size() && part[p] == ' ')
        ++p;
    const std::size_t size = part.size() - p;
    if (size > 0 && size <= sizeof KeptNumber::chars &&
        isOwnNumberText(part.data() + p, size, value))
        return part.substr(p);
    return {};
}

KeptNumber keep(const View& last, const Operand& value) {
    KeptNumber kept;
    if (last.slotCount == 0) {
        const std::string_view own = ownNumberText(last.text(), value.value);
        if (own.empty()) return kept;
        kept.size = own.size();
        std::memcpy(kept.chars, own.data(), own.size());
        kept.value = value.value;
        return kept;
    }
    if (last.slotCount != 1) return kept;
    const detail::Slot& s = last.slots[0];
    const std::size_t p = s.pos - last.base;
    const std::size_t q = s.end - last.base;
    const double magnitude = std::fabs(s.value);
    bool blanks = q == last.size && q - p <= sizeof kept.chars && s.value == value.value &&
                  (magnitude == 0 || (magnitude > 1e-290 && magnitude < 1e290));
    for (std::size_t k = 0; blanks && k < p; ++k)
        blanks = last.chars[k] == ' ';
    if (blanks) {
        kept.size = q - p;
        std::memcpy(kept.chars, last.chars + p, kept.size);
        kept.value = s.value;
    }
    return kept;
}

// kept: the number text to write for the value when it is known already (empty: written here).
void writeGroup(Text& out, char before, const Operand& value, std::string_view kept, bool star,
                Recorder* rec) {
    if (detail::isDigitOrPoint(before)) {
        out.chars.push_back('*');
    } else if (before == '-') {
        out.chars.append("1*");
    }
    const std::size_t pos = out.chars.size();
    std::int32_t reg = detail::kConstant;
    if (rec != nullptr && value.kind != Operand::Constant) {
        // The part's value is a register's, or its negative; 15 digits well inside the range of
        // a double read back as themselves, so no rounding is needed.
        const double r = value.kind == Operand::Register ? value.value : -value.value;
        if (detail::shapeOf(r) & 8) {
            rec->fail();
        } else if (value.kind == Operand::Register) {
            reg = static_cast<std::int32_t>(value.reg);
        } else {
            const Operand of{Operand::Register, value.reg, r};
            reg = rec->op(detail::OpKind::Negate, detail::Fn::Abs, of, {},
                          value.value == 0 ? 0.0 : value.value);
        }
    }
    if (!kept.empty()) {
        out.chars.append(kept);
        out.slots.push_back({pos, out.chars.size(), value.value, reg});
        if (star) out.chars.push_back('*');
        return;
    }
    std::size_t size = 0;
    const double readBack =
        detail::writeNumber(value.value, out.chars.room(detail::kNumberRoom), size);
    out.chars.grewBy(size);
    out.slots.push_back({pos, out.chars.size(), readBack, reg});
    if (star) out.chars.push_back('*');
}

// Where the ")" stands that closes a part starting at t[from] which is blanks followed by digits
// and points only, at least one of them: such a part no pass after the parenthesis pass changes,
// and its value is its leading number. Nothing can open or stand between, so that ")" is the one
// the part closes at. npos for any other part.
std::size_t plainNumberClose(const char* t, std::size_t from, std::size_t n) {
    std::size_t k = from;
    while (k < n && t[k] == ' ')
        ++k;
    const std::size_t digits = k;
    while (k < n && detail::isDigitOrPoint(t[k]))
        ++k;
    return k > digits && k < n && t[k] == ')' ? k : std::string_view::npos;
}

// The value of part[from, to) read as an operand: the number the evaluator wrote there when one
// stands there whole, else the leading number of the characters.
double operandOf(const View& part, std::size_t from, std::size_t to) {
    for (std::size_t k = 0; k < part.slotCount; ++k) {
        const detail::Slot& s = part.slots[k];
        if (s.pos - part.base == from) {
            if (s.end - part.base == to) return s.value;
            break;
        }
    }
    return leadingNumber(std::string_view(part.chars + from, to - from));
}

// "(.5+1)", "(1.5*-.5)", "(4-.5²)": a part that is one of + - * / ^ between two numbers of
// digits and points, each with at most a "-" before it or a square after it, worked out without
// its passes, outside a trace and a recording. The passes would do just this: the operator's pass
// reads the two numbers (a "-" at the start of the part belongs to the first, one right after the
// operator to the second) and writes the result; before that, for + and -, the add pass takes a "-"
// at the start as 0 minus the number after it; after it a "-" the result starts with is 0 minus the
// rest, the result again. The part's text is then the result's number text, or, at the ends of the
// range where 15 digits need not read back as themselves, left to the passes (false). The code of a
// failing operator ends the evaluation as it would there. What quickPart made of a part: not one of
// its kind (No), worked out (Done, the result's text and value in kept), or a code that ends the
// evaluation (the code itself).
enum class QuickPart : std::int16_t { Done = -1, No = 0 };

// The result of a part worked out without its passes, written as the part's text would be: its
// number text and value in kept (Done). At the ends of the range, where 15 digits need not read
// back as themselves, the part is left to the passes (No).
[[gnu::always_inline]] inline QuickPart keptResult(double result, KeptNumber& kept) {
    std::size_t size = 0;
    const double readBack = detail::writeNumber(result, kept.chars, size);
    const double magnitude = std::fabs(readBack);
    if (magnitude != 0 && !(magnitude > 1e-290 && magnitude < 1e290)) return QuickPart::No;
    kept.size = size;
    kept.value = readBack;
    return QuickPart::Done;
}

[[gnu::noinline]] QuickPart quickPart(const View& part, KeptNumber& kept) {
    const char* const t = part.chars;
    const std::size_t n = part.size;
    auto digitsFrom = [&](std::size_t k) {
        while (k < n && detail::isDigitOrPoint(t[k]))
            ++k;
        return k;
    };
    std::size_t k = n > 0 && t[0] == '-' ? 1 : 0;
    const bool negativeFirst = k == 1;
    const std::size_t firstEnd = digitsFrom(k);
    if (firstEnd == k || firstEnd >= n) return QuickPart::No;
    // A square of the first number: the root and square pass, before any other, squares the
    // number before the glyph (with a "-" at the start of the part, which is left to the
    // passes).
    const bool firstSquared = t[firstEnd] == glyph::Square;
    if (firstSquared && negativeFirst) return QuickPart::No;
    const std::size_t opAt = firstSquared ? firstEnd + 1 : firstEnd;
    if (opAt >= n) return QuickPart::No;
    const char op = t[opAt];
    detail::OpKind kind;
    switch (op) {
        case '+':
            kind = detail::OpKind::Add;
            break;
        case '-':
            kind = detail::OpKind::Subtract;
            break;
        case '*':
            kind = detail::OpKind::Multiply;
            break;
        case '/':
            kind = detail::OpKind::Divide;
            break;
        case '^':
            kind = detail::OpKind::Power;
            break;
        default:
            return QuickPart::No;
    }
    k = opAt + 1;
    // "4-1*.5": a part written after a "-" stands as 1 times its value. For + and - the product
    // pass takes that before the add pass, which gives the second number rounded as written.
    const bool timesOne = (op == '+' || op == '-') && k + 1 < n && t[k] == '1' && t[k + 1] == '*';
    if (timesOne) k += 2;
    const std::size_t secondOperand = k;
    const bool negativeSecond = k < n && t[k] == '-';
    if (negativeSecond) ++k;
    const std::size_t secondBegin = k;
    const std::size_t secondEnd = digitsFrom(k);
    if (secondEnd == secondBegin) return QuickPart::No;
    // A square of the second number, which stands after an operator (or after a "-" that
    // follows a digit): the square takes the number alone. With a "-" of its own it is left to
    // the passes.
    const bool secondSquared = secondEnd < n && t[secondEnd] == glyph::Square;
    if (secondEnd + (secondSquared ? 1 : 0) != n || (secondSquared && negativeSecond))
        return QuickPart::No;
    auto squared = [&](double x, double& out) {
        double square = 0.0;
        const CalcError e =
            detail::compute(detail::OpKind::Square, detail::Fn::Abs, x, 0.0, false, square);
        out = e == CalcError::None ? detail::roundedValue(square) : 0.0;
        return e;
    };
    double firstSquare = 0.0;
    if (firstSquared) {
        if (const CalcError e = squared(operandOf(part, 0, firstEnd), firstSquare);
            e != CalcError::None)
            return static_cast<QuickPart>(e);
    }
    double secondSquare = 0.0;
    if (secondSquared) {
        if (const CalcError e = squared(operandOf(part, secondBegin, secondEnd), secondSquare);
            e != CalcError::None)
            return static_cast<QuickPart>(e);
    }
    double a = 0.0;
    if (firstSquared) {
        a = firstSquare;
    } else if (negativeFirst && (op == '+' || op == '-')) {
        double negated = 0.0;
        if (const CalcError e = detail::compute(detail::OpKind::Subtract, detail::Fn::Abs, 0.0,
                                                operandOf(part, 1, firstEnd), false, negated);
            e != CalcError::None)
            return static_cast<QuickPart>(e);
        a = detail::roundedValue(negated);
    } else {
        a = operandOf(part, 0, firstEnd);
    }
    double b = secondSquared ? secondSquare : operandOf(part, secondOperand, secondEnd);
    if (timesOne) {
        double product = 0.0;
        if (const CalcError e =
                detail::compute(detail::OpKind::Multiply, detail::Fn::Abs, 1.0, b, false, product);
            e != CalcError::None)
            return static_cast<QuickPart>(e);
        b = detail::roundedValue(product);
    }
    double result = 0.0;
    if (const CalcError e = detail::compute(kind, detail::Fn::Abs, a, b, false, result);
        e != CalcError::None)
        return static_cast<QuickPart>(e);
    return keptResult(result, kept);
}

// "(sin.5+cos.5)", "(ln3-2+abs-1)", "(√.5+√1.5+2√.5)": a part that is a sum and difference of
// terms, each a number of digits and points, or a function name or a root with such a number
// after it (for a name, a "-" before the number at most) and a number of digits and points before
// it at most, worked out without its passes, outside a trace and a recording. The function pass
// and then the root pass would write each value in place of its name or glyph (after a digit
// with a "*" before it, for the product pass to multiply), the add pass would then go from left
// to right: the first sign of each run before a number is the operator (a run at the start has 0
// before it), the second the number's own, each result rounded as written. A factor after a run
// of two signs or at the start after a sign (which the product would take in), runs of three
// signs, fnInt, and any failing function or operator are left to the passes (No), which decide
// the code; so are results at the ends of the range. The terms are found before anything is
// computed, so a part of another kind costs no function value.
QuickPart quickSum(const View& part, KeptNumber& kept, bool radian) {
    const char* const t = part.chars;
    const std::size_t n = part.size;
    struct Term {
        std::size_t factorEnd;  // the factor is t[begin of the term, factorEnd), if any
        std::size_t factorBegin;
        std::size_t begin, end;  // the number
        detail::OpKind kind;     // Function, Root, or Add for a number alone
        detail::Fn fn;
        char signs[2];
        std::size_t count;
    };
    constexpr std::size_t kMaxTerms = 24;
    Term terms[kMaxTerms];
    std::size_t found = 0;
    bool any = false;  // an operator, a function or a root
    auto digitsFrom = [&](std::size_t k) {
        while (k < n && detail::isDigitOrPoint(t[k]))
            ++k;
        return k;
    };
    std::size_t k = 0;
    while (k < n) {
        if (found == kMaxTerms) return QuickPart::No;
        Term& term = terms[found];
        term.count = 0;
        while (k < n && detail::isSign(t[k])) {
            if (term.count == 2) return QuickPart::No;
            term.signs[term.count++] = t[k++];
        }
        if (found > 0 && term.count == 0) return QuickPart::No;
        any |= term.count > 0;
        term.fn = detail::Fn::Abs;
        term.factorBegin = term.factorEnd = k;
        std::size_t digits = digitsFrom(k);
        const bool named =
            digits < n && ((t[digits] >= 'a' && t[digits] <= 'z') || t[digits] == glyph::Root);
        if (named) {
            if (digits > k) {
                // A factor: the product pass takes it with the value after it.
                if (term.count == 2 || (found == 0 && term.count == 1)) return QuickPart::No;
                term.factorEnd = digits;
            }
            k = digits;
            std::size_t length = 1;
            const bool root = t[k] == glyph::Root;
            if (!root && (!detail::functionNameAt(t + k, n - k, length, term.fn) ||
                          term.fn == detail::Fn::FnInt))
                return QuickPart::No;
            term.kind = root ? detail::OpKind::Root : detail::OpKind::Function;
            k += length;
            term.begin = k;
            if (!root && k < n && t[k] == '-') ++k;
            digits = digitsFrom(k);
            any = true;
        } else {
            term.kind = detail::OpKind::Add;
            term.begin = k;
        }
        if (digits == k || (digits < n && !detail::isSign(t[digits]))) return QuickPart::No;
        term.end = k = digits;
        ++found;
    }
    if (!any) return QuickPart::No;
    double value = 0.0;
    double raw = 0.0;  // the last result as computed, before its text rounds it
    for (std::size_t j = 0; j < found; ++j) {
        Term& term = terms[j];
        double magnitude = 0.0;
        if (term.kind != detail::OpKind::Add) {
            double result = 0.0;
            if (detail::compute(term.kind, term.fn, operandOf(part, term.begin, term.end), 0.0,
                                radian, result) != CalcError::None)
                return QuickPart::No;
            double written = detail::roundedValue(result);
            raw = result;
            if (term.factorEnd > term.factorBegin) {
                if (detail::compute(detail::OpKind::Multiply, detail::Fn::Abs,
                                    operandOf(part, term.factorBegin, term.factorEnd), written,
                                    false, result) != CalcError::None)
                    return QuickPart::No;
                written = detail::roundedValue(result);
                raw = result;
            }
            magnitude = std::fabs(written);
            // The signs the add pass meets before the digits: the run, then the value's own.
            if (written < 0) {
                if (term.count == 2) return QuickPart::No;
                term.signs[term.count++] = '-';
            }
        } else {
            magnitude = operandOf(part, term.begin, term.end);
            raw = magnitude;
        }
        if (term.count == 0) {
            value = magnitude;  // the first term, with no sign before it
            continue;
        }
        // A run at the start has 0 before it.
        const double left = j == 0 ? 0.0 : value;
        const double right = term.count == 2 && term.signs[1] == '-' ? -magnitude : magnitude;
        double result = 0.0;
        if (detail::compute(term.signs[0] == '+' ? detail::OpKind::Add : detail::OpKind::Subtract,
                            detail::Fn::Abs, left, right, false, result) != CalcError::None)
            return QuickPart::No;
        raw = result;
        value = detail::roundedValue(result);
    }
    return keptResult(raw, kept);
}

// "(√2.5)": a root of a number of digits and points alone, worked out without its pass outside
// a trace and a recording: the root pass writes the root's value where the glyph stood.
QuickPart quickRoot(const View& part, KeptNumber& kept) {
    for (std::size_t k = 1; k < part.size; ++k) {
        if (!detail::isDigitOrPoint(part.chars[k])) return QuickPart::No;
    }
    double result = 0.0;
    if (const CalcError e = detail::compute(detail::OpKind::Root, detail::Fn::Abs,
                                            operandOf(part, 1, part.size), 0.0, false, result);
        e != CalcError::None)
        return static_cast<QuickPart>(e);
    return keptResult(result, kept);
}

// A part of one of the kinds above worked out without its passes, or No. Only a part that
// ends in a digit or a point can be one.
inline QuickPart quickOf(const View& part, KeptNumber& kept, bool radian) {
    if (part.size < 2) return QuickPart::No;
    const char c = part.chars[0];
    if (part.chars[part.size - 1] == glyph::Square) {
        return part.size >= 4 && (detail::isDigitOrPoint(c) || c == '-') ? quickPart(part, kept)
                                                                         : QuickPart::No;
    }
    if (!detail::isDigitOrPoint(part.chars[part.size - 1])) return QuickPart::No;
    if (c == glyph::Root) {
        if (const QuickPart q = quickRoot(part, kept); q != QuickPart::No) return q;
    } else if (part.size >= 3 && (detail::isDigitOrPoint(c) || c == '-')) {
        if (const QuickPart q = quickPart(part, kept); q != QuickPart::No) return q;
    } else if (!(c >= 'a' && c <= 'z')) {
        return QuickPart::No;
    }
    return quickSum(part, kept, radian);
}

// Starts a part: its fields written in place.
[[gnu::always_inline]] inline void pushFrame(detail::Buffer<Frame>& frames, std::size_t outStart,
                                             std::size_t inEnd, std::size_t slotStart) {
    Frame* const f = frames.room(1);
    f->outStart = outStart;
    f->inEnd = inEnd;
    f->slotStart = slotStart;
    f->stopped = false;
    frames.grewBy(1);
}

// Evaluates ws.input. Each parenthesised part is evaluated as an expression of its own before the
// text around it goes on, exactly as a recursive evaluation would, trace lines included; the
// parts being worked on are kept on an explicit stack so that nesting depth costs no machine
// stack, and the text is read once from left to right.
Evaluation evaluateInput(Workspace& ws, const EvalContext& ctx, Recorder* rec) {
    Tracer tracer(ctx);
    const Text& in = ws.input;
    const std::size_t n = in.chars.size();
    Operand value;
    View last;
    if (std::memchr(in.chars.data(), '(', n) == nullptr) {
        if (const CalcError e =
                finishPart(detail::viewOf(in), ws, tracer, ctx, rec, true, value, last);
            e != CalcError::None)
            return {0.0, e};
        return {value.value, CalcError::None};
    }

    bool closesFound = false;  // found when a part other than a number alone needs them
    // The last part that was a number alone (its characters lie in the input, which the
    // parenthesis pass never changes), its value and its own number text if it is one.
    struct {
        std::string_view text;
        double value = 0.0;
        std::string_view own;
    } typed;
    Text& out = ws.output;
    out.clear();
    ws.frames.clear();
    pushFrame(ws.frames, 0, n, 0);
    std::size_t i = 0;       // read position in the input
    std::size_t cursor = 0;  // first input slot at or after it
    // Copies input[i, k) to the output; k never falls inside a number.
    auto copyTo = [&](std::size_t k) {
        const std::size_t shift = out.chars.size();
        out.chars.append(in.chars.data() + i, k - i);
        for (; cursor < in.slots.size() && in.slots[cursor].pos < k; ++cursor) {
            detail::Slot s = in.slots[cursor];
            s.pos = s.pos - i + shift;
            s.end = s.end - i + shift;
            out.slots.push_back(s);
        }
        i = k;
    };
    for (;;) {
        Frame& f = ws.frames.back();
        if (!f.stopped) {
            // "2(3+4)" -> "2*7": the first "(" of the part and what it closes are replaced by
            // the value of the text between, whenever that "(" closes.
            const void* found = std::memchr(in.chars.data() + i, '(', f.inEnd - i);
            if (found != nullptr) {
                const std::size_t p = static_cast<const char*>(found) - in.chars.data();
                copyTo(p);
                if (rec == nullptr && !tracer.on()) {
                    // "( .5)": a part that is a number alone, digits and a point with blanks
                    // before them, has no pass to run and nothing to trace: its value is the
                    // number, written in its place at once.
                    const std::size_t close = plainNumberClose(in.chars.data(), p + 1, n);
                    if (close != std::string_view::npos &&
                        (cursor == in.slots.size() || in.slots[cursor].pos > close)) {
                        const std::string_view inner(in.chars.data() + p + 1, close - p - 1);
                        // A value put in place of a letter stands in many such parts with the
                        // same characters: the last one read is remembered.
                        if (inner != typed.text) {
                            typed.text = inner;
                            typed.value = leadingNumber(inner);
                            typed.own = ownNumberText(inner, typed.value);
                        }
                        const double v = typed.value;
                        if (const CalcError e = detail::checkOperand(v); e != CalcError::None)
                            return {0.0, e};
                        const char before =
                            out.chars.size() > f.outStart ? out.chars[out.chars.size() - 1] : '\0';
                        i = close + 1;
                        const bool star = i < f.inEnd && detail::isDigitOrPoint(in.chars[i]);
                        writeGroup(out, before, Operand{Operand::Constant, 0, v}, typed.own, star,
                                   nullptr);
                        continue;
                    }
                }
                if (!closesFound) {
                    findCloses(in.chars.view(), ws);
                    closesFound = true;
                }
                if (const std::uint32_t close = ws.closeAt[p]; close != kNoClose) {
                    i = p + 1;
                    pushFrame(ws.frames, out.chars.size(), close, out.slots.size());
                    continue;
                }
                // A "(" that cannot close ends this part's parenthesis pass: it and the rest
                // stay for the later passes, like any other text without a meaning.
                f.stopped = true;
            }
        }
        copyTo(f.inEnd);
        const Frame done = f;
        const View part{out.chars.data() + done.outStart, out.chars.size() - done.outStart,
                        out.slots.data() + done.slotStart, out.slots.size() - done.slotStart,
                        done.outStart};
        const bool quiet = rec == nullptr && !tracer.on();
        KeptNumber kept;
        bool quick = false;
        if (quiet && part.slotCount == 1 && part.slots[0].pos == part.base &&
            part.slots[0].end == part.base + part.size) {
            // "(( .5))": a part that is just one number the evaluator wrote. No pass changes
            // its value: the only one it can call for, a sign at its start, computes 0 minus the
            // digits after it, which is the number again, written the same.
            value = Operand{Operand::Constant, 0, part.slots[0].value};
            last = part;
        } else if (const QuickPart q =
                       quiet ? quickOf(part, kept, ctx.settings.radian) : QuickPart::No;
                   q != QuickPart::No) {
            if (q != QuickPart::Done) return {0.0, static_cast<CalcError>(q)};
            value = Operand{Operand::Constant, 0, kept.value};
            quick = true;
        } else if (const CalcError e =
                       finishPart(part, ws, tracer, ctx, rec, ws.frames.size() == 1, value, last);
                   e != CalcError::None) {
            return {0.0, e};
        }
        ws.frames.pop_back();
        if (ws.frames.empty()) return {value.value, CalcError::None};
        const Frame& outer = ws.frames.back();
        const char before = done.outStart > outer.outStart ? out.chars[done.outStart - 1] : '\0';
        if (!quick) kept = keep(last, value);
        out.chars.resize(done.outStart);
        out.slots.resize(done.slotStart);
        i = done.inEnd + 1;  // past the ")"
        for (; cursor < in.slots.size() && in.slots[cursor].pos < i; ++cursor) {
        }
        const bool star = i < outer.inEnd && detail::isDigitOrPoint(in.chars[i]);
        writeGroup(out, before, value, std::string_view(kept.chars, kept.size), star, rec);
    }
}

// "-x^2" at 3 -> "-1(3)^2" (with oneAfterMinus), "x^2" at 3 -> "( 3)^2": every letter becomes
// "(", the number and ")"; the numbers are slots holding `reg` (the blank of the signed text form
// stays outside them).
void substitute(Text& work, std::string_view text, char letter, std::string_view number,
                double readBack, bool oneAfterMinus, std::int32_t reg) {
    work.clear();
    const std::size_t skip = !number.empty() && number[0] == ' ' ? 1 : 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(letter, from);
        if (at == std::string_view::npos) break;
        work.chars.append(text.substr(from, at - from));
        if (oneAfterMinus && at > 0 && text[at - 1] == '-') work.chars.push_back('1');
        work.chars.push_back('(');
        const std::size_t pos = work.chars.size() + skip;
        work.chars.append(number);
        if (reg != detail::kNotANumber)
            work.slots.push_back({pos, work.chars.size(), readBack, reg});
        work.chars.push_back(')');
        from = at + 1;
    }
    work.chars.append(text.substr(from));
}

void substitute(Text& work, std::string_view text, char letter, const detail::NumberChars& number,
                bool oneAfterMinus, std::int32_t reg) {
    substitute(work, text, letter, number.view(), number.readBack, oneAfterMinus, reg);
}

}  // namespace

namespace detail {

// A text evaluated with a value put in, and the programs recorded for it.
struct CachedProgram {
    bool used = false;
    bool substituted = false;  // EvaluateSubstituted (else EvaluateAt)
    char letter = 0;
    bool radian = false;  // functions of numbers fixed by the text were computed in this mode
    std::string text;
    bool holdsLetter = false;
    // A value or a result of another shape (a curve crossing zero, a value beyond 1E+290) takes
    // the text another way, and its program is a variant of its own: the variants
    // recorded last are kept side by side, so that a plot crossing zero reads its text once per
    // shape rather than at every crossing. The one that replayed last is tried first.
    static constexpr std::size_t kVariants = 4;
    Program variants[kVariants];
    bool replayable[kVariants] = {};
    std::size_t count = 0;        // variants recorded
    std::size_t latest = 0;       // the variant replayed or recorded last
    std::size_t next = 0;         // where the next recording goes
    std::uint8_t valueScale = 0;  // the decade the value had the last time (roundedAtScale)
    std::size_t recordings = 0;   // programs recorded for the text

    // A variant to record into, the one recorded longest ago making room.
    Program& recordInto() {
        ++recordings;
        latest = next;
        next = (next + 1) % kVariants;
        if (count < kVariants) ++count;
        replayable[latest] = false;
        return variants[latest];
    }

    // For another text, or the same in another angle mode: nothing recorded.
    void reset(std::string_view newText, bool isSubstituted, char newLetter, bool isRadian) {
        used = true;
        substituted = isSubstituted;
        letter = newLetter;
        radian = isRadian;
        text.assign(newText);
        holdsLetter = text.find(newLetter) != std::string::npos;
        recordings = 0;
        forget();
    }
    void forget() {
        count = 0;
        latest = 0;
        next = 0;
        for (std::size_t k = 0; k < kVariants; ++k) {
            replayable[k] = false;
            variants[k].clear();
            // A program for a very long text once does not keep its memory.
            if (variants[k].ops.capacity() > (1u << 16)) std::vector<Op>().swap(variants[k].ops);
            if (variants[k].file.capacity() > (1u << 17))
                std::vector<double>().swap(variants[k].file);
        }
    }
};

namespace {

// What one operator of a replay gave: its rounded result and that result's shape, or a code.
struct Step {
    double value;
    CalcError error;
    std::uint8_t shape;
};

// An operator the quick way does not serve: through compute(), then rounded as its text reads
// back (by the decade it had the last time where it can, and that decade kept up to date). Kept
// out of the loop, which then holds its values in registers; built for each kind of replay.
template <bool kFused>
[[gnu::always_inline]] inline Step generalStepWith(Op& op, double a, double b, bool radian) {
    double v = 0.0;
    if (const CalcError e = compute(op.kind, op.fn, a, b, radian, v); e != CalcError::None)
        return {0.0, e, 0};
    if (op.kind == OpKind::Negate || (op.kind == OpKind::Function && op.fn == Fn::Abs)) {
        // The magnitude or negative of a number that reads back as itself does too.
        return {v, CalcError::None, programShapeOf(v)};
    }
    if (double quick = 0.0; roundedSignedAtScale<kFused>(v, op.scale, quick))
        return {quick, CalcError::None, static_cast<std::uint8_t>(v < 0 ? 1 : 2)};
    std::uint8_t shape = 0;
    v = rounded15(v, shape, shapeOf);
    op.scale = static_cast<std::uint8_t>(scale15(v));
    return {v, CalcError::None, static_cast<std::uint8_t>(shape & kProgramShapeBits)};
}
[[gnu::noinline]] Step generalStep(Op& op, double a, double b, bool radian) {
    return generalStepWith<false>(op, a, b, radian);
}
#if CURV_FUSED_REPLAY
[[gnu::noinline, gnu::target("sse4.1,fma")]] Step generalStepFused(Op& op, double a, double b,
                                                                   bool radian) {
    return generalStepWith<true>(op, a, b, radian);
}
#endif

}  // namespace

// Runs a program for a value already rounded as its text reads back. False when the program
// cannot say (a shape differs, or the recording ended where this value goes on).
// shape: programShapeOf(rounded). Inline in its one caller, which tries the variants of a text;
// kFused as roundedSignedAtScale has it.
template <bool kFused>
[[gnu::always_inline]] inline bool replay(Program& p, double rounded, std::uint8_t shape,
                                          bool radian, Evaluation& out) {
    if (p.end == Program::End::Unknown && p.ops.empty()) return false;
    if (shape != p.valueShape) return false;
    double* const r = p.file.data();
    r[0] = rounded;
    // The result just computed, kept at hand: most operators read the one before them, and the
    // chain of results then need not wait for the register file.
    std::uint32_t lastDest = 0;
    double last = rounded;
    for (Op& op : p.ops) {
        const double ra = op.a == lastDest ? last : r[op.a];
        const double rb = op.b == lastDest ? last : r[op.b];
        const double a = op.negate & 1 ? -ra : ra;
        const double b = op.negate & 2 ? -rb : rb;
        // The quick way: the four operations and squares exactly as compute() has them, the
        // result rounded at the decade it had the last time. Every other operator, every code
        // and every result that is zero, not finite, beyond 1E-8 to 1E+15 or in another decade
        // takes the general way. (An operand that is not finite, a typed 1E400, makes the result
        // of these zero or not finite too.)
        double v = 0.0;
        bool quick = true;
        switch (op.kind) {
            case OpKind::Add:
                v = a + b;
                break;
            case OpKind::Subtract:
                v = a - b;
                break;
            case OpKind::Multiply:
                v = a * b;
                break;
            case OpKind::Divide:
                v = a / b;
                break;
            case OpKind::Power:
                quick = b == 2;
                if (quick) v = powerOfTwo(a);
                break;
            default:
                quick = false;
                break;
        }
        std::uint8_t got = 0;
        if (double rounded = 0.0; quick && roundedSignedAtScale<kFused>(v, op.scale, rounded))
            [[likely]] {
            got = v < 0 ? 1 : 2;
            v = rounded;
        } else {
#if CURV_FUSED_REPLAY
            const Step step =
                kFused ? generalStepFused(op, a, b, radian) : generalStep(op, a, b, radian);
#else
            const Step step = generalStep(op, a, b, radian);
#endif
            if (step.error != CalcError::None) {
                out = {0.0, step.error};
                return true;
            }
            v = step.value;
            got = step.shape;
        }
        if (op.shape != kAnyShape && got != op.shape) return false;
        r[op.dest] = v;
        lastDest = op.dest;
        last = v;
    }
    switch (p.end) {
        case Program::End::Value:
            out = {p.resultNegated ? -r[p.result] : r[p.result], CalcError::None};
            return true;
        case Program::End::Error:
            out = {0.0, p.error};
            return true;
        default:
            return false;
    }
}

}  // namespace detail

namespace {

using detail::CachedProgram;

// Programs recorded for the texts last evaluated with a value put in, so that the plot and the
// root finder, which evaluate one text at many values, read each text once per shape. A handful
// of entries keeps every curve of a plot with its restrictions, or a solve beside it, recorded;
// the entry used longest ago makes room.
class ProgramCache {
public:
    // The entry of the text, or nullptr.
    CachedProgram* lookup(std::string_view text, bool substituted, char letter, bool radian) {
        auto matches = [&](const CachedProgram& c) {
            return c.used && c.substituted == substituted && c.letter == letter &&
                   c.radian == radian && c.text.size() == text.size() &&
                   std::memcmp(c.text.data(), text.data(), text.size()) == 0;
        };
        if (matches(entries_[latest_])) return &entries_[latest_];
        for (std::size_t k = 0; k < kEntries; ++k) {
            if (k != latest_ && matches(entries_[k])) {
                touch(k);
                return &entries_[k];
            }
        }
        return nullptr;
    }

    // The entry of the text, made afresh (nothing recorded) when there was none.
    CachedProgram& find(std::string_view text, bool substituted, char letter, bool radian) {
        if (CachedProgram* c = lookup(text, substituted, letter, radian)) return *c;
        std::size_t oldest = 0;
        for (std::size_t k = 1; k < kEntries; ++k) {
            if (stamps_[k] < stamps_[oldest]) oldest = k;
        }
        touch(oldest);
        entries_[oldest].reset(text, substituted, letter, radian);
        return entries_[oldest];
    }

    // Lends the programs recorded for the text of `into` (in its mode) to a caller that keeps
    // them with it: they change places with what `into` holds. False when there are none.
    bool lend(CachedProgram& into) {
        CachedProgram* c = lookup(into.text, into.substituted, into.letter, into.radian);
        if (c == nullptr || c->count == 0) return false;
        std::swap(*c, into);
        c->used = false;
        return true;
    }
    // Takes programs back from a caller done with them, for the next caller of the same text.
    void takeBack(CachedProgram& from) {
        std::swap(find(from.text, from.substituted, from.letter, from.radian), from);
    }

    bool inUse = false;  // a replay or a recording runs (a trace sink may evaluate meanwhile)

private:
    void touch(std::size_t k) {
        latest_ = k;
        stamps_[k] = ++clock_;
    }

    static constexpr std::size_t kEntries = 8;
    CachedProgram entries_[kEntries];
    std::uint64_t stamps_[kEntries] = {};
    std::uint64_t clock_ = 0;
    std::size_t latest_ = 0;
};

thread_local ProgramCache tProgramCache;

// A replay of one of the text's programs, when the value has the shapes one was recorded with.
// False: the text must be read. The value is finite.
template <bool kFused>
[[gnu::always_inline]] inline bool replayVariants(CachedProgram& cached, double value, bool radian,
                                                  Evaluation& out) {
    std::uint8_t shape = 0;
    double rounded = 0.0;
    if (detail::roundedSignedAtScale<kFused>(value, cached.valueScale, rounded)) [[likely]] {
        shape = value < 0 ? 1 : 2;
    } else {
        rounded = detail::rounded15(value, shape, detail::shapeOf);
        shape &= detail::kProgramShapeBits;
        cached.valueScale = static_cast<std::uint8_t>(detail::scale15(rounded));
    }
    // The variant that replayed last first, then the others.
    for (std::size_t n = 0, k = cached.latest; n < cached.count; ++n) {
        if (cached.replayable[k] &&
            detail::replay<kFused>(cached.variants[k], rounded, shape, radian, out)) {
            cached.latest = k;
            return true;
        }
        if (++k == cached.count) k = 0;
    }
    return false;
}

template <bool kFused>
[[gnu::always_inline]] inline bool replayRecordedWith(std::string_view text, char letter,
                                                      double value, bool substituted,
                                                      const EvalContext& ctx, Evaluation& out) {
    if ((ctx.settings.showWork && ctx.trace != nullptr) || !std::isfinite(value)) return false;
    ProgramCache& cache = tProgramCache;
    if (cache.inUse) return false;
    CachedProgram* cached = cache.lookup(text, substituted, letter, ctx.settings.radian);
    if (cached == nullptr || cached->count == 0) return false;
    cache.inUse = true;
    const bool done = replayVariants<kFused>(*cached, value, ctx.settings.radian, out);
    cache.inUse = false;
    return done;
}

// The replays are built twice: for any x86-64 processor, and for one with SSE4.1 and fused
// multiply-add, where each rounding waits on fewer instructions (roundedSignedAtScale). The
// processor decides once.
#if CURV_FUSED_REPLAY
inline bool fusedReplays() {
    static const bool fuses = detail::processorFuses();
    return fuses;
}
[[gnu::target("sse4.1,fma")]] bool replayRecordedFused(std::string_view text, char letter,
                                                       double value, bool substituted,
                                                       const EvalContext& ctx, Evaluation& out) {
    return replayRecordedWith<true>(text, letter, value, substituted, ctx, out);
}
#endif

// The quick way for a text whose program is recorded in the thread's cache.
bool replayRecorded(std::string_view text, char letter, double value, bool substituted,
                    const EvalContext& ctx, Evaluation& out) {
#if CURV_FUSED_REPLAY
    if (fusedReplays()) return replayRecordedFused(text, letter, value, substituted, ctx, out);
#endif
    return replayRecordedWith<false>(text, letter, value, substituted, ctx, out);
}

// The text after the whole-text rewrites, into ws.input: a text with neither an "=" nor a "dif("
// is copied as it is.
void writeRewritten(Workspace& ws, std::string_view text) {
    if (text.find('=') == std::string_view::npos && text.find("dif(") == std::string_view::npos) {
        ws.input.chars.assign(text);
        return;
    }
    ws.text.assign(text);
    detail::rewriteEquation(ws.text);
    detail::removeDif(ws.text);
    ws.input.chars.assign(ws.text);
}

// The way every value can take: its number text written into the text (signed, with a blank, for
// EvaluateAt; the number text form after a "1" for EvaluateSubstituted), then every step of
// Evaluate on the result.
Evaluation evaluateWritten(std::string_view text, char letter, double value, bool withBlank,
                           const EvalContext& ctx) {
    WorkspaceLease lease;
    Workspace& ws = *lease;
    substitute(ws.input, text, letter, detail::formatNumber(value, withBlank), !withBlank,
               detail::kNotANumber);
    ws.text.assign(ws.input.chars.view());
    detail::rewriteEquation(ws.text);
    detail::removeDif(ws.text);
    ws.input.chars.assign(ws.text);
    return evaluateInput(ws, ctx, nullptr);
}

// Evaluates the text of `cached` with the value put in, recording a program for its shapes. The
// value is finite and the evaluation is not traced.
Evaluation recordWithValue(CachedProgram& cached, double value, const EvalContext& ctx) {
    const bool withBlank = !cached.substituted;
    // The equation rewrite commutes with putting the value in (a number holds no "="), so it
    // runs first and the value's positions need no remapping; "dif(", which would cut through
    // them, leaves the text to the plain way.
    WorkspaceLease lease;
    Workspace& ws = *lease;
    const detail::NumberChars number = detail::formatNumber(value, withBlank);
    ws.text.assign(cached.text);
    detail::rewriteEquation(ws.text);
    substitute(ws.input, ws.text, cached.letter, number, cached.substituted, 0);
    if (ws.input.chars.find("dif(") == std::string::npos) {
        const std::size_t variant = cached.next;
        Recorder rec(cached.recordInto());
        rec.valueRegister(number.readBack);
        const Evaluation result = evaluateInput(ws, ctx, &rec);
        cached.replayable[variant] = rec.ok();
        return result;
    }
    cached.count = 0;  // never recorded: the text always takes the plain way
    return evaluateWritten(cached.text, cached.letter, value, withBlank, ctx);
}

// EvaluateAt (the signed text form goes in, withBlank) and EvaluateSubstituted (the number text
// form, with "1" before it after a "-").
Evaluation evaluateWithValue(std::string_view text, char letter, double value, bool withBlank,
                             const EvalContext& ctx) {
    const bool substituted = !withBlank;
    const bool tracing = ctx.settings.showWork && ctx.trace != nullptr;
    ProgramCache& cache = tProgramCache;
    if (!tracing && !cache.inUse) {
        cache.inUse = true;
        struct Release {
            bool& flag;
            ~Release() { flag = false; }
        } release{cache.inUse};
        return recordWithValue(cache.find(text, substituted, letter, ctx.settings.radian), value,
                               ctx);
    }
    return evaluateWritten(text, letter, value, withBlank, ctx);
}
}  // namespace

RecordedText::RecordedText(std::string_view text, char letter, Form form)
    : programs_(std::make_unique<detail::CachedProgram>()) {
    programs_->reset(text, form == Form::Substituted, letter, false);
    programs_->used = false;  // no mode yet: the first evaluation gives it
}
// What it recorded goes back to the thread's cache: the same text kept again (the next solve of
// one equation, the next plot of one curve) starts with it.
RecordedText::~RecordedText() {
    if (programs_ != nullptr && programs_->count > 0 && !tProgramCache.inUse)
        tProgramCache.takeBack(*programs_);
}
RecordedText::RecordedText(RecordedText&&) noexcept = default;
RecordedText& RecordedText::operator=(RecordedText&&) noexcept = default;

const std::string& RecordedText::text() const {
    return programs_->text;
}
char RecordedText::letter() const {
    return programs_->letter;
}

std::size_t RecordedText::recordings() const {
    return programs_->recordings;
}

namespace {

template <bool kFused>
[[gnu::always_inline]] inline Evaluation recordedAt(CachedProgram& c, double value,
                                                    const EvalContext& ctx) {
    const bool tracing = ctx.settings.showWork && ctx.trace != nullptr;
    // Traced evaluations, values that are not numbers and a text without the letter take the
    // plain way, as they do there.
    if (tracing || !std::isfinite(value) || (!c.substituted && !c.holdsLetter))
        return c.substituted ? EvaluateSubstituted(c.text, c.letter, value, ctx)
                             : EvaluateAt(c.text, value, ctx);
    if (c.radian != ctx.settings.radian || !c.used) {
        c.radian = ctx.settings.radian;
        c.forget();
        c.used = true;
        // Programs the thread recorded for the text before are borrowed.
        if (!tProgramCache.inUse) tProgramCache.lend(c);
    }
    if (Evaluation out; c.count > 0 && replayVariants<kFused>(c, value, c.radian, out)) return out;
    return recordWithValue(c, value, ctx);
}

#if CURV_FUSED_REPLAY
[[gnu::target("sse4.1,fma")]] Evaluation recordedAtFused(CachedProgram& c, double value,
                                                         const EvalContext& ctx) {
    return recordedAt<true>(c, value, ctx);
}
#endif

}  // namespace

Evaluation RecordedText::at(double value, const EvalContext& ctx) {
#if CURV_FUSED_REPLAY
    if (fusedReplays()) return recordedAtFused(*programs_, value, ctx);
#endif
    return recordedAt<false>(*programs_, value, ctx);
}

std::string SubstituteValue(std::string_view body, char letter, std::string_view valueText) {
    Text work;
    substitute(work, body, letter, valueText, 0.0, true, detail::kNotANumber);
    return std::string(work.chars.view());
}

Evaluation Evaluate(std::string_view text, const EvalContext& ctx) {
    WorkspaceLease lease;
    Workspace& ws = *lease;
    ws.input.clear();
    writeRewritten(ws, text);
    return evaluateInput(ws, ctx, nullptr);
}

// "x^2-4" at 3 -> "( 3)^2-4": every "x" becomes the value in signed text form, blank included,
// inside parentheses of its own.
Evaluation EvaluateAt(std::string_view text, double value, const EvalContext& ctx) {
    // Only a text with an "x" is ever recorded.
    if (Evaluation out; replayRecorded(text, 'x', value, false, ctx, out)) return out;
    if (text.find('x') == std::string_view::npos) return Evaluate(text, ctx);
    if (const CalcError e = detail::checkFinite(value); e != CalcError::None) return {0.0, e};
    return evaluateWithValue(text, 'x', value, true, ctx);
}

// "y^2-y" at 2 -> "(2)^2-1(2)".
Evaluation EvaluateSubstituted(std::string_view text, char letter, double value,
                               const EvalContext& ctx) {
    if (Evaluation out; replayRecorded(text, letter, value, true, ctx, out)) return out;
    if (!std::isfinite(value)) {
        // "inf" and "nan" are letters, not numbers: the text is evaluated as written.
        return evaluateWritten(text, letter, value, false, ctx);
    }
    return evaluateWithValue(text, letter, value, false, ctx);
}

}  // namespace curv
