// Whole-text rewrites: preparing typed text, and the two rewrites that run once at the start of
// an evaluation (equations and the dif construct).

#include "engine/Engine.h"
#include "engine/WorkText.h"

namespace curv {

namespace {

constexpr std::string_view kPiText = "(3.14159265358979)";
constexpr std::string_view kEulerText = "(2.71828182845904)";

// The derivative construct is accepted by the notation but computes nothing: it leaves no text.
std::string Differentiate(std::string_view /*first*/, std::string_view /*second*/) {
    return {};
}

}  // namespace

// "2(3+4" -> "2(3+4)", "3 + 4" -> "3+4", "2π" -> "2(3.14159265358979)",
// "1e5" -> "1(2.71828182845904)5"; more ")" than "(" in all: empty text and code 3. Only the
// final count matters, so ")(" passes unchanged. The constants are these 15-digit texts exactly.
Prepared PrepareEquation(std::string_view text) {
    long balance = 0;
    for (char c : text) {
        if (c == '(') ++balance;
        if (c == ')') --balance;
    }
    if (balance < 0) return {std::string(), CalcError::Unbalanced};
    Prepared out;
    out.text.reserve(text.size() + static_cast<std::size_t>(balance));
    auto put = [&out](char c) {
        if (c == ' ') return;
        if (c == glyph::Pi) {
            out.text.append(kPiText);
        } else if (c == 'e') {
            out.text.append(kEulerText);
        } else {
            out.text.push_back(c);
        }
    };
    for (char c : text)
        put(c);
    for (long k = 0; k < balance; ++k)
        put(')');
    return out;
}

namespace detail {

// "a=b" -> "a-(b)", "a=b=d" -> "a-(b-(d))": whenever the text holds "=". Replacing the first "="
// and closing at the end, over and over, is the same as replacing each "=" by "-(" and closing
// them all at the end.
void rewriteEquation(std::string& text) {
    if (text.find('=') == std::string::npos) return;
    std::size_t count = 0;
    for (char c : text)
        count += c == '=';
    std::string out;
    out.reserve(text.size() + 2 * count);
    for (char c : text) {
        if (c == '=') {
            out.append("-(");
        } else {
            out.push_back(c);
        }
    }
    out.append(count, ')');
    text.swap(out);
}

// "2+dif(t^2,t)" -> "2+": while a "dif(" has a ")" after it, the construct up to that first ")"
// is replaced by what Differentiate makes of its two parts (nothing). Without a "," the whole
// inner text is the first part; without a ")" the step stops and the text stays for the passes.
void removeDif(std::string& text) {
    constexpr std::string_view kDif = "dif(";
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = text.find(kDif, from);
        if (p == std::string::npos) return;
        const std::size_t q = text.find(')', p);
        if (q == std::string::npos) return;
        const std::string_view inner(text.data() + p + kDif.size(), q - p - kDif.size());
        const std::size_t comma = inner.find(',');
        std::string result = comma == std::string_view::npos
                                 ? Differentiate(inner, {})
                                 : Differentiate(inner.substr(0, comma), inner.substr(comma + 1));
        std::erase(result, ' ');
        text.replace(p, q + 1 - p, result);
        // Nothing before p holds "dif(", but removing the construct may join the text around it
        // into a new one that starts at most three characters before the joint.
        from = p >= 3 ? p - 3 : 0;
    }
}

}  // namespace detail

}  // namespace curv
