// The number text forms and the leading-number rule.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Engine.h"
#include "engine/ValueText.h"
#include "engine/WorkText.h"

namespace curv {

namespace {

// Powers of ten that are exact doubles.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

namespace detail {

namespace {

// Powers of ten as literals: 1.0 / 1E+k rounds to the literal 1E-k, so these are the values a
// division would give.
constexpr double kDecade[] = {1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14,
                              1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,
                              1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,
                              1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
                              1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};
double decade(int e) {
    return kDecade[e + 22];
}

constexpr std::uint64_t kPow10Whole[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000};

// "00" to "99", two characters at a time.
constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546"
    "4748495051525354555657585960616263646566676869707172737475767778798081828384858687888990919293"
    "949596979899";

// Writes the eight decimal digits of v (below 100 000 000), leading zeros included.
void eightDigits(std::uint32_t v, char* out) {
    const std::uint32_t high = v / 10000;
    const std::uint32_t low = v % 10000;
    std::memcpy(out, kPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
}

// A positive value rounded to `digits` significant digits (1 to 15) as a whole number m of that
// many digits and the decimal exponent e of its first digit, without going through text: the
// value is scaled by an exact power of ten and rounded to nearest, the way printf rounds the
// exact binary value. Works while the scale and the power that brings m back are exact doubles
// (from 1E-8 for 15 digits, up to 1E+digits); gives false where the general formatter must
// decide (other magnitudes, an exact tie).
bool fastRound(double av, int digits, std::uint64_t& m, int& e) {
    const int top = digits - 1;
    const int bottom = digits - 23;
    if (!(av >= decade(bottom < -22 ? -22 : bottom) && av < decade(top + 1))) return false;
    // The decimal exponent: the largest e with av at or above 10^e. The binary exponent gives it
    // to within one; the comparisons settle it.
    const int binary = static_cast<int>(std::bit_cast<std::uint64_t>(av) >> 52) - 1023;
    e = (binary * 1233) >> 12;  // floor(binary * log10(2)), av being at least 2^binary
    if (e < bottom) e = bottom;
    if (e > top) e = top;
    while (e < top && av >= decade(e + 1))
        ++e;
    while (e > bottom && av < decade(e))
        --e;
    if (av < decade(e)) return false;
    // The product of two doubles is exactly scaled + error; the scale is an exact power of ten,
    // so scaled + error is the value times 10^(top - e) with no rounding at all. scaled lies
    // below 2^50, so its fraction is a whole number of its units (at least 1/64) and error is at
    // most half of one: the fraction of the exact product is fraction + error, and whether it is
    // above one half is the sign of (fraction - 0.5) + error, which the addition gets right. An
    // exact half is left to the general formatter.
    const double scale = kPow10[top - e];
    const double scaled = av * scale;
    const double error = std::fma(av, scale, -scaled);
    // scaled is positive and below 2^50: the conversion truncates, which is the floor.
    m = static_cast<std::uint64_t>(scaled);
    const double aboveHalf = (scaled - static_cast<double>(m) - 0.5) + error;
    if (aboveHalf == 0) return false;
    if (aboveHalf > 0) ++m;
    if (m >= kPow10Whole[digits]) {
        m /= 10;
        ++e;
    }
    return m >= kPow10Whole[top] && e <= top;
}

// m times 10^(e - top): one exact multiplication or division of exact doubles, rounded once,
// which is what reading the digits back as text gives.
double scaledBack(std::uint64_t m, int e, int top) {
    const double d = static_cast<double>(m);
    const int p = e - top;
    return p < 0 ? d / kPow10[-p] : d * kPow10[p];
}

// The 15 significant digits of a positive value (without trailing zeros) and its decimal
// exponent; false as fastRound.
bool fastDigits(double av, char (&digits)[16], int& count, int& exponent10, double& rounded) {
    std::uint64_t m = 0;
    int e = 0;
    if (!fastRound(av, 15, m, e)) return false;
    if (e < -8) return false;
    rounded = scaledBack(m, e, 14);
    // Fifteen digits as a 7-digit and an 8-digit half, in 32-bit arithmetic.
    const auto high = static_cast<std::uint32_t>(m / 100000000);
    const auto low = static_cast<std::uint32_t>(m % 100000000);
    char sixteen[16];
    eightDigits(high, sixteen);  // its first digit is a 0
    eightDigits(low, sixteen + 8);
    std::memcpy(digits, sixteen + 1, 15);
    count = 15;
    if (low == 0) {
        count = 7;
        while (count > 1 && digits[count - 1] == '0')
            --count;
    } else {
        while (digits[count - 1] == '0')
            --count;
    }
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
    double magnitude = 0.0;
    if (fastDigits(std::fabs(value), digits, count, e, magnitude)) {
        out.readBack = value < 0 ? -magnitude : magnitude;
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
    out.readBack = leadingNumber(out.view());
    return out;
}

double roundedValue(double value) {
    if (value == 0) return 0.0;
    std::uint64_t m = 0;
    int e = 0;
    if (fastRound(std::fabs(value), 15, m, e) && e >= -8) {
        const double magnitude = scaledBack(m, e, 14);
        return value < 0 ? -magnitude : magnitude;
    }
    return formatNumber(value, false).readBack;
}

}  // namespace detail

double roundSignificant(double value, int digits) {
    if (!std::isfinite(value)) return value;
    std::uint64_t m = 0;
    int e = 0;
    if (digits >= 1 && digits <= 15 && value != 0 &&
        detail::fastRound(std::fabs(value), digits, m, e)) {
        const double magnitude = detail::scaledBack(m, e, digits - 1);
        return value < 0 ? -magnitude : magnitude;
    }
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    double rounded = 0.0;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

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
    // The common number ("12", "-.333333333333333", "2.5E-20") in one pass: at most 15
    // significant digits and a power of ten within 22 make the value exact in one multiplication
    // or division, as in fastDecimal. Anything else goes the general way below.
    {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end && *p == ' ')
            ++p;
        bool negative = false;
        if (p != end && detail::isSign(*p)) negative = *p++ == '-';
        std::uint64_t mantissa = 0;
        int significant = 0;
        int scale = 0;
        const char* const digitsBegin = p;
        while (p != end && isDigit(*p)) {
            if (mantissa != 0 || *p != '0') ++significant;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        std::size_t digits = static_cast<std::size_t>(p - digitsBegin);
        if (p != end && *p == '.') {
            const char* const fractionBegin = ++p;
            while (p != end && isDigit(*p)) {
                if (mantissa != 0 || *p != '0') ++significant;
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
                ++p;
            }
            scale = -static_cast<int>(p - fractionBegin);
            digits += static_cast<std::size_t>(p - fractionBegin);
        }
        if (digits == 0) return 0.0;
        bool plain = significant <= 15 && digits <= 300;
        if (plain && p != end && (*p == 'E' || *p == 'e')) {
            const char* q = p + 1;
            bool negativeExponent = false;
            if (q != end && detail::isSign(*q)) negativeExponent = *q++ == '-';
            if (q != end && isDigit(*q)) {
                int exponent = 0;
                for (; q != end && isDigit(*q); ++q) {
                    if (exponent > 1000) {
                        plain = false;
                        break;
                    }
                    exponent = exponent * 10 + (*q - '0');
                }
                scale += negativeExponent ? -exponent : exponent;
            }
        }
        if (plain) {
            if (mantissa == 0) return negative ? -0.0 : 0.0;
            if (scale >= -22 && scale <= 22) {
                const double m = static_cast<double>(mantissa);
                const double value = scale < 0 ? m / kPow10[-scale] : m * kPow10[scale];
                return negative ? -value : value;
            }
        }
    }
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
