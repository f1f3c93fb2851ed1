// The operand scans and the splice shared by every operator pass. There is no tokenizer: each
// operand is found by walking outward from its operator over the characters a number is made of.

#include "engine/WorkText.h"

#include <cstring>

namespace curv::detail {

// Walks left from the operator. A sign belongs to the operand unless a digit or point stands
// before it (then it is a subtraction or addition of its own); after an "E" it is the exponent's
// sign and the walk goes on.
std::size_t scanLeft(const Part& w, std::size_t op) {
    const std::string& t = w.text;
    std::size_t n = op;  // the operand so far is t[n, op)
    while (n > w.begin) {
        const char c = t[n - 1];
        if (isNumberChar(c)) {
            --n;
            continue;
        }
        if (isSign(c)) {
            const std::size_t sign = n - 1;
            if (sign == w.begin) return sign;
            const char before = t[sign - 1];
            if (isDigitOrPoint(before)) return n;
            if (before == 'E') {
                --n;
                continue;
            }
            return sign;
        }
        return n;
    }
    return w.begin;
}

// Walks right: a sign belongs to the operand only as its first character or right after an "E".
std::size_t scanRight(const Part& w, std::size_t from) {
    const std::string& t = w.text;
    const std::size_t end = w.end();
    std::size_t k = from;
    while (k < end) {
        const char c = t[k];
        if (isNumberChar(c) || (isSign(c) && (k == from || t[k - 1] == 'E'))) {
            ++k;
            continue;
        }
        break;
    }
    return k;
}

double operandValue(const Part& w, std::size_t b, std::size_t e) {
    double value = 0.0;
    if (w.known != nullptr && w.known->find(b, e, value)) return value;
    return leadingNumber(std::string_view(w.text.data() + b, e - b));
}

std::size_t spliceText(Part& w, std::size_t from, std::size_t to, std::string_view prefix,
                       std::string_view result, bool starBeforeRest) {
    const std::size_t total = prefix.size() + result.size() + (starBeforeRest ? 1 : 0);
    if (w.known != nullptr) w.known->replaced(from, to, total);
    // The pieces never point into the text, so the tail can be moved first and the pieces
    // copied in after.
    std::string& t = w.text;
    const std::size_t size = t.size();
    const std::size_t removed = to - from;
    if (total > removed) t.resize(size + (total - removed));
    char* d = t.data();
    if (total != removed) std::memmove(d + from + total, d + to, size - to);
    if (total < removed) t.resize(size - (removed - total));
    d = t.data();
    if (!prefix.empty()) std::memcpy(d + from, prefix.data(), prefix.size());
    if (!result.empty()) std::memcpy(d + from + prefix.size(), result.data(), result.size());
    if (starBeforeRest) d[from + prefix.size() + result.size()] = '*';
    return from + prefix.size() + result.size();
}

std::size_t splice(Part& w, std::size_t from, std::size_t to, std::string_view prefix, double value,
                   bool starBeforeRest) {
    const NumberChars number = formatNumber(value, false);
    const std::size_t after = spliceText(w, from, to, prefix, number.view(), starBeforeRest);
    if (w.known != nullptr) w.known->add(after - number.size, after, number.readBack);
    return after;
}

}  // namespace curv::detail
