/*
 * Checks the evaluator from text to value and error code, mostly through tables of short
 * expressions. A row's text is turned into code page 437, prepared if the row asks for it,
 * evaluated without a trace sink, and the value is compared in its number text form. Further
 * tables substitute a number for x and evaluate very deep or long texts. The last test ties the
 * two entry points together: it evaluates the same expression through EvaluateAt and through
 * Evaluate and compares values, errors and trace lines.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "EngineTestSupport.h"

namespace curv {
namespace {

using test::cp;

enum class Angle { Degree, Radian };
// Prepared sends the text through PrepareEquation before Evaluate. The rows with π or the constant
// e use it: prepared "1e5" is 1 times e times 5, 13.59..., whereas a capital E is an exponent even
// in raw text, so "1E+5" is 100000.
enum class Input { Raw, Prepared };

// Rows are filled by position, so one that sets input has to spell out error and angle first, even
// at their defaults.
struct EvalCase {
    const char* name;
    const char* text;   // UTF-8, converted to code page 437
    const char* value;  // expected value in number text form ("0" on an error)
    CalcError error = CalcError::None;
    Angle angle = Angle::Degree;
    Input input = Input::Raw;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << c.name;
}

Evaluation run(const EvalCase& c) {
    ModeSettings settings;
    settings.radian = c.angle == Angle::Radian;
    const EvalContext ctx{settings, nullptr};
    std::string text = cp(c.text);
    if (c.input == Input::Prepared) text = PrepareEquation(text).text;
    return Evaluate(text, ctx);
}

class EvaluateText : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvaluateText, GivesValueAndCode) {
    const EvalCase& c = GetParam();
    const Evaluation r = run(c);
    // The code is compared apart from the value because "0" alone is ambiguous: "()" gives 0
    // without an error, "1/0" gives 0 with one.
    EXPECT_EQ(r.error, c.error);
    // Comparing text instead of doubles also pins the rounding and the notation, such as ".5"
    // without a leading zero.
    EXPECT_EQ(numberText(r.value), c.value);
}

// Generic, so the tables of EvalCase, AtCase and NestCase can share it. GoogleTest builds test
// names from the result, so a row's name must be unique in its table and hold only letters, digits
// and underscores.
auto caseName = [](const auto& info) { return std::string(info.param.name); };

constexpr auto None = CalcError::None;
constexpr auto RootOrLog = CalcError::RootOrLog;
constexpr auto DivByZero = CalcError::DivisionByZero;
constexpr auto OutOfRange = CalcError::OutOfRange;

// Many rows pin what incomplete or odd input gives. A missing operand counts as 0: "2*--3" is 2
// times nothing, then minus 3, so -3. An equation is its left side minus its whole right side, so
// "1=2=3" is 1-(2-3) = 2. Results are rounded between operations: 1/3 becomes .333333333333333,
// and times 3 that gives .999999999999999, not 1. A literal too large is an error even when
// multiplied by 0, while one too small reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, EvaluateText,
    ::testing::Values(
        EvalCase{"Empty", "", "0"}, EvalCase{"EmptyParentheses", "()", "0"},
        EvalCase{"NumberBeforeEmptyParentheses", "2()", "0"},
        EvalCase{"NumberBeforeParenthesis", "2(3)", "6"},
        EvalCase{"NumberAfterParenthesis", "(3)2", "6"},
        EvalCase{"MinusBeforeParenthesis", "-(2+3)", "-5"},
        EvalCase{"ParenthesisTimesParenthesis", "(2)(3)", "6"},
        EvalCase{"GroupInProduct", "2*(3+4)", "14"}, EvalCase{"Precedence", "1+2*3", "7"},
        EvalCase{"SubtractGroup", "5-(2+3)", "0"},
        EvalCase{"SubtractNegativeGroup", "4-(0-3)", "7"},
        EvalCase{"PointBeforeParenthesis", "2.(3)", "6"},
        EvalCase{"PointAfterParenthesis", "(2).5", "1"},
        EvalCase{"PlusBeforeParenthesisNothingAdded", "1+(2)", "3"},
        EvalCase{"NestedGroups", "((2+3)*(4-1))/5", "3"}, EvalCase{"TimesNegative", "2*-3", "-6"},
        EvalCase{"MinusNegative", "2--3", "5"}, EvalCase{"LeadingMinus", "-3-2", "-5"},
        EvalCase{"LeftToRightMinus", "2-3-4", "-5"}, EvalCase{"LeftToRightDivide", "8/2*4", "16"},
        EvalCase{"SignStaysNegative", "-3", "-3"}, EvalCase{"LeadingPlus", "+5", "5"},
        EvalCase{"DoubleSignIsEmptyOperand", "2*--3", "-3"},
        EvalCase{"OneThird", "1/3", ".333333333333333"},
        EvalCase{"SmallExponentKept", "1E-5", "1E-05"},
        EvalCase{"PlusExponentKept", "1E+5", "100000"},
        EvalCase{"ExponentThenAdd", "2E3+1", "2001"}, EvalCase{"ExponentTimes", "1E+20*2", "2E+20"},
        EvalCase{"ExponentOperandLeft", "1E-5*2", "2E-05"},
        EvalCase{"ExponentSubtract", "1E-5-1E-5", "0"},
        EvalCase{"IntermediateRounding", "1/3*3", ".999999999999999"},
        EvalCase{"DivideByZero", "1/0", "0", DivByZero},
        EvalCase{"DivideByEmpty", "1/x", "0", DivByZero},
        EvalCase{"DivideByZeroInGroup", "2+(1/0)", "0", DivByZero},
        EvalCase{"DivideByZeroStopsBeforeLaterGroups", "(1/0)+(2/0)", "0", DivByZero},
        EvalCase{"Equation", "3=1+2", "0"}, EvalCase{"EquationDifference", "2+2=5", "-1"},
        EvalCase{"ChainedEquation", "1=2=3", "2"}, EvalCase{"TrailingLetter", "2x", "2"},
        EvalCase{"LetterOnly", "x", "0"}, EvalCase{"Letters", "abc", "0"},
        EvalCase{"MissingLeftOperand", "*3", "0"}, EvalCase{"MissingRightOperandPlus", "5+", "5"},
        EvalCase{"MissingRightOperandTimes", "5*", "0"},
        EvalCase{"CommaOutsideParentheses", "1,2", "1"},
        EvalCase{"GroupWithCommaIsLeft", "(1,2)+3", "0"},
        EvalCase{"UnclosedParenthesisIsLeft", "2+(3", "2"},
        EvalCase{"ClosedGroupBeforeUnclosed", "(1+1)*(3", "0"},
        EvalCase{"ExtraClosingParenthesis", "(1))+2", "1"},
        EvalCase{"ProductOverflow", "1E300*1E300", "0", OutOfRange},
        EvalCase{"SumOverflow", "1.7E308+1.7E308", "0", OutOfRange},
        EvalCase{"QuotientOverflow", "1E300/1E-300", "0", OutOfRange},
        EvalCase{"LiteralOverflow", "1E400", "0", OutOfRange},
        EvalCase{"LiteralOverflowOperand", "1E400*0", "0", OutOfRange},
        EvalCase{"LiteralUnderflowReadsZero", "1E-400+1", "1"}),
    caseName);

// The small errors in the degree results, such as 45.0000000000001 for arctan1, are expected to
// the last digit. A name without a number after it works on 0, so "cosh2" is cos of nothing, 1,
// and the rest is ignored. fnInt disappears together with its number, but a number before it
// leaves its times sign: "2fnInt5+1" becomes "2*+1", which is 2. Removal can join a new name that
// must go too: "fnfnInt1Int2+3" becomes "fnInt2+3" and then "+3".
INSTANTIATE_TEST_SUITE_P(
    Functions, EvaluateText,
    ::testing::Values(
        EvalCase{"SinDegrees", "sin30", ".5"}, EvalCase{"CosDegrees", "cos60", ".5"},
        EvalCase{"TanDegrees", "tan45", "1"}, EvalCase{"ArcsinDegrees", "arcsin.5", "30"},
        EvalCase{"ArctanDegrees", "arctan1", "45.0000000000001"},
        EvalCase{"ArccosDegrees", "arccos0", "90.0000000000003"},
        EvalCase{"Sin180NotZero", "sin180", "-7.6571373978539E-16"},
        EvalCase{"Tan90Large", "tan90", "-2.61194216073562E+15"},
        EvalCase{"ArccosRadians", "arccos0", "1.5707963267949", None, Angle::Radian},
        EvalCase{"SinRadians", "sin0", "0", None, Angle::Radian},
        EvalCase{"SinOneRadian", "sin1", ".841470984807897", None, Angle::Radian},
        EvalCase{"ArctanRadians", "arctan1", ".785398163397448", None, Angle::Radian},
        EvalCase{"NegativeArgument", "sin-30", "-.5"}, EvalCase{"AbsNegative", "abs-3", "3"},
        EvalCase{"AbsOfGroup", "abs(2-5)", "3"}, EvalCase{"ParenthesisedArgument", "sin(30)", ".5"},
        EvalCase{"NumberBeforeName", "2sin30", "1"}, EvalCase{"SumOfFunctions", "cos60+sin30", "1"},
        EvalCase{"ArgumentEndsAtLetter", "sin30sin30", ".25"}, EvalCase{"Log", "log1000", "3"},
        EvalCase{"LogZero", "log0", "0", RootOrLog},
        EvalCase{"LogNegative", "log-1", "0", RootOrLog}, EvalCase{"LnZero", "ln0", "0", RootOrLog},
        EvalCase{"LnNegative", "ln-1", "0", RootOrLog},
        EvalCase{"LnOfEuler", "ln(e)", ".999999999999998", None, Angle::Degree, Input::Prepared},
        EvalCase{"FnIntVanishes", "fnInt5", "0"}, EvalCase{"FnIntLeavesStar", "2fnInt5+1", "2"},
        EvalCase{"FnIntWithCommasIsLeft", "fnInt(x,0,1)", "0"},
        EvalCase{"FnIntJoinsNewName", "fnfnInt1Int2+3", "3"},
        EvalCase{"CapitalsNotNames", "SIN30", "0"}, EvalCase{"SameNameTwice", "sin30+sin30", "1"},
        EvalCase{"LongNameFirst", "arcsin.5+sin30", "30.5"},
        EvalCase{"NameWithoutNumber", "sinx", "0"}, EvalCase{"NameInsideWord", "cosh2", "1"},
        EvalCase{"ArcsinOfOne", "arcsin1", "90.0000000000003"},
        EvalCase{"ArcsinOfMinusOne", "arcsin-1", "-90.0000000000003"},
        EvalCase{"ArcsinOfOneRadians", "arcsin1", "1.5707963267949", None, Angle::Radian},
        EvalCase{"ArccosOfOne", "arccos1", "0"},
        EvalCase{"ArccosOfMinusOneRadians", "arccos-1", "3.1415926535898", None, Angle::Radian},
        EvalCase{"ArcsinBeyondOne", "arcsin2", "0", RootOrLog},
        EvalCase{"ArccosBeyondMinusOne", "arccos-1.5", "0", RootOrLog},
        EvalCase{"ArgumentOverflow", "abs1E400", "0", OutOfRange}),
    caseName);

// A leading sign belongs to the base, so "-2^2" is 4, but after an operand it subtracts, so
// "3-2^2" is -1. Powers run left to right, (2^3)^2 = 64, while ² binds first: "2^3²" is 2^9 = 512.
// A percent sign divides by 100 and is not a share of the number before it: "50+5%" is 50.05. For
// a zero or negative base the rows expect RootOrLog with exponents 0, 1 or a fraction, and a value
// with 2 or 3.
INSTANTIATE_TEST_SUITE_P(
    RootsPowersPercentages, EvaluateText,
    ::testing::Values(
        EvalCase{"Root", "√16", "4"}, EvalCase{"NumberBeforeRoot", "2√16", "8"},
        EvalCase{"Square", "3²+1", "10"}, EvalCase{"PowersLeftToRight", "2^3^2", "64"},
        EvalCase{"PercentAdded", "50+5%", "50.05"}, EvalCase{"RootThenSquare", "√16²", "16"},
        EvalCase{"SquareThenRoot", "2²√9", "12"}, EvalCase{"NegativeBaseEvenPower", "(-2)^2", "4"},
        EvalCase{"NegativeBaseOddPower", "(-2)^3", "-8"},
        EvalCase{"NegativeBaseCubeRoot", "(-8)^(1/3)", "0", RootOrLog},
        EvalCase{"ZeroBaseHalfPower", "0^.5", "0", RootOrLog},
        EvalCase{"ZeroBaseFirstPower", "0^1", "0", RootOrLog},
        EvalCase{"NegativeBaseFirstPower", "(-2)^1", "0", RootOrLog},
        EvalCase{"NegativeBaseZeroPower", "(-2)^0", "0", RootOrLog},
        EvalCase{"NegativeBaseFractionalPower", "(-8)^1.5", "0", RootOrLog},
        EvalCase{"PowerOverflow", "10^400", "0", OutOfRange}, EvalCase{"SignedBase", "-2^2", "4"},
        EvalCase{"SignedBaseAfterTimes", "2*-3^2", "18"}, EvalCase{"SubtractPower", "3-2^2", "-1"},
        EvalCase{"NegativeExponent", "2^-1", ".5"}, EvalCase{"SquareBeforePower", "2^3²", "512"},
        EvalCase{"RootTimesRoot", "√4√9", "6"}, EvalCase{"RootOfEmpty", "√√16", "0"},
        EvalCase{"RootOfRoot", "√(√16)", "2"}, EvalCase{"RootOfPlus", "√+4", "0", RootOrLog},
        EvalCase{"RootOfMinus", "√-4", "0", RootOrLog},
        EvalCase{"RootOfNegativeGroup", "√(0-4)", "0", RootOrLog},
        EvalCase{"RootOfExponent", "√1E-4", ".01"}, EvalCase{"SquareOfGroup", "(2)²", "4"},
        EvalCase{"SquareOfSigned", "-3²", "9"}, EvalCase{"SubtractSquare", "2-3²", "-7"},
        EvalCase{"SquareBeforeNumber", "3²2", "18"},
        EvalCase{"SquareOverflow", "1E200²", "0", OutOfRange},
        EvalCase{"RootOfTwo", "2^.5", "1.4142135623731"}, EvalCase{"ZeroSquared", "0^2", "0"},
        EvalCase{"Percent", "5%", ".05"}, EvalCase{"PercentTwice", "5%%", ".0005"},
        EvalCase{"PercentBeforeNumber", "5%2", ".1"}, EvalCase{"PercentWithoutNumber", "%5", "0"},
        EvalCase{"PercentAfterRoot", "√4%", ".02"}, EvalCase{"PercentAfterPower", "2^3%", ".08"},
        EvalCase{"PercentOfProduct", "200*5%", "10"},
        EvalCase{"PiTimesTwo", "2π", "6.28318530717958", None, Angle::Degree, Input::Prepared},
        EvalCase{"EulerInNumber", "1e5", "13.5914091422952", None, Angle::Degree, Input::Prepared},
        EvalCase{"EulerSquared", "e^2", "7.38905609893062", None, Angle::Degree, Input::Prepared}),
    caseName);

// A dif construct is cut from the text up to its first closing parenthesis, and what remains is
// evaluated. "3*dif(a,b)+1" leaves "3*+1", which is 3. In "dif((t+1)^2,t)+1" the cut ends after
// "(t+1)", so "^2,t)+1" remains: nothing squared is 0, and reading stops at the comma. A construct
// formed by the cut is removed as well: "ddif(a,b)if(c,d)7" becomes "dif(c,d)7" and then "7".
INSTANTIATE_TEST_SUITE_P(
    Dif, EvaluateText,
    ::testing::Values(EvalCase{"Vanishes", "dif(t^2,t)", "0"},
                      EvalCase{"VanishesInSum", "2+dif(t^2,t)", "2"},
                      EvalCase{"LeavesSignForRightOperand", "3*dif(a,b)+1", "3"},
                      EvalCase{"WithoutCommaVanishes", "dif(t^2)+4", "4"},
                      EvalCase{"ClosesAtFirstParenthesis", "dif((t+1)^2,t)+1", "0"},
                      EvalCase{"WithoutClosingStays", "2+dif(3", "2"},
                      EvalCase{"TwoConstructs", "dif(a,b)5+dif(c,d)", "5"},
                      EvalCase{"RemovalJoinsNewConstruct", "ddif(a,b)if(c,d)7", "7"},
                      EvalCase{"AfterEquationRewrite", "dif(a,b)=3", "-3"}),
    caseName);

struct AtCase {
    const char* name;
    const char* text;
    double x;
    const char* value;
    CalcError error = CalcError::None;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const AtCase& c, std::ostream* os) {
    *os << c.name;
}

class EvaluateAtValue : public ::testing::TestWithParam<AtCase> {};

// The value goes in as a unit with its sign, so "3x²+2x-1" at -2 is 3*4-4-1 = 7.
TEST_P(EvaluateAtValue, SubstitutesEveryX) {
    const AtCase& c = GetParam();
    const ModeSettings settings;
    const Evaluation r = EvaluateAt(cp(c.text), c.x, EvalContext{settings, nullptr});
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(numberText(r.value), c.value);
}

// An equation gives its residual, so "x=3" at 3 is 0. The infinite x checks that a value with no
// number text ends as OutOfRange and not as a number.
INSTANTIATE_TEST_SUITE_P(
    Engine, EvaluateAtValue,
    ::testing::Values(
        AtCase{"Polynomial", "x^2-4", 3, "5"}, AtCase{"ImplicitProduct", "2x", -1.5, "-3"},
        AtCase{"NegatedVariable", "-x", 3, "-3"}, AtCase{"EquationResidual", "x=3", 3, "0"},
        AtCase{"TinyValueKeepsExponent", "x", 1e-20, "1E-20"},
        AtCase{"SquareOfFraction", "x²", 0.5, ".25"},
        AtCase{"DivideByZero", "1/x", 0, "0", CalcError::DivisionByZero},
        AtCase{"NoVariable", "2+3", 7, "5"}, AtCase{"EveryX", "x*x+x", 2, "6"},
        AtCase{"FunctionOfX", "sin(x)", 30, ".5"}, AtCase{"NameAfterNumber", "3x²+2x-1", -2, "7"},
        AtCase{"RootOfNegativeX", "√x", -4, "0", CalcError::RootOrLog},
        AtCase{"DifWithValueInside", "dif(x^2,x)", 2, "0"},
        AtCase{"LargeValue", "x/2", 1e300, "5E+299"},
        AtCase{"InfiniteValue", "x+1", 1.0 / 0.0, "0", CalcError::OutOfRange}),
    caseName);

// Deep nesting is evaluated without running out of stack and to the right value.
struct NestCase {
    const char* name;
    // Passed to Evaluate without cp: the rows are plain ASCII, which is the same in code page 437.
    std::string text;
    const char* value;
    CalcError error = CalcError::None;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const NestCase& c, std::ostream* os) {
    *os << c.name;
}

// An n of 0 or less gives an empty string.
std::string repeat(std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

class DeepText : public ::testing::TestWithParam<NestCase> {};

TEST_P(DeepText, EvaluatesOrEndsInOrder) {
    const NestCase& c = GetParam();
    const ModeSettings settings;
    const Evaluation r = Evaluate(c.text, EvalContext{settings, nullptr});
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(numberText(r.value), c.value);
}

// The expected values depend on the counts. 16000 minus signs cancel in pairs, so 2 stays 2; an
// odd count would give -2. The chained equations nest as 0-(1-(1-...)): 15999 alternating ones
// leave 1, and 0-1 is -1. The unbalanced rows, 32767 parentheses of one kind, must end with 0 and
// no error, and a division by zero 10000 levels down must still reach the caller.
INSTANTIATE_TEST_SUITE_P(
    Engine, DeepText,
    ::testing::Values(
        NestCase{"SixteenThousandNested", repeat("(", 16000) + "7" + repeat(")", 16000), "7"},
        NestCase{"SixteenThousandNestedSums", repeat("(1+", 16000) + "0" + repeat(")", 16000),
                 "16000"},
        NestCase{"NestedMinusGroups", repeat("-(", 16000) + "2" + repeat(")", 16000), "2"},
        NestCase{"ChainedEquations", "0" + repeat("=1", 15999), "-1"},
        NestCase{"UnclosedOpenings", repeat("(", 32767), "0"},
        NestCase{"ClosingsOnly", repeat(")", 32767), "0"},
        NestCase{"ErrorDeepInside", repeat("(", 10000) + "1/0" + repeat(")", 10000), "0",
                 CalcError::DivisionByZero},
        NestCase{"ManyGroupsSideBySide", repeat("(1)+", 6000) + "0", "6000"},
        NestCase{"LongSum", repeat("1+", 16000) + "1", "16001"}),
    caseName);

}  // namespace
}  // namespace curv

namespace curv {
namespace {

// EvaluateAt must behave exactly as Evaluate of the text with every "x" written out as
// "(value)", trace lines included.
TEST(EvaluateAtValue, SameAsWritingTheValueIn) {
    // x occurs here only as the variable, never inside a function name, so replacing each one
    // below is a true substitution. The texts place x next to numbers, signs, powers, % and
    // another x, where the added parentheses matter.
    const char* texts[] = {"x^2-4",         "2x",      "-x",   "x=3",  "x²",    "1/x",
                           "sin(x)+cos(x)", "√(4-x²)", "x%x",  "(x)x", "x-x-x", "3x²+2x-1",
                           "abs-x",         "x^x",     "2^x^x"};
    // Chosen for how they are written: negative, zero, small and large enough for an exponent, and
    // 2.0 / 3, which has no finite decimal form, so using the full double on one side and its text
    // on the other could show up.
    const double values[] = {3, -1.5, 0.5, 1e-20, -2.5e-20, 0, 1e20, 123.456, -7, 2.0 / 3};
    ModeSettings settings;
    // The trace lines are compared below; with no working recorded, two empty lists would match
    // and prove nothing.
    settings.showWork = true;
    for (const char* t : texts) {
        const std::string text = cp(t);
        for (double v : values) {
            std::string written;
            // Each character is one byte in code page 437, so the loop can go byte by byte and
            // copy glyphs such as √ unchanged.
            for (char c : text)
                written += c == 'x' ? "(" + signedText(v) + ")" : std::string(1, c);
            // One sink for each path, new for each pair, so no lines from another evaluation mix
            // in.
            test::RecordingSink atSink, writtenSink;
            const Evaluation at = EvaluateAt(text, v, EvalContext{settings, &atSink});
            const Evaluation direct = Evaluate(written, EvalContext{settings, &writtenSink});
            // Some pairs fail by design, such as 1/x at 0; both paths must then give the same
            // code. EXPECT lets the remaining pairs run, so the message names the text and value.
            EXPECT_EQ(at.error, direct.error) << t << " at " << v;
            EXPECT_EQ(numberText(at.value), numberText(direct.value)) << t << " at " << v;
            EXPECT_EQ(atSink.lines, writtenSink.lines) << t << " at " << v;
        }
    }
}

}  // namespace
}  // namespace curv
