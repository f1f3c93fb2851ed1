// Every number the evaluator splices into the text is rounded to 15 significant digits, and a
// recorded program rounds each of its results the same way without writing any text. Both must
// give the double that writing the value with 15 digits (printf's %.15G, here std::to_chars) and
// reading it back gives: over random doubles of the whole range, exact halves of the 15th digit,
// their neighbours, powers of ten and the ends of the exponent range.
//
// The power pass squares without calling pow where the product is sure to be pow's answer; that
// too is checked against pow itself.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "SignedTextReference.h"
#include "engine/Compute.h"
#include "engine/DecimalRounding.h"
#include "engine/Engine.h"
#include "engine/Program.h"
#include "engine/ValueText.h"
#include "engine/WorkText.h"

namespace curv {
namespace {

// Written with `digits` digits and read back; digits beyond the largest double read as an
// infinity, as the leading-number rule has it.
double throughText(double v, int digits) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    double out = 0;
    if (std::from_chars(buffer, written.ptr, out).ec == std::errc::result_out_of_range)
        return std::copysign(std::numeric_limits<double>::infinity(), v);
    return out;
}

using test::referenceSignedText;

std::vector<double> withNeighbours(const std::vector<double>& values) {
    std::vector<double> out;
    for (const double v : values) {
        for (const double n : {v, std::nextafter(v, 0.0),
                               std::nextafter(v, std::numeric_limits<double>::infinity())}) {
            if (std::isfinite(n)) out.push_back(n);
        }
    }
    return out;
}

// Doubles whose 16th significant digit is an exact 5 followed by nothing: the rounding's ties.
std::vector<double> exactHalves(std::mt19937_64& random) {
    std::uniform_int_distribution<std::uint64_t> fifteen(100000000000000ull, 899999999999999ull);
    std::vector<double> out;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t m = fifteen(random);
        out.push_back(static_cast<double>(m * 10 + 5));     // 16 digits, below 2^53
        out.push_back(static_cast<double>(m) + 0.5);        // m.5
        const std::uint64_t odd = 2 * (m - m % 5 + 2) + 1;  // a multiple of 5
        out.push_back(static_cast<double>(odd / 5) / 4);    // (2m+1)/20: m.m5 / 10
    }
    // Shorter digits with a 5 last, at many magnitudes: exact at up to 15 digits, ties below.
    std::uniform_int_distribution<std::uint64_t> shorter(1, 99999999);
    for (int i = 0; i < 20000; ++i) {
        const double v = static_cast<double>(shorter(random) * 10 + 5);
        out.push_back(std::ldexp(v, std::uniform_int_distribution<int>(-20, 20)(random)));
    }
    return withNeighbours(out);
}

std::vector<double> interestingValues() {
    std::vector<double> values = {std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  1e-308,
                                  1e308,
                                  1.7976931348623157e308,
                                  1e-290,
                                  1e290,
                                  0.1,
                                  1.0 / 3,
                                  2.0 / 3,
                                  999999999999999.5,
                                  999999999999999.4,
                                  99999999999999.95,
                                  9.999999999999995e-9,
                                  0.5 + 0.0015 * 7};
    for (int e = -30; e <= 30; ++e) {
        const double p = std::pow(10.0, e);
        for (const double f : {1.0, 0.9999999999999995, 0.99999999999999949, 1.000000000000005,
                               5.0000000000000005, 9.99999999999999, 9.999999999999995})
            values.push_back(p * f);
    }
    for (int b = -1074; b <= 1023; b += 7)
        values.push_back(std::ldexp(1.0, b));  // every binade, the first value of it
    return withNeighbours(values);
}

void expectAsText(double v) {
    for (const double x : {v, -v}) {
        const double want = throughText(x, 15);
        const double got = detail::roundedValue(x);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got),
                  std::bit_cast<std::uint64_t>(want == 0 ? 0.0 : want))
            << "value " << x;
        ASSERT_EQ(signedText(x), referenceSignedText(x)) << "value " << x;
    }
}

TEST(FifteenDigitRounding, RandomBitPatternsOfTheWholeRangeReadBackAsTheirText) {
    std::mt19937_64 random(314159);
    for (int i = 0; i < 300000; ++i) {
        const double v = std::bit_cast<double>(random());
        if (!std::isfinite(v)) continue;
        expectAsText(v);
    }
}

