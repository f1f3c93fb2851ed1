#include <gtest/gtest.h>

#include <ostream>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "SignedTextReference.h"
#include "engine/Engine.h"
#include "engine/ValueText.h"
#include "engine/WorkText.h"

namespace curv {
namespace {

// The name becomes the tail of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
struct FormCase {
    const char* name;
    double value;
    // Starts with a sign column: a minus for negative values, a blank for positive ones and for
    // zero of either sign. A fraction has no zero before its point.
    const char* signedForm;
    const char* displayForm;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(NumberForms, SignedNumberAndDisplayText) {
    const FormCase& c = GetParam();
    EXPECT_EQ(signedText(c.value), c.signedForm);
    // numberText must give the signed form without its blank, so the table needs no column for it:
    // " .05" becomes ".05", while displayText gives "0.05".
    std::string withoutBlank = c.signedForm;
    if (!withoutBlank.empty() && withoutBlank[0] == ' ') withoutBlank.erase(0, 1);
    EXPECT_EQ(numberText(c.value), withoutBlank);
    EXPECT_EQ(displayText(c.value), c.displayForm);
}

// Rows sit on both sides of each switch to exponent form: fifteen digits before the point stay
// plain, sixteen do not; 1e-4 stays plain, 1e-5 does not. The root of 2 rounds to 1.41421356237310
// at fifteen digits, then loses its final zero.
INSTANTIATE_TEST_SUITE_P(
    Engine, NumberForms,
    ::testing::Values(
        FormCase{"Hundred", 100, " 100", "100"}, FormCase{"NegativeInteger", -7, "-7", "-7"},
        FormCase{"SmallFraction", 0.05, " .05", "0.05"},
        FormCase{"OneThird", 1.0 / 3, " .333333333333333", "0.333333333333333"},
        FormCase{"TwoThirdsRoundsUp", 2.0 / 3, " .666666666666667", "0.666666666666667"},
        FormCase{"NegativeFraction", -0.25, "-.25", "-0.25"}, FormCase{"Zero", 0.0, " 0", "0"},
        FormCase{"NegativeZero", -0.0, " 0", "0"},
        FormCase{"TrailingZeroDropped", std::sqrt(2.0), " 1.4142135623731", "1.4142135623731"},
        FormCase{"LargeExponent", 1e20, " 1E+20", "1E+20"},
        FormCase{"SmallExponent", 2.5e-20, " 2.5E-20", "2.5E-20"},
        FormCase{"NegativeExponent", -2.5e-20, "-2.5E-20", "-2.5E-20"},
        FormCase{"ThreeDigitExponent", 1e100, " 1E+100", "1E+100"},
        FormCase{"FifteenDigitsStayPlain", 123456789012345.0, " 123456789012345",
                 "123456789012345"},
        FormCase{"SixteenDigitsSwitch", 1234567890123456.0, " 1.23456789012346E+15",
                 "1.23456789012346E+15"},
        FormCase{"TenThousandthStaysPlain", 1e-4, " .0001", "0.0001"},
        FormCase{"HundredThousandthSwitches", 1e-5, " 1E-05", "1E-05"},
        FormCase{"RoundedTo15Digits", 0.1 + 0.2, " .3", "0.3"},
        FormCase{"Mixed", -12.5, "-12.5", "-12.5"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeadingCase {
    const char* name;
    const char* text;
    double value;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const LeadingCase& c, std::ostream* os) {
    *os << c.name;
}

class LeadingNumber : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumber, ReadsTheNumberAtTheStart) {
    const LeadingCase& c = GetParam();
    EXPECT_EQ(leadingNumber(c.text), c.value);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Reading stops where the number can't continue, and a text without a leading number gives 0. An
// exponent counts when digits follow it, so "1E+" is 1. Range is judged on the whole number: E300
// alone would fit, but not after the long mantissa, and .00001E-320 is 1E-325, less than half the
// smallest double.
INSTANTIATE_TEST_SUITE_P(
    Engine, LeadingNumber,
    ::testing::Values(
        LeadingCase{"TrailingLetters", "12abc", 12}, LeadingCase{"PointFirst", ".5", 0.5},
        LeadingCase{"PointLast", "5.", 5}, LeadingCase{"SignedExponent", "-3E2", -300},
        LeadingCase{"ExponentWithoutDigits", "1E", 1},
        LeadingCase{"ExponentSignWithoutDigits", "1E+", 1},
        LeadingCase{"SecondPointStops", "2.5.1", 2.5}, LeadingCase{"Empty", "", 0},
        LeadingCase{"SignOnly", "-", 0}, LeadingCase{"PointOnly", ".", 0},
        LeadingCase{"Letter", "x", 0}, LeadingCase{"LeadingBlank", " 3", 3},
        LeadingCase{"LetterBeforeDigit", "x1", 0}, LeadingCase{"LowerCaseExponent", "2.5e-1", 0.25},
        LeadingCase{"PlusSign", "+5", 5}, LeadingCase{"NegativePoint", "-.25x", -0.25},
        LeadingCase{"TabIsNotBlank", "\t3", 0}, LeadingCase{"BlankAfterSign", "- 3", 0},
        LeadingCase{"OtherExponentLetter", "2D3", 2}, LeadingCase{"Overflow", "1E400", kInf},
        LeadingCase{"NegativeOverflow", "-1E400", -kInf},
        LeadingCase{"LongMantissaOverflow", "1000000000000000000000000000000000000000E300", kInf},
        LeadingCase{"Underflow", "1E-400", 0}, LeadingCase{"FractionUnderflow", ".00001E-320", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv

namespace curv {
namespace {

using test::referenceSignedText;

// Values around every power of ten, values whose 16th digit sits at a rounding half, and a
// spread of values over all magnitudes: the quick path and the general one must agree.
TEST(NumberForms, AgreesWithFifteenDigitRoundingEverywhere) {
    std::vector<double> values;
    for (int e = -12; e <= 17; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300),
                         p * 0.9999999999999995, p * 0.99999999999999949, p * 1.000000000000005,
                         p * 5.0000000000000005, p * 1.23456789012345, p * 9.99999999999999})
            values.push_back(v);
    }
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-10, 16);
    for (int i = 0; i < 200000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (int i = 0; i < 2000; ++i)
        values.push_back(0.5 + i * 0.0015);  // a plot's sample points
    // Where the form changes (1E-4 plain, 1E-5 in exponent form, 1E+14 plain, 1E+15 in exponent
    // form) and where the quick writer hands over to the general one (1E-8, 1E+15), with the
    // values around them that round across.
    for (const double edge : {1e-4, 1e-5, 1e14, 1e15, 1e-8, 1e-9, 1e-7}) {
        for (const double f : {1.0, 0.99999999999999949, 0.9999999999999995, 0.999999999999995,
                               1.0000000000000049, 1.000000000000005, 0.5, 2.5, 9.99999999999999}) {
            double v = edge * f;
            for (int k = 0; k < 4; ++k) {
                values.push_back(v);
                v = std::nextafter(v, 0.0);
            }
        }
    }
    // Random bit patterns of the whole range, and the ends of it.
    for (int i = 0; i < 100000; ++i) {
        const double v = std::bit_cast<double>(random());
        if (std::isfinite(v)) values.push_back(v);
    }
    for (const double v :
         {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
          std::numeric_limits<double>::max(), 1e-290, 1e290, 0.0})
        values.push_back(v);
    for (double v : values) {
        ASSERT_EQ(signedText(v), referenceSignedText(v)) << "value " << v;
        ASSERT_EQ(signedText(-v), referenceSignedText(-v)) << "value " << -v;
    }
}

// The value a written number is remembered by is the value its text reads back as, bit for bit,
// over the same spread of values: exact halves of the 15th digit and the doubles around them,
// the form boundaries and random bit patterns.
TEST(NumberForms, WrittenNumberRemembersWhatItsTextReadsBackAs) {
    std::vector<double> values;
    std::mt19937_64 random(8675309);
    std::uniform_int_distribution<std::uint64_t> fifteen(100000000000000ull, 999999999999999ull);
    std::uniform_int_distribution<int> exponent(-12, 16);
    for (int i = 0; i < 50000; ++i) {
        const double p = std::pow(10.0, exponent(random));
        const double half = (static_cast<double>(fifteen(random)) + 0.5) * 1e-14 * p;
        for (const double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
            values.push_back(v);
        values.push_back(std::bit_cast<double>(random()));
    }
    for (int e = -9; e <= 16; ++e) {
        const double p = std::pow(10.0, e);
        for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)})
            values.push_back(v);
    }
    for (const double v : values) {
        if (!std::isfinite(v)) continue;
        for (const double x : {v, -v}) {
            for (const bool blank : {false, true}) {
                const detail::NumberChars n = detail::formatNumber(x, blank);
                const double back = leadingNumber(n.view());
                ASSERT_EQ(std::bit_cast<std::uint64_t>(n.readBack),
                          std::bit_cast<std::uint64_t>(back))
                    << "value " << x << " written " << n.view();
                ASSERT_EQ(n.view(), blank ? signedText(x) : numberText(x));
            }
        }
    }
}

// Short numbers are read without the general parser; both readings must be the same double.
TEST(LeadingNumber, AgreesWithTheGeneralParser) {
    std::mt19937_64 random(7);
    // Seventeen digits can exceed 2^53, so some digit strings don't fit a double exactly.
    // Exponents within 30 of zero keep the results clear of overflow and underflow.
    std::uniform_int_distribution<int> digitCount(1, 17), digit(0, 9), exponent(-30, 30),
        coin(0, 3);
    for (int i = 0; i < 100000; ++i) {
        std::string s;
        const int n = digitCount(random);
        // At 0 the point comes before the first digit; at n the loop ends before reaching it, and
        // the text has no point.
        const int point = std::uniform_int_distribution<int>(0, n)(random);
        for (int k = 0; k < n; ++k) {
            if (k == point) s.push_back('.');
            s.push_back(static_cast<char>('0' + digit(random)));
        }
        if (coin(random) == 0) s += "E" + std::to_string(exponent(random));
        double expected = 0;
        std::from_chars(s.data(), s.data() + s.size(), expected);
        ASSERT_EQ(leadingNumber(s), expected) << s;
    }
}

// The value written with n significant digits and read back, by printf's rounding and a correctly
// rounded reader: what roundSignificant must give.
double referenceRounding(double v, int digits) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    double out = 0;
    std::from_chars(buffer, written.ptr, out);
    return out;
}

// Seven digits (a plot's sample values) and fifteen (every number the evaluator writes), near
// powers of ten, at rounding halves and over all magnitudes, including the ends of the range.
TEST(RoundSignificant, AgreesWithWritingAndReadingTheDigits) {
    std::vector<double> values = {0.0, -0.0, 5e-324, 1e-310, 1e308, 1.7976931348623157e308};
    // The factors aim at halves for seven and fifteen digits: 1.2345675 lies between 1.234567 and
    // 1.234568, and 9.9999995 can carry to 10.
    for (int e = -24; e <= 24; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.99999995,
                         p * 1.00000005, p * 1.2345675, p * 9.9999995, p * 0.9999999999999995,
                         p * 5.0000000000000005, p * 1.23456789012345})
            values.push_back(v);
    }
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 100000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (float f = -10.0f; f <= 10.0f; f += 20.0f / 143.8f)
        values.push_back(f);  // a plot's single-precision sample points
    // Seventeen digits identify a double, so that pass must return its input unchanged.
    for (const int digits : {1, 7, 15, 17}) {
        for (const double v : values) {
            for (const double signedValue : {v, -v}) {
                const double got = roundSignificant(signedValue, digits);
                const double want = referenceRounding(signedValue, digits);
                ASSERT_EQ(got, want) << signedValue << " to " << digits;
                // Equality alone would accept 0.0 in place of -0.0.
                ASSERT_EQ(std::signbit(got), std::signbit(want)) << signedValue;
            }
        }
    }
    // Kept out of the list because NaN is unequal to itself, so ASSERT_EQ would fail even on a
    // correct result.
    EXPECT_TRUE(std::isinf(roundSignificant(HUGE_VAL, 7)));
    EXPECT_TRUE(std::isnan(roundSignificant(std::nan(""), 15)));
}

}  // namespace
}  // namespace curv
