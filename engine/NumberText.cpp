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

// The eight decimal digits of v (below 100 000 000), leading zeros included, as the bytes 0 to 9
// in the order they are written (the first digit in the lowest byte), all at once in one
// 64-bit word: split into halves of four digits, each half into two pairs, each pair into two
// digits, every split a multiplication by a reciprocal over lanes that do not overflow into each
// other (1 / 100 as 10486 / 2^20 and 1 / 10 as 103 / 2^10, exact below 10 000 and 100).
[[gnu::always_inline]] inline std::uint64_t eightDigitBytes(std::uint32_t v) {
    std::uint64_t x = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
    std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Full;
    x = q | ((x - q * 100) << 16);
    q = ((x * 103) >> 10) & 0x000F000F000F000Full;
    return q | ((x - q * 10) << 8);
}

constexpr std::uint64_t kAsciiZeros = 0x3030303030303030ull;

[[gnu::always_inline]] inline void store16(char* out, Wide v) {
    std::memcpy(out, &v, 16);
}

// The digits of a value that digits15 serves (1E-8 to 1E+15, no exact half) and what its text
// reads back as; false where the general formatter decides.
[[gnu::always_inline]] inline bool quickDigits(double value, HeldNumber& held, double& readBack) {
    const double av = std::fabs(value);
    Digits15 d;
    if (!digits15(std::bit_cast<std::uint64_t>(av), d)) return false;
    std::uint64_t m = d.m;
    int e = 14 - d.s;
    if (m == kTenTo[15]) {  // 99…9.5 and up: one digit more
        m = kTenTo[14];
        ++e;
        if (e > 14) return false;
    }
    // The digits over their power of ten, both exact doubles: one division, rounded once, as a
    // correctly rounding reader reads the text. When the value already is the double nearest to
    // its digits (digits15's readsBackAsItself) this gives the value itself, so the division is
    // all that is needed either way.
    const double magnitude = static_cast<double>(d.m) / kExactTenTo[d.s];
    readBack = value < 0 ? -magnitude : magnitude;
    held.value = value;
    held.m = m;
    held.e = e;
    held.quick = true;
    return true;
}

// The number text of such a value, written straight from the digits: the fifteen digits stand
// in one 128-bit word, one byte each, and every form is a few shifts of it stored whole (the
// buffer has room for the bytes past the end).
[[gnu::always_inline]] inline void writeQuick(const HeldNumber& held, bool withBlank, char* data,
                                              std::size_t& size) {
    const double value = held.value;
    const std::uint64_t m = held.m;
    const int e = held.e;
    const std::uint64_t high = eightDigitBytes(static_cast<std::uint32_t>(m / 100000000));
    const std::uint64_t low = eightDigitBytes(static_cast<std::uint32_t>(m % 100000000));
    // Digits without the trailing zeros: the high word's first byte is the 0 before the 15 digits.
    const int count = low != 0 ? 15 - std::countl_zero(low) / 8 : 7 - std::countl_zero(high) / 8;
    // Byte k is digit k (k below 15), as characters.
    const Wide digits = ((static_cast<Wide>(low >> 8) << 64) | (high >> 8) | (low << 56)) |
                        ((static_cast<Wide>(kAsciiZeros >> 8) << 64) | kAsciiZeros);

    char* w = data;
    if (value < 0) {
        *w++ = '-';
    } else if (withBlank) {
        *w++ = ' ';
    }
    std::size_t length = 0;
    if (e >= 0) {
        // "123.45", "100": the first e + 1 digits, then the point and the rest when there is one.
        const int whole = e + 1;
        store16(w, digits);
        if (count <= whole) {
            length = static_cast<std::size_t>(whole);
        } else {
            // The digits from the point on are stored again one place further, over the first
            // store, and the point goes in between.
            store16(w + whole + 1, digits >> (8 * whole));
            w[whole] = '.';
            length = static_cast<std::size_t>(count + 1);
        }
    } else if (e >= -4) {
        // ".00123": the point, -e - 1 zeros, the digits.
        const int zeros = -e - 1;
        std::memcpy(w, ".0000000", 8);
        store16(w + 1 + zeros, digits);
        length = static_cast<std::size_t>(1 + zeros + count);
    } else {
        // "1.5E-06": the first digit, the point and the others when there are any, the exponent
        // (here -5 to -8, two digits).
        *w = static_cast<char>(digits);
        char* x = w + 1;
        if (count > 1) {
            *x = '.';
            store16(x + 1, digits >> 8);
            x += count;
        }
        const char exponent[4] = {'E', '-', '0', static_cast<char>('0' - e)};
        std::memcpy(x, exponent, 4);
        length = static_cast<std::size_t>(x + 4 - w);
    }
    size = static_cast<std::size_t>(w - data) + length;
}

