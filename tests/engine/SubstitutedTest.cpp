// EvaluateSubstituted must give exactly what Evaluate gives for the text with the value written
// in: the value, the code and every "Show all work" line.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace curv {
namespace {

// An evaluation's result kept together with the trace lines it wrote, so that two runs can be
// compared as a whole.
struct Outcome {
    Evaluation result;
    std::vector<std::string> lines;
};

// Runs one evaluation with "Show all work" on and a new sink, so the lines of one run never mix
// with those of another. The context points at the local settings and sink, so the callable must
// use it only during the call; the lines are copied out before the sink goes away.
Outcome traced(const std::function<Evaluation(const EvalContext&)>& evaluate, bool radian) {
    ModeSettings settings;
    settings.showWork = true;
    settings.radian = radian;
    test::RecordingSink sink;
    const Evaluation result = evaluate(EvalContext{settings, &sink});
    return {result, sink.lines};
}

// The checks are non-fatal, so one failing case shows its code, value and trace differences
// together.
void expectSame(const Outcome& got, const Outcome& want, const std::string& what) {
    EXPECT_EQ(got.result.error, want.result.error) << what;
    // Bit for bit: a negative zero or a last-digit difference would show.
    EXPECT_EQ(std::signbit(got.result.value), std::signbit(want.result.value)) << what;
    // Equality alone takes 0 and -0 as the same, which is why the signs are compared as well. A
    // NaN on either side would fail here, since NaN equals nothing.
    EXPECT_EQ(got.result.value, want.result.value) << what;
    EXPECT_EQ(got.lines, want.lines) << what;
}

// A row pairs a body with its hand-written expansion. The value goes in within parentheses, and a
// letter straight after a minus becomes "1(...)": y^2-y at 2 is (2)^2-1(2).
struct SubstitutedCase {
    const char* name;
    const char* body;  // UTF-8
    // One byte as it stands in the converted body, so Θ is given by its code page 437 byte, \xE9,
    // and not by its UTF-8 form.
    char letter;
    double value;
    const char* written;  // UTF-8: the body with the value written in
};

void PrintTo(const SubstitutedCase& c, std::ostream* os) {
    *os << c.name;
}

class Substituted : public ::testing::TestWithParam<SubstitutedCase> {};

TEST_P(Substituted, EvaluatesAsTheWrittenText) {
    const SubstitutedCase& c = GetParam();
    const std::string body = test::cp(c.body);
    const std::string written = test::cp(c.written);
    const Outcome got = traced(
        [&](const EvalContext& ctx) { return EvaluateSubstituted(body, c.letter, c.value, ctx); },
        false);
    const Outcome want =
        traced([&](const EvalContext& ctx) { return Evaluate(written, ctx); }, false);
    expectSame(got, want, c.name);
    // Two empty traces would also compare equal, so this makes sure that there was work to
    // compare.
    ASSERT_FALSE(want.lines.empty());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The rows cover the shapes a value's text can take: no zero before the point (-.75), exponents,
// nan and inf, and -0, which is written as 0. "TypedLikeTheValue" puts a typed (4) beside a
// substituted one, and "NoLetter" has nothing to replace.
INSTANTIATE_TEST_SUITE_P(
    Engine, Substituted,
    ::testing::Values(SubstitutedCase{"Square", "y^2-y", 'y', 2, "(2)^2-1(2)"},
                      SubstitutedCase{"NegativeAfterMinus", "3-y", 'y', -0.75, "3-1(-.75)"},
                      SubstitutedCase{"ExponentForm", "y/2", 'y', 1e20, "(1E+20)/2"},
                      SubstitutedCase{"SmallExponentForm", "y*1E5", 'y', -2.5e-7, "(-2.5E-07)*1E5"},
                      SubstitutedCase{"Zero", "1/y", 'y', 0, "1/(0)"},
                      SubstitutedCase{"NegativeZero", "y+1", 'y', -0.0, "(0)+1"},
                      SubstitutedCase{"Theta", "2Θ", '\xE9', 90, "2(90)"},
                      SubstitutedCase{"ThetaGlyph", "sinΘ", '\xE9', 30, "sin(30)"},
                      SubstitutedCase{"NotANumber", "y+1", 'y', kNaN, "(nan)+1"},
                      SubstitutedCase{"Infinite", "y-1", 'y', -kInf, "(-inf)-1"},
                      SubstitutedCase{"Subnormal", "y*1E300", 'y', 5e-324,
                                      "(4.94065645841247E-324)*1E300"},
                      SubstitutedCase{"Huge", "y/1E300", 'y', 1.5e305, "(1.5E+305)/1E300"},
                      SubstitutedCase{"InsideACommaPart", "(y,2)+y", 'y', 4, "((4),2)+(4)"},
                      SubstitutedCase{"TypedLikeTheValue", "(4)+y²", 'y', 4, "(4)+(4)²"},
                      SubstitutedCase{"RootOfNegative", "√y", 'y', -4, "√(-4)"},
                      SubstitutedCase{"NoLetter", "2+3", 'y', 7, "2+3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The body with every letter written as the value, by hand.
std::string writeIn(const std::string& body, char letter, const std::string& number) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != letter) {
            out += body[i];
            continue;
        }
        // Looks at the body's previous byte, so 3-y at 2 gives 3-1(2) while 3+y gives 3+(2). The
        // test on i keeps a letter at the very start from reading before the text.
        out += (i > 0 && body[i - 1] == '-') ? "1(" : "(";
        out += number;
        out += ')';
    }
    return out;
}

// The rows above run under the suite name "Engine/Substituted", so this plain test can share the
// name without sharing their fixture.
TEST(Substituted, GeneratedTextsEvaluateAsTheWrittenText) {
    // Repeated entries raise the odds of a piece: "y" is 3 of the 32. No other piece contains the
    // byte 'y', so writeIn replaces only whole letters. Many of the joined texts are malformed,
    // which puts the error codes to the test too.
    const std::vector<std::string> pieces = {
        "(", "(", ")", ")", "1", "2", ".",   "+",   "-",  "*",           "/",
        "^", "E", ",", "=", "y", "y", "sin", "ln",  "%",  test::cp("√"), test::cp("²"),
        "0", "-", "(", "y", "3", "9", "abs", "log", "-(", "fnInt"};
    const std::vector<double> values = {0.5,    -0.75,  3,      -10,   1.23456789, -9.861111,
                                        1e-5,   -2e-12, 4.5e17, 1e15,  0,          -0.0,
                                        1e-305, 2e305,  kNaN,   -kInf, 7.000001,   123456.7};
    // The fixed seed makes a failing text come up again on the next run with the same standard
    // library; the distributions may draw differently with another one.
    std::mt19937 random(2024);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<std::size_t> pickValue(0, values.size() - 1);
    std::uniform_int_distribution<int> length(1, 20);
    for (int i = 0; i < 20000; ++i) {
        std::string body;
        // The length is drawn once, in the loop's initializer, and counts pieces, not characters.
        for (int n = length(random); n > 0; --n)
            body += pieces[pick(random)];
        const double value = values[pickValue(random)];
        // Odd rounds use radians and even rounds degrees, so both sides of a round share one angle
        // mode.
        const bool radian = (i & 1) != 0;
        const std::string written = writeIn(body, 'y', numberText(value));
        const Outcome got = traced(
            [&](const EvalContext& ctx) { return EvaluateSubstituted(body, 'y', value, ctx); },
            radian);
        const Outcome want =
            traced([&](const EvalContext& ctx) { return Evaluate(written, ctx); }, radian);
        // The fatal checks end the test at the first mismatch, with the written text in the
        // message, instead of reporting up to 20000 rounds.
        ASSERT_EQ(got.result.error, want.result.error) << written;
        ASSERT_EQ(numberText(got.result.value), numberText(want.result.value)) << written;
        ASSERT_EQ(got.lines, want.lines) << written;
    }
}

}  // namespace
}  // namespace curv
