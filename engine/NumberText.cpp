// The number text forms and the leading-number rule.

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/WorkText.h"

namespace curv {

namespace detail {

// 15 significant digits, switching to exponent form as printf's %.15G does (exponent below -4
// or from 15 up), then reshaped: no zero before the point, a capital "E", a blank before
// values that are not negative when asked for. A negative zero is written as zero.
NumberChars formatNumber(double value, bool withBlank) {
    NumberChars out;
    if (value == 0) value = 0.0;
    char raw[40];
    const auto res = std::to_chars(raw, raw + sizeof raw, value, std::chars_format::general, 15);
    const char* p = raw;
    const char* const end = res.ptr;
    if (*p == '-') {
        out.data[out.size++] = '-';
        ++p;
    } else if (withBlank) {
        out.data[out.size++] = ' ';
    }
    if (end - p >= 2 && p[0] == '0' && p[1] == '.') ++p;
    for (; p != end; ++p)
        out.data[out.size++] = (*p == 'e') ? 'E' : *p;
    return out;
}

}  // namespace detail

std::string signedText(double value) {
    return std::string(detail::formatNumber(value, true).view());
}

std::string numberText(double value) {
    return std::string(detail::formatNumber(value, false).view());
}

std::string displayText(double value) {
    std::string s = numberText(value);
    const std::size_t at = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (at < s.size() && s[at] == '.') s.insert(at, 1, '0');
    return s;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// from_chars gives no value when the number is beyond a double: decide between an infinity and
// zero from the position of the first significant digit and the exponent.
double outOfRangeValue(std::string_view mantissa, std::string_view exponent) {
    long decimalExponent = 0;
    bool negativeExponent = false;
    std::size_t i = 0;
    if (!exponent.empty() && detail::isSign(exponent[0])) {
        negativeExponent = exponent[0] == '-';
        ++i;
    }
    for (; i < exponent.size(); ++i) {
        if (decimalExponent < 100000000)
            decimalExponent = decimalExponent * 10 + (exponent[i] - '0');
    }
    if (negativeExponent) decimalExponent = -decimalExponent;
    const std::size_t point = mantissa.find('.');
    const std::size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos) return 0.0;
    long magnitude = 0;
    if (point == std::string_view::npos || firstSignificant < point) {
        const std::size_t intEnd = point == std::string_view::npos ? mantissa.size() : point;
        magnitude = static_cast<long>(intEnd - firstSignificant) - 1;
    } else {
        magnitude = -static_cast<long>(firstSignificant - point);
    }
    return magnitude + decimalExponent > 0 ? HUGE_VAL : 0.0;
}

}  // namespace

// Skip blanks; optional sign; digits with at most one point; an exponent ("E" or "e", optional
// sign, digits) only when digits follow it. No digit in the mantissa: 0.
double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && detail::isSign(text[i])) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaBegin = i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    const std::size_t mantissaEnd = i;
    std::size_t exponentBegin = i;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < n && detail::isSign(text[j])) ++j;
        if (j < n && isDigit(text[j])) {
            exponentBegin = i + 1;
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    const auto res = std::from_chars(text.data() + mantissaBegin, text.data() + i, value);
    if (res.ec == std::errc::result_out_of_range) {
        const std::string_view exponent =
            i > mantissaEnd ? text.substr(exponentBegin, i - exponentBegin) : std::string_view{};
        value = outOfRangeValue(text.substr(mantissaBegin, mantissaEnd - mantissaBegin), exponent);
    }
    return negative ? -value : value;
}

}  // namespace curv