[[gnu::always_inline]] inline bool quickFormat(double value, bool withBlank, char* data,
                                               std::size_t& size, double& readBack) {
    HeldNumber held;
    if (!quickDigits(value, held, readBack)) return false;
    writeQuick(held, withBlank, data, size);
    return true;
}

}  // namespace

// 15 significant digits, switching to exponent form as printf's %.15G does (exponent below -4
// or from 15 up), then reshaped: no zero before the point, a capital "E", a blank before
// values that are not negative when asked for. A negative zero is written as zero.
NumberChars formatNumber(double value, bool withBlank) {
    NumberChars out;
    if (quickFormat(value, withBlank, out.data, out.size, out.readBack)) return out;
    if (value == 0) {
        value = 0.0;
        if (withBlank) out.data[out.size++] = ' ';
        out.data[out.size++] = '0';
        out.readBack = 0.0;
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

double writeNumber(double value, char* out, std::size_t& size) {
    double readBack = 0.0;
    if (quickFormat(value, false, out, size, readBack)) return readBack;
    const NumberChars n = formatNumber(value, false);
    std::memcpy(out, n.data, n.size);
    size = n.size;
    return n.readBack;
}

double holdNumber(double value, HeldNumber& held) {
    double readBack = 0.0;
    if (quickDigits(value, held, readBack)) return readBack;
    held.value = value;
    held.quick = false;
    return rounded15(value);
}

void writeHeld(const HeldNumber& held, char* out, std::size_t& size) {
    if (held.quick) {
        writeQuick(held, false, out, size);
        return;
    }
    const NumberChars n = formatNumber(held.value, false);
    std::memcpy(out, n.data, n.size);
    size = n.size;
}

double roundedValueSlow(double value) {
    return formatNumber(value, false).readBack;
}

double roundedValue(double value) {
    // The decade from the table, then the floating-point rounding with its exact check; the
    // integer way where that declines.
    if (double magnitude = 0.0; roundedMagnitudeAtScale(value, scale15(value), magnitude))
        return value < 0 ? -magnitude : magnitude;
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

namespace {
double generalLeadingNumber(std::string_view text);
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
        int scale = 0;
        const char* const digitsBegin = p;
        while (p != end && isDigit(*p)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        std::size_t digits = static_cast<std::size_t>(p - digitsBegin);
        if (p != end && *p == '.') {
            const char* const fractionBegin = ++p;
            while (p != end && isDigit(*p)) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
                ++p;
            }
            scale = -static_cast<int>(p - fractionBegin);
            digits += static_cast<std::size_t>(p - fractionBegin);
        }
        if (digits == 0) return 0.0;
        // Up to 19 digits the mantissa cannot wrap, and it has as many digits as the number has
        // significant ones: at most 15 when it is below 10^15. Longer digit strings go the
        // general way.
        bool plain = digits <= 19 && mantissa < detail::kTenTo[15];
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
    return generalLeadingNumber(text);
}

namespace {

// The general way of leadingNumber, for what its quick way leaves.
[[gnu::noinline]] double generalLeadingNumber(std::string_view text) {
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

}  // namespace

}  // namespace curv