TEST(FifteenDigitRounding, RandomValuesOfEveryDecadeReadBackAsTheirText) {
    std::mt19937_64 random(2718);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-24, 24);
    for (int i = 0; i < 300000; ++i)
        expectAsText(mantissa(random) * std::pow(10.0, exponent(random)));
    // Sums and products of short decimals, the values a plot's programs meet most.
    for (int i = 0; i < 2000; ++i) {
        const double x = 0.5 + i * 0.0015;
        for (int k = 1; k <= 24; ++k) {
            expectAsText(x * k);
            expectAsText(x + k);
            expectAsText(x * k - k);
        }
    }
}

TEST(FifteenDigitRounding, ExactHalvesAndTheirNeighboursReadBackAsTheirText) {
    std::mt19937_64 random(161803);
    for (const double v : exactHalves(random)) {
        expectAsText(v);
        for (const int digits : {1, 7, 15}) {
            ASSERT_EQ(roundSignificant(v, digits), throughText(v, digits)) << v << " to " << digits;
        }
    }
}

TEST(FifteenDigitRounding, PowersOfTenAndTheEndsOfTheRangeReadBackAsTheirText) {
    for (const double v : interestingValues())
        expectAsText(v);
    EXPECT_EQ(detail::roundedValue(0.0), 0.0);
    EXPECT_FALSE(std::signbit(detail::roundedValue(-0.0)));
}

// A replayed program rounds each result and reads its shape off the digits; the shape must be
// what the text of the value read back has, at the decades where the form changes above all.
TEST(FifteenDigitRounding, QuickShapeIsTheShapeOfTheValueReadBack) {
    std::mt19937_64 random(141421);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-9, 15);
    std::vector<double> values = interestingValues();
    for (int i = 0; i < 200000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    int quick = 0;
    for (const double v : values) {
        for (const double x : {v, -v}) {
            std::uint8_t shape = 0;
            double out = 0.0;
            if (!detail::quickRounded15(x, shape, out)) continue;
            ++quick;
            const double want = detail::roundedValue(x);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(out), std::bit_cast<std::uint64_t>(want))
                << "value " << x;
            ASSERT_EQ(shape, detail::shapeOf(want)) << "value " << x;
        }
    }
    EXPECT_GT(quick, 300000);
}

// The rounding at an expected decade as a replay does it on a processor with SSE4.1 and fused
// multiply-add; false, with nothing done, on one without.
#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("sse4.1,fma")]] bool fusedSignedRoundingAtScale(double x, int s, double& out) {
    return detail::roundedSignedAtScale<true>(x, s, out);
}
#else
bool fusedSignedRoundingAtScale(double, int, double&) {
    return false;
}
#endif

// A replay rounds each result at the decade the result had the last time. Whatever decade it is
// told, it either declines or gives exactly the text's value and shape; told the right one it
// declines only at the edges (a value rounding up to the next power of ten, an exact half, or a
// quick product crossing a half). Its two builds, portable and fused, decide alike and give the
// same bits.
TEST(FifteenDigitRounding, RoundingAtAnExpectedDecadeIsTheTextsOrNothing) {
    const bool fuses = detail::processorFuses();
    if (!fuses) std::printf("note: this processor has no fused multiply-add; one build checked\n");
    std::mt19937_64 random(173205);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-10, 16);
    std::vector<double> values = interestingValues();
    for (const double v : exactHalves(random))
        values.push_back(v);
    for (int i = 0; i < 300000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (int i = 0; i < 100000; ++i)
        values.push_back(std::bit_cast<double>(random()));
    std::uint64_t served = 0, right = 0;
    for (const double v : values) {
        for (const double x : {v, -v}) {
            const int s = detail::scale15(x);
            for (const int told : {s, s - 1, s + 1, 0, 22}) {
                if (told < 0 || told > 22) continue;
                std::uint8_t shape = 0;
                double out = 0.0;
                const bool portable = detail::roundedAtScale(x, told, shape, out);
                if (fuses) {
                    double fusedSigned = 0.0;
                    ASSERT_EQ(fusedSignedRoundingAtScale(x, told, fusedSigned), portable)
                        << "value " << x << " at scale " << told;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(fusedSigned),
                              std::bit_cast<std::uint64_t>(out))
                        << "value " << x << " at scale " << told;
                }
                double portableSigned = 0.0;
                ASSERT_EQ(detail::roundedSignedAtScale(x, told, portableSigned), portable);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(portableSigned),
                          std::bit_cast<std::uint64_t>(out));
                if (!portable) continue;
                const double want = throughText(x, 15);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(out), std::bit_cast<std::uint64_t>(want))
                    << "value " << x << " at scale " << told;
                ASSERT_EQ(shape, detail::shapeOf(want)) << "value " << x;
                ++served;
                right += told == s;
            }
        }
    }
    // Values from 1E-8 to below 1E+15 are nearly all served at their own decade.
    std::uint64_t inRange = 0;
    for (const double v : values)
        inRange += std::fabs(v) >= 1e-8 && std::fabs(v) < 1e15 ? 2 : 0;
    EXPECT_GT(right, inRange * 9 / 10);
    EXPECT_EQ(served, right);  // another decade is never taken for the value's own
}

