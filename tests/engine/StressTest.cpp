// The engine on the longest texts a line can hold: deep nesting and long runs of operators.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "EngineTestSupport.h"

namespace curv {
namespace {

// The longest line an input line takes: text positions are 16-bit.
constexpr std::size_t kLongestLine = 32767;

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out.append(piece);
    return out;
}

std::string nested(std::size_t depth, std::string_view inner) {
    return repeat("(", depth) + std::string(inner) + repeat(")", depth);
}

TEST(DeepNesting, SixteenThousandParenthesesGiveTheInnerValue) {
    const std::string text = nested(16000, "2+3");
    ASSERT_LE(text.size(), kLongestLine);
    ModeSettings settings;
    const EvalContext ctx{settings, nullptr};
    const Evaluation raw = Evaluate(text, ctx);
    EXPECT_EQ(raw.error, CalcError::None);
    EXPECT_EQ(raw.value, 5.0);
    const Prepared prepared = PrepareEquation(text);
    ASSERT_EQ(prepared.error, CalcError::None);
    const Evaluation again = Evaluate(prepared.text, ctx);
    EXPECT_EQ(again.error, CalcError::None);
    EXPECT_EQ(again.value, 5.0);
}

TEST(DeepNesting, ProductOutsideTheNestingStillApplies) {
    ModeSettings settings;
    const EvalContext ctx{settings, nullptr};
    const Evaluation r = Evaluate(nested(16000, "7") + "*2-1", ctx);
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_EQ(r.value, 13.0);
}

TEST(DeepNesting, PreparationClosesSixteenThousandOpenParentheses) {
    const Prepared prepared = PrepareEquation(repeat("(", 16000) + "9-4");
    ASSERT_EQ(prepared.error, CalcError::None);
    ModeSettings settings;
    const Evaluation r = Evaluate(prepared.text, EvalContext{settings, nullptr});
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_EQ(r.value, 5.0);
}

TEST(DeepNesting, SubstitutionReachesTheInnermostX) {
    ModeSettings settings;
    const Evaluation r = EvaluateAt(nested(16000, "x*x+1"), 3.0, EvalContext{settings, nullptr});
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_EQ(r.value, 10.0);
}

TEST(DeepNesting, ShowAllWorkTracesEveryParenthesisStep) {
    ModeSettings settings;
    settings.showWork = true;
    test::RecordingSink sink;
    const Evaluation r = Evaluate(nested(16000, "2+3"), EvalContext{settings, &sink});
    EXPECT_EQ(r.value, 5.0);
    // One line for each pair taken away, and the last line of the trace is the answer's text.
    ASSERT_GE(sink.lines.size(), 16000u);
    EXPECT_NE(sink.lines.back().find('5'), std::string::npos);
}

TEST(DeepNesting, MoreClosingThanOpeningIsRefusedByPreparation) {
    const Prepared prepared = PrepareEquation(nested(16000, "1") + ")");
    EXPECT_EQ(prepared.error, CalcError::Unbalanced);
    EXPECT_TRUE(prepared.text.empty());
}

// A line of the longest length made of one piece over and over (cut to fit).
struct LongLine {
    const char* name;
    const char* piece;  // UTF-8
    const char* tail;   // appended after the repeated piece, counted in the length
    // What comes out: an exact value, or only an error code when value is null.
    const char* value;
    CalcError error;
};

void PrintTo(const LongLine& c, std::ostream* os) {
    *os << c.name;
}

std::string longLine(const LongLine& c) {
    const std::string piece = test::cp(c.piece);
    const std::string tail = test::cp(c.tail);
    std::string text = repeat(piece, kLongestLine / piece.size() + 1);
    text.resize(kLongestLine - tail.size());
    return text + tail;
}

class LongOperatorLine : public ::testing::TestWithParam<LongLine> {};

TEST_P(LongOperatorLine, EvaluatesToItsValueOrCode) {
    const LongLine& c = GetParam();
    const std::string text = longLine(c);
    ASSERT_EQ(text.size(), kLongestLine);
    for (const bool radian : {false, true}) {
        ModeSettings settings;
        settings.radian = radian;
        const EvalContext ctx{settings, nullptr};
        for (const std::string& input : {text, PrepareEquation(text).text}) {
            const Evaluation r = Evaluate(input, ctx);
            ASSERT_TRUE(std::isfinite(r.value));
            if (r.error != CalcError::None) {
                EXPECT_EQ(r.value, 0.0);
            }
            if (c.value == nullptr) continue;
            EXPECT_EQ(r.error, c.error);
            EXPECT_EQ(numberText(r.value), c.value);
        }
    }
}

constexpr auto None = CalcError::None;

INSTANTIATE_TEST_SUITE_P(
    Stress, LongOperatorLine,
    ::testing::Values(
        // 16,384 ones: sums and differences grouped from the left.
        LongLine{"OnesAdded", "1+", "1", "16384", None},
        LongLine{"OnesSubtracted", "1-", "1", "-16382", None},
        // Empty operands count as 0.
        LongLine{"Pluses", "+", "", "0", None}, LongLine{"Minuses", "-", "", "0", None},
        LongLine{"PlusMinusGlyphs", "±", "", "0", None},
        // 0*0 then /0.
        LongLine{"TimesDivide", "*/", "", "0", CalcError::DivisionByZero},
        // 0^0: base and exponent both too small.
        LongLine{"Carets", "^", "", "0", CalcError::RootOrLog},
        // 2^16384 is beyond a double.
        LongLine{"TwosMultiplied", "2*", "2", "0", CalcError::OutOfRange},
        LongLine{"RepeatedSquares", "²", "", "0", None},
        // Each root after the first has an empty operand.
        LongLine{"RepeatedRoots", "√", "4", "0", None},
        // 5 divided by 100 again and again ends as 0.
        LongLine{"RepeatedPercent", "%", "", "0", None},
        LongLine{"EveryOperator", "+-*/^%√²()", "1234567", nullptr, None},
        LongLine{"FunctionsWithoutOperands", "sin(cos(tan(log(ln(abs(", "", nullptr, None},
        LongLine{"ExponentSigns", "1E+", "", nullptr, None},
        LongLine{"Points", ".", "", nullptr, None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongOperatorLine, SquaresOfTwoLeaveTheRangeOfADouble) {
    ModeSettings settings;
    const Evaluation r =
        Evaluate("2" + repeat(test::cp("²"), kLongestLine - 1), EvalContext{settings});
    EXPECT_EQ(r.error, CalcError::OutOfRange);
    EXPECT_EQ(r.value, 0.0);
}

TEST(LongOperatorLine, PercentLineStartingWithFive) {
    // "5%%%..." is 5 divided by 100 for every "%": it shrinks below the smallest double.
    ModeSettings settings;
    const Evaluation r = Evaluate("5" + repeat("%", kLongestLine - 1), EvalContext{settings});
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_EQ(r.value, 0.0);
}

}  // namespace
}  // namespace curv
