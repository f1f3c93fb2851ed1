#pragma once

// A double rounded to a number of significant decimal digits, exactly as writing it with printf's
// %.*G and reading the digits back would, without going through text. Every number the evaluator
// splices into the text is rounded this way to 15 digits, so this runs once for every operator a
// recorded program replays: it is inline and needs neither a division loop nor a fused
// multiply-add (which this build calls through the library).
//
// The method is exact integer arithmetic: a positive double is M * 2^E with M below 2^53, and
// its value times 10^s is M * 5^s * 2^(E + s). With s at most 22, M * 5^s fits 128 bits, so the
// whole and fractional parts of the scaled value are a shift and a mask, and whether the
// fraction is above, below or at one half is an integer comparison. The rounded digits m, a whole
// number below 2^53, then read back as m / 10^s: one division of two exact doubles, rounded once,
// which is what a correctly rounding reader makes of the same digits.

#include <bit>
#include <cmath>
#include <cstdint>

namespace curv::detail {

__extension__ typedef unsigned __int128 Wide;

inline constexpr std::uint64_t kPow5[] = {1ull,
                                          5ull,
                                          25ull,
                                          125ull,
                                          625ull,
                                          3125ull,
                                          15625ull,
                                          78125ull,
                                          390625ull,
                                          1953125ull,
                                          9765625ull,
                                          48828125ull,
                                          244140625ull,
                                          1220703125ull,
                                          6103515625ull,
                                          30517578125ull,
                                          152587890625ull,
                                          762939453125ull,
                                          3814697265625ull,
                                          19073486328125ull,
                                          95367431640625ull,
                                          476837158203125ull,
                                          2384185791015625ull};

// Whole powers of ten, and the same as doubles (all exact).
inline constexpr std::uint64_t kTenTo[] = {1ull,
                                           10ull,
                                           100ull,
                                           1000ull,
                                           10000ull,
                                           100000ull,
                                           1000000ull,
                                           10000000ull,
                                           100000000ull,
                                           1000000000ull,
                                           10000000000ull,
                                           100000000000ull,
                                           1000000000000ull,
                                           10000000000000ull,
                                           100000000000000ull,
                                           1000000000000000ull};
inline constexpr double kExactTenTo[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal exponent of a double, floor(log10(v)), from its binary exponent b and its 53-bit
// mantissa M alone: it is floor(b * log10(2)) (never more: v is at least 2^b), plus one when the
// binade holds the next power of ten and M reaches it. The table holds, for every binary exponent
// the rounding serves, that first exponent and the smallest mantissa at or above the next power
// of ten (2^53, never reached, when there is none), worked out exactly by the compiler.
struct DecimalExponent {
    int first;
    std::uint64_t nextAt;
};
inline constexpr int kMinBinary = -74;  // 2^-74 is below 1E-22, the least value served
inline constexpr int kMaxBinary = 55;   // above 1E+15, the first value not served

constexpr int floorLog10OfPowerOfTwo(int b) {
    return (b * 1233) >> 12;  // 1233 / 4096 is log10(2) closely enough for |b| below 1000
}

constexpr DecimalExponent decimalExponentOf(int b) {
    const int k = floorLog10OfPowerOfTwo(b) + 1;
    constexpr Wide kNever = static_cast<Wide>(1) << 53;
    Wide at = 0;
    if (k >= 0) {
        // M * 2^(b - 52) >= 5^k * 2^k  <=>  M >= 5^k * 2^(k - b + 52)
        Wide five = 1;
        for (int i = 0; i < k; ++i)
            five *= 5;
        const int q = k - b + 52;
        if (q >= 0) {
            at = q >= 60 ? kNever : five << q;
        } else {
            const Wide d = static_cast<Wide>(1) << -q;
            at = (five + d - 1) / d;
        }
    } else {
        // M * 2^(b - 52) >= 10^-|k|  <=>  M >= 2^(52 - b) / 10^|k|
        Wide ten = 1;
        for (int i = 0; i < -k; ++i)
            ten *= 10;
        const Wide n = static_cast<Wide>(1) << (52 - b);
        at = (n + ten - 1) / ten;
    }
    if (at > kNever) at = kNever;
    return {k - 1, static_cast<std::uint64_t>(at)};
}

struct DecimalExponentTable {
    DecimalExponent entries[kMaxBinary - kMinBinary + 1];
};
inline constexpr DecimalExponentTable kDecimalExponents = [] {
    DecimalExponentTable t{};
    for (int b = kMinBinary; b <= kMaxBinary; ++b)
        t.entries[b - kMinBinary] = decimalExponentOf(b);
    return t;
}();

// 14 minus the decimal exponent of the first digit of a double with binary exponent `binary`
// (kMinBinary to kMaxBinary) and 53-bit mantissa: the power of ten that brings its first digit
// to the 10^14 place.
inline int scaleOf(int binary, std::uint64_t mantissa) {
    const DecimalExponent& de = kDecimalExponents.entries[binary - kMinBinary];
    return 14 - de.first - (mantissa >= de.nextAt ? 1 : 0);
}

// A positive finite value rounded to `digits` significant digits (1 to 15) as a whole number m
// of that many digits and the decimal exponent e of its first digit: the value is about
// m * 10^(e - digits + 1). Works while that power of ten, or its inverse, is an exact double
// (values from 10^(digits - 23) up to below 10^digits); false elsewhere, and at an exact half,
// where the general formatter decides.
inline bool exactRound(double av, int digits, std::uint64_t& m, int& e) {
    const int top = digits - 1;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(av);
    const int binary = static_cast<int>(bits >> 52) - 1023;
    if (binary < kMinBinary || binary > kMaxBinary) return false;
    const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const DecimalExponent& de = kDecimalExponents.entries[binary - kMinBinary];
    const int e10 = de.first + (mantissa >= de.nextAt ? 1 : 0);
    const int s = top - e10;
    if (s < 0 || s > 22) return false;
    // The value times 10^s is scaled * 2^-shift, below 10^digits: shift is at least 3.
    const Wide scaled = static_cast<Wide>(mantissa) * kPow5[s];
    const int shift = 52 - binary - s;
    if (shift <= 0 || shift >= 128) return false;
    const auto whole = static_cast<std::uint64_t>(scaled >> shift);
    const Wide fraction = scaled - (static_cast<Wide>(whole) << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (fraction == half) return false;
    std::uint64_t rounded = whole + (fraction > half ? 1 : 0);
    int exponent = e10;
    if (rounded == kTenTo[digits]) {  // 99…9.5 and up: one digit more
        rounded = kTenTo[top];
        ++exponent;
    }
    m = rounded;
    e = exponent;
    return exponent <= top;
}

// m * 10^(e - top) as a double: one exact multiplication or division, rounded once.
inline double scaledBack(std::uint64_t m, int e, int top) {
    const double d = static_cast<double>(m);
    const int p = e - top;
    return p < 0 ? d / kExactTenTo[-p] : d * kExactTenTo[p];
}

double roundedValueSlow(double value);

// The 15 significant digits of a finite double's magnitude, for binary exponents -27 to 49.
//
// Often the value already is the double nearest to its 15 digits (sums and products of short
// decimals), and that needs no division to see: in units of 10^-s * 2^-shift the value is
// `scaled`, its digits are m * 2^shift, and the two doubles next to the value lie 5^s units
// away on either side (except below a power of two, where they are closer). So the value reads
// back as itself exactly when its digits lie less than half of 5^s units from it.
struct Digits15 {
    std::uint64_t m = 0;         // 10^14 to 10^15, the latter when it rounds up to a power of ten
    int s = 0;                   // the digits stand for m * 10^-s
    std::uint64_t mantissa = 0;  // the value's, with its leading bit
    std::uint64_t distance = 0;  // from the value to its digits, in units of 10^-s * 2^-shift

    bool readsBackAsItself() const { return 2 * distance < kPow5[s] && mantissa != (1ull << 52); }
};

// False where the general formatter decides: beyond 1E-8 to 1E+15, or at an exact half.
inline bool digits15(std::uint64_t bits, Digits15& d) {
    const int binary = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (static_cast<unsigned>(binary + 27) > 76u) return false;  // -27 to 49
    const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int s = scaleOf(binary, mantissa);
    if (static_cast<unsigned>(s) > 22u) return false;
    const Wide scaled = static_cast<Wide>(mantissa) * kPow5[s];
    // shift is 3 to 57, so the fraction lies in the low word and the whole part straddles the
    // two: plain 64-bit shifts suffice.
    const int shift = 52 - binary - s;
    const auto low = static_cast<std::uint64_t>(scaled);
    const auto high = static_cast<std::uint64_t>(scaled >> 64);
    const std::uint64_t whole = (high << (64 - shift)) | (low >> shift);
    const std::uint64_t unit = 1ull << shift;
    const std::uint64_t fraction = low & (unit - 1);
    const std::uint64_t half = unit >> 1;
    if (fraction == half) return false;
    const bool up = fraction > half;
    d.m = whole + (up ? 1 : 0);
    d.s = s;
    d.mantissa = mantissa;
    // Below 2^56.
    d.distance = up ? unit - fraction : fraction;
    return true;
}

// A positive finite value rounded to 15 significant digits: the digits m (10^14 to 10^15, the
// latter when the value rounds up to the next power of ten), the decimal exponent e of the value
// and the double the digits read back as. False where the general formatter decides: beyond
// 1E-8 to 1E+15, or at an exact half.
inline bool round15(double av, std::uint64_t& m, int& e, double& back) {
    Digits15 d;
    if (!digits15(std::bit_cast<std::uint64_t>(av), d)) return false;
    m = d.m;
    e = 14 - d.s;
    back = d.readsBackAsItself() ? av : scaledBack(m, e, 14);
    return true;
}

// The double the 15-digit number text of value reads back as (a zero of either sign reads +0).
inline double rounded15(double value) {
    if (value == 0) return 0.0;
    std::uint64_t m = 0;
    int e = 0;
    double magnitude = 0.0;
    if (!round15(value < 0 ? -value : value, m, e, magnitude)) return roundedValueSlow(value);
    return value < 0 ? -magnitude : magnitude;
}

// rounded15 with the shape of the result, by round15's way, for the values it serves (false for a
// zero, beyond 1E-8 to 1E+15 and at an exact half). The shape is read off the digits (none of
// them is beyond 1E+290 or below 1E-290): their first stands at 10^(14 - s), in exponent form
// below 1E-4, one decade up when the value rounds up to 10^15.
inline bool quickRounded15(double value, std::uint8_t& shape, double& out) {
    // The value itself stays in floating point registers: when it reads back as itself, what
    // comes next waits for nothing of the integer work (only a branch on it).
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    Digits15 d;
    if (!digits15(bits, d)) return false;
    auto form = static_cast<std::uint8_t>(d.s > 18 ? 4 : 0);
    if (d.m == kTenTo[15]) [[unlikely]]
        form = d.s == 0 || d.s > 19 ? 4 : 0;
    shape = static_cast<std::uint8_t>((2 - (bits >> 63)) | form);
    if (d.readsBackAsItself()) {
        out = value;
    } else {
        out = std::copysign(static_cast<double>(d.m) / kExactTenTo[d.s], value);
    }
    return true;
}

// The powers of ten 10^0 to 10^22 split into halves of 26 bits or fewer, for an exact product in
// floating point (see roundedAtScale).
struct SplitPower {
    double high;
    double low;
};
constexpr SplitPower splitOf(double p) {
    const double t = 134217729.0 * p;  // 2^27 + 1
    const double high = t - (t - p);
    return {high, p - high};
}
struct SplitPowers {
    SplitPower of[23];
};
inline constexpr SplitPowers kSplitTenTo = [] {
    SplitPowers t{};
    for (int s = 0; s <= 22; ++s)
        t.of[s] = splitOf(kExactTenTo[s]);
    return t;
}();

// Whether this processor has SSE4.1 and fused multiply-add, for roundedSignedAtScale<true> (x86-64
// only; the check costs a few instructions of its own, so callers keep the answer).
inline bool processorFuses() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    // "avx" too: the instructions need the system to keep the wider registers.
    return __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("avx") &&
           __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

// The 15-digit rounding of a finite value whose first digit is expected at 10^(14 - s), s from 0
// to 22: a replayed program expects each result in the decade it had the last time, and then
// needs neither the decade's table nor a test whether the value reads back as itself.
//
// All of it is floating point, and the program is built not to fuse a product with a sum on its
// own (-ffp-contract=off): each step below is rounded by itself, as written. The magnitude times
// 10^s is y, rounded once; adding and taking away 2^52 rounds y to a whole number r, the digits; r
// / 10^s is the double they read back as. Whether r are the true digits is decided exactly beside
// that: the error of the product is found without a fused multiply-add by splitting both factors
// into halves whose products are exact (Dekker's product), y - r is exact, so (y - r) + error,
// rounded once, is below one half in magnitude only when the exact scaled value is less than one
// half from r. False, with nothing decided, when the value's first digit stands elsewhere (zero,
// not finite, another decade, rounding up to the next power of ten), at an exact half, or when the
// digits are not sure. The magnitude is rounded; roundedAtScale gives the signed value and its
// shape (sign and exponent form, below 1E-4 for s above 18).
inline bool roundedMagnitudeAtScale(double value, int s, double& magnitude) {
    const double power = kExactTenTo[s];
    const SplitPower split = kSplitTenTo.of[s];
    constexpr double kWhole = 0x1p52;
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double a = std::fabs(value);
    const double y = a * power;
    const double r = (y + kWhole) - kWhole;
    const double t = kSplit * a;
    const double high = t - (t - a);
    const double low = a - high;
    const double error =
        ((high * split.high - y) + high * split.low + low * split.high) + low * split.low;
    const double d = (y - r) + error;
    // r from 10^14 (when the scaled value is not below it) to below 10^15.
    const bool decade = (r > 1e14 || (r == 1e14 && d >= 0)) & (r < 1e15);
    if (!(decade & (std::fabs(d) < 0.5))) return false;
    magnitude = r / power;
    return true;
}

// The same rounding of the value with its sign: out is the signed double its 15 digits read back
// as. kFused: a processor with SSE4.1 and fused multiply-add (the caller is built for both) rounds
// y to a whole number in one instruction and gets the product's error from one fused
// multiply-add, and the sign goes through every step (rounding to a whole number and the
// division are symmetric). Both are exact, so the bits are those of the portable way; the chain
// a replayed result waits on is only shorter, and waits on no choice of sign at the end.
template <bool kFused = false>
[[gnu::always_inline]] inline bool roundedSignedAtScale(double value, int s, double& out) {
    if constexpr (kFused) {
        const double power = kExactTenTo[s];
        const double y = value * power;
        const double r = __builtin_rint(y);
        const double d = (y - r) + __builtin_fma(value, power, -y);
        const double whole = std::fabs(r);
        // At 10^14 the scaled value itself must not be below it: d on the side of r's sign.
        const bool decade =
            (whole > 1e14 || (whole == 1e14 && (r > 0 ? d >= 0 : d <= 0))) & (whole < 1e15);
        if (!(decade & (std::fabs(d) < 0.5))) return false;
        out = r / power;
        return true;
    } else {
        double magnitude = 0.0;
        if (!roundedMagnitudeAtScale(value, s, magnitude)) return false;
        out = value < 0 ? -magnitude : magnitude;
        return true;
    }
}

// The exponent form bit of a shape (see shapeOf) for the values roundedAtScale serves at s.
inline std::uint8_t formAtScale(int s) {
    return s > 18 ? 4 : 0;
}

inline bool roundedAtScale(double value, int s, std::uint8_t& shape, double& out) {
    double magnitude = 0.0;
    if (!roundedMagnitudeAtScale(value, s, magnitude)) return false;
    const bool negative = std::signbit(value);
    shape = static_cast<std::uint8_t>((negative ? 1 : 2) | formAtScale(s));
    out = negative ? -magnitude : magnitude;
    return true;
}

// The scale roundedAtScale expects for a value: 14 minus the decimal exponent of its first digit,
// 0 where that is outside 0 to 22 (roundedAtScale then declines).
inline int scale15(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int binary = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (binary < kMinBinary || binary > kMaxBinary) return 0;
    const int s = scaleOf(binary, (bits & ((1ull << 52) - 1)) | (1ull << 52));
    return s < 0 || s > 22 ? 0 : s;
}

// rounded15, and the shape of the result as shapeOf (Program.h) has it: sign (bits 0-1), exponent
// form (bit 2), beyond 1E+290 or below 1E-290 (bit 3). Where the digits are counted the shape is
// read off them (no number served there is beyond 1E+290 or below 1E-290); elsewhere `slowShape`
// decides.
template <typename SlowShape>
inline double rounded15(double value, std::uint8_t& shape, SlowShape slowShape) {
    if (double quick = 0.0; quickRounded15(value, shape, quick)) return quick;
    if (value == 0) {
        shape = 0;
        return 0.0;
    }
    std::uint64_t m = 0;
    int e = 0;
    double magnitude = 0.0;
    if (!round15(value < 0 ? -value : value, m, e, magnitude)) {
        const double r = roundedValueSlow(value);
        shape = slowShape(r);
        return r;
    }
    const int first = e + (m == kTenTo[15] ? 1 : 0);  // exponent of the digits read back
    shape = static_cast<std::uint8_t>((value < 0 ? 1 : 2) | (first >= 15 || first < -4 ? 4 : 0));
    return value < 0 ? -magnitude : magnitude;
}

}  // namespace curv::detail