// The table that gives the decimal exponent from the binary one must agree with counting digits.
TEST(FifteenDigitRounding, DecimalExponentOfEveryBinadeEdge) {
    for (int b = detail::kMinBinary; b <= detail::kMaxBinary; ++b) {
        const int k = static_cast<int>(std::floor(b * 0.30103));
        for (const double v : withNeighbours({std::ldexp(1.0, b), std::ldexp(1.0, b + 1),
                                              std::pow(10.0, k), std::pow(10.0, k + 1)})) {
            const int binary = std::ilogb(v);
            if (binary < detail::kMinBinary || binary > detail::kMaxBinary) continue;
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
            const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
            const detail::DecimalExponent& de =
                detail::kDecimalExponents.entries[binary - detail::kMinBinary];
            char text[64];
            // Enough digits that no rounding reaches the next power of ten.
            const auto res =
                std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 25);
            const std::string s(text, res.ptr);
            const int want = std::stoi(s.substr(s.find('e') + 1));
            EXPECT_EQ(de.first + (mantissa >= de.nextAt ? 1 : 0), want) << s;
        }
    }
}

double computePower(double a, double b) {
    double out = 0;
    EXPECT_EQ(detail::compute(detail::OpKind::Power, detail::Fn::Abs, a, b, false, out),
              detail::checkFinite(std::pow(a, b)));
    return out;
}

TEST(PowerPass, SquaresAreBitForBitWhatPowGives) {
    std::mt19937_64 random(4242);
    std::vector<double> values;
    // Any mantissa, binary exponents from -600 to 600 (squares from the smallest doubles to
    // beyond the largest).
    std::uniform_int_distribution<std::uint64_t> exponent(1023 - 600, 1023 + 600);
    for (int i = 0; i < 400000; ++i) {
        const std::uint64_t bits = (random() & ((1ull << 52) - 1)) | (exponent(random) << 52);
        values.push_back(std::bit_cast<double>(bits));
    }
    std::uniform_real_distribution<double> plot(-10.0, 10.0);
    for (int i = 0; i < 400000; ++i)
        values.push_back(throughText(plot(random), 15));
    // Squares that are exact, or exactly half a unit from two doubles.
    std::uniform_int_distribution<std::uint64_t> halfWidth(1, (1ull << 27) - 1);
    for (int i = 0; i < 100000; ++i) {
        const double m = static_cast<double>(halfWidth(random) | (1ull << 26));
        values.push_back(std::ldexp(m, -26));
        values.push_back(std::ldexp(m * 2 + 1, -27));
    }
    for (const double v :
         {1.0, 2.0, 0.5, 1e-150, 1e150, 0x1p-450, 0x1p450, 1e-200, 1e200, 1.3407807929942596e154})
        values.push_back(v);
    for (const double v : values) {
        for (const double x : {v, -v}) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(computePower(x, 2.0)),
                      std::bit_cast<std::uint64_t>(std::pow(x, 2.0)))
                << x;
        }
    }
}

}  // namespace
}  // namespace curv
