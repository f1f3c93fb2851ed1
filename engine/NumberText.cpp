// The number text forms and the leading-number rule.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Engine.h"
#include "engine/WorkText.h"

namespace curv {

namespace {

// Powers of ten that are exact doubles.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

namespace detail {

namespace {

// The 15 significant digits of a positive value (without trailing zeros) and its decimal
// exponent, computed quickly when the outcome is certain: the value is scaled to a 15-digit
// integer with one rounding (error at most 0.12) and the result is used only when the fraction is
// clearly away from one half. Gives false when the general formatter must decide.
bool fastDigits(double av, char (&digits)[16], int& count, int& exponent10) {
    if (!(av >= 1e-8 && av < 1e15)) return false;
    int e = 14;
    while (e > -8 && av < (e >= 0 ? kPow10[e] : 1.0 / kPow10[-e]))
        --e;
    if (e < 0 && av < 1.0 / kPow10[-e]) return false;
    const double scaled = av * kPow10[14 - e];
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (fraction > 0.3 && fraction < 0.7) return false;
    if (fraction >= 0.7) whole += 1;
    auto m = static_cast<std::uint64_t>(whole);
    if (m >= 1000000000000000ULL) {
        m /= 10;
        ++e;
    }
    if (m < 100000000000000ULL) return false;
    // Two halves in 32-bit arithmetic, which is much quicker than fifteen 64-bit divisions.
    auto high = static_cast<std::uint32_t>(m / 100000000);
    auto low = static_cast<std::uint32_t>(m % 100000000);
    for (int i = 14; i >= 7; --i) {
        digits[i] = static_cast<char>('0' + low % 10);
        low /= 10;
    }
    for (int i = 6; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + high % 10);
        high /= 10;
    }
    count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    exponent10 = e;
    return true;
}

}  // namespace

// 15 significant digits, switching to exponent form as printf's %.15G does (exponent below -4
// or from 15 up), then reshaped: no zero before the point, a capital "E", a blank before
// values that are not negative when asked for. A negative zero is written as zero.
NumberChars formatNumber(double value, bool withBlank) {
    NumberChars out;
    if (value == 0) value = 0.0;
    char digits[16];
    int count = 0;
    int e = 0;
    if (fastDigits(std::fabs(value), digits, count, e)) {
        if (value < 0) {
            out.data[out.size++] = '-';
        } else if (withBlank) {
            out.data[out.size++] = ' ';
        }
        auto put = [&out](char c) { out.data[out.size++] = c; };
        if (e >= 15 || e < -4) {
            put(digits[0]);
            if (count > 1) put('.');
            for (int i = 1; i < count; ++i)
                put(digits[i]);
            put('E');
            put(e < 0 ? '-' : '+');
            const int a = e < 0 ? -e : e;
            put(static_cast<char>('0' + a / 10));
            put(static_cast<char>('0' + a % 10));
        } else if (e >= 0) {
            for (int i = 0; i <= e; ++i)
                put(i < count ? digits[i] : '0');
            if (count > e + 1) put('.');
            for (int i = e + 1; i < count; ++i)
                put(digits[i]);
        } else {
            put('.');
            for (int i = -1; i > e; --i)
                put('0');
            for (int i = 0; i < count; ++i)
                put(digits[i]);
        }
        return out;
    }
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

// The common short number ("12", ".333333333333333", "2.5E-20") without the general parser:
// when the digits form an integer below 2^53 and the power of ten is at most 22, both are exact
// doubles and one multiplication or division rounds correctly, giving the same value as
// from_chars. Anything else is left to from_chars.
bool fastDecimal(std::string_view number, double& out) {
    std::uint64_t mantissa = 0;
    int significant = 0;
    int scale = 0;  // decimal exponent of the last digit read
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!isDigit(c)) break;
        if (mantissa != 0 || c != '0') ++significant;
        if (significant > 15) return false;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        if (afterPoint) --scale;
    }
    if (i < number.size()) {  // exponent: "E" or "e", optional sign, digits
        ++i;
        bool negativeExponent = false;
        if (detail::isSign(number[i])) negativeExponent = number[i++] == '-';
        int exponent = 0;
        for (; i < number.size(); ++i) {
            if (exponent > 1000) return false;
            exponent = exponent * 10 + (number[i] - '0');
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    if (mantissa == 0) {
        out = 0.0;
        return true;
    }
    if (scale < -22 || scale > 22) return false;
    const double m = static_cast<double>(mantissa);
    out = scale < 0 ? m / kPow10[-scale] : m * kPow10[scale];
    return true;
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
    if (fastDecimal(text.substr(mantissaBegin, i - mantissaBegin), value))
        return negative ? -value : value;
    const auto res = std::from_chars(text.data() + mantissaBegin, text.data() + i, value);
    if (res.ec == std::errc::result_out_of_range) {
        const std::string_view exponent =
            i > mantissaEnd ? text.substr(exponentBegin, i - exponentBegin) : std::string_view{};
        value = outOfRangeValue(text.substr(mantissaBegin, mantissaEnd - mantissaBegin), exponent);
    }
    return negative ? -value : value;
}

}  // namespace curv
