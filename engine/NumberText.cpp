// The number text forms and the leading-number rule.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/DecimalRounding.h"
#include "engine/Engine.h"
#include "engine/ValueText.h"
#include "engine/WorkText.h"

namespace curv {

namespace {

// Powers of ten that are exact doubles.
constexpr const double (&kPow10)[23] = detail::kExactTenTo;

}  // namespace

namespace detail {

namespace {

// "00" to "99", two characters at a time.
constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546"
    "4748495051525354555657585960616263646566676869707172737475767778798081828384858687888990919293"
    "949596979899";

// Writes the eight decimal digits of v (below 100 000 000), leading zeros included.
[[gnu::always_inline]] inline void eightDigits(std::uint32_t v, char* out) {
    const std::uint32_t high = v / 10000;
    const std::uint32_t low = v % 10000;
    std::memcpy(out, kPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
}

// The 15 significant digits of a positive value (without trailing zeros) and its decimal
// exponent; false as exactRound.
bool fastDigits(double av, char (&digits)[16], int& count, int& exponent10, double& rounded) {
    std::uint64_t m = 0;
    int e = 0;
    if (!round15(av, m, e, rounded)) return false;
    if (m == kTenTo[15]) {  // 99…9.5 and up: one digit more
        m = kTenTo[14];
        ++e;
        if (e > 14) return false;
    }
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
        char* w = out.data;
        if (value < 0) {
            *w++ = '-';
        } else if (withBlank) {
            *w++ = ' ';
        }
        // Runs of digits and zeros are copied whole.
        auto copy = [&w, &digits](int from, int n) {
            std::memcpy(w, digits + from, static_cast<std::size_t>(n));
            w += n;
        };
        auto zeros = [&w](int n) {
            std::memset(w, '0', static_cast<std::size_t>(n));
            w += n;
        };
        if (e >= 15 || e < -4) {
            *w++ = digits[0];
            if (count > 1) *w++ = '.';
            copy(1, count - 1);
            *w++ = 'E';
            *w++ = e < 0 ? '-' : '+';
            const int a = e < 0 ? -e : e;
            *w++ = static_cast<char>('0' + a / 10);
            *w++ = static_cast<char>('0' + a % 10);
        } else if (e >= 0) {
            if (count > e + 1) {
                copy(0, e + 1);
                *w++ = '.';
                copy(e + 1, count - e - 1);
            } else {
                copy(0, count);
                zeros(e + 1 - count);
            }
        } else {
            *w++ = '.';
            zeros(-e - 1);
            copy(0, count);
        }
        out.size = static_cast<std::size_t>(w - out.data);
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

double roundedValueSlow(double value) {
    return formatNumber(value, false).readBack;
}

double roundedValue(double value) {
    return rounded15(value);
}

}  // namespace detail

double roundSignificant(double value, int digits) {
    if (!std::isfinite(value)) return value;
    std::uint64_t m = 0;
    int e = 0;
    if (digits >= 1 && digits <= 15 && value != 0 &&
        detail::exactRound(std::fabs(value), digits, m, e)) {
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
