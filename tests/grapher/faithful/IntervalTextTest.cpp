/*
 * Checks interval evaluation of typed formulas against the point evaluator, which is taken as the
 * reference. A typed text goes through PrepareEquation, is compiled for x and y and evaluated over
 * a box, and the result's interval, gap and flags are compared with values computed at points
 * inside that box. Fixed tables cover single points, wide boxes and poles; seeded random
 * generators then cover combinations the tables do not list. The random tests also count how often
 * a result was known or kept a gap, because a result that claims nothing cannot be contradicted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <iostream>
#include "engine/Engine.h"
#include "engine/ValueText.h"
#include "grapher/faithful/IntervalText.h"
#include "tests/RowNames.h"

namespace curv::faithful {
namespace {

namespace bi = boost::numeric;
using curv::test::PrintTo;

// The point evaluator as the plot calls it: y first, written as its number text, then x.
Evaluation pointValue(const std::string& prepared, double x, double y, bool radian) {
    ModeSettings settings;
    settings.radian = radian;
    const EvalContext ctx{settings};
    // y goes in as text while x is handed over as a number, so the order matters: the second call
    // expects a text in which only x is still open.
    const std::string withY = SubstituteValue(prepared, 'y', numberText(y));
    return EvaluateSubstituted(withY, 'x', x, ctx);
}

IntervalResult boxValue(const std::string& prepared, Interval x, Interval y, bool radian) {
    // The letters in "xy" fix the order of the box: index 0 is x and index 1 is y. Changing one
    // without the other would swap the variables unnoticed in texts that use both.
    const auto e = IntervalExpression::compile(prepared, "xy");
    EXPECT_TRUE(e.has_value()) << prepared;
    // EXPECT_TRUE records the failure but does not stop the function, so this return keeps the
    // empty optional from being dereferenced.
    if (!e) return {};
    const Interval box[2] = {x, y};
    return e->evaluate(box, radian);
}

// Every point value lies inside the box's interval and outside its gap; a point that fails
// leaves the box not surely defined. Reports what went wrong, or nothing.
std::string checkBox(const std::string& prepared, Interval x, Interval y, bool radian,
                     const std::vector<std::pair<double, double>>& points) {
    // The points must lie inside the box given here, since the interval says nothing about values
    // beyond it. Faults come back as text instead of being asserted, so that callers can add the
    // formula and box that produced them.
    const IntervalResult r = boxValue(prepared, x, y, radian);
    // An unknown result makes no claim, so no point can contradict it. Tests that depend on a
    // claim assert known themselves or count how often it holds.
    if (!r.known) return "";
    for (const auto& [px, py] : points) {
        const Evaluation e = pointValue(prepared, px, py, radian);
        if (e.error != CalcError::None) {
            // One failing point is enough to disprove allDefined. The reverse is not checked: a
            // box may decline to say allDefined even though the sampled points all compute.
            if (r.allDefined) {
                return "fails at " + std::to_string(px) + "," + std::to_string(py) +
                       " but the box is said to compute everywhere";
            }
            // A failed evaluation has no value to compare with the gap or the interval.
            continue;
        }
        // A gap exists only when gapLow is less than gapHigh. It is open, so a value equal to
        // either end is accepted; those ends are values the formula can take at the edges of the
        // box.
        if (r.gapLow < r.gapHigh && e.value > r.gapLow && e.value < r.gapHigh) {
            return "value " + numberText(e.value) + " at " + numberText(px) + " inside the gap (" +
                   numberText(r.gapLow) + ", " + numberText(r.gapHigh) + ")";
        }
        // With someDefined false the box claims that nothing in it computes, so a point that has a
        // value contradicts it whatever the interval holds.
        if (!r.someDefined || !bi::in(e.value, r.value)) {
            return "value " + numberText(e.value) + " at " + numberText(px) + "," + numberText(py) +
                   " outside [" + numberText(bi::lower(r.value)) + ", " +
                   numberText(bi::upper(r.value)) + "]";
        }
    }
    return "";
}

// One formula evaluated at a single x, with y held at 0. The name becomes part of the test's name,
// so it must be unique within the table and use only letters, digits and underscores.
struct PointRow {
    const char* name;
    const char* text;  // as typed
    double x;
    bool radian;
};

// The fixture adds nothing of its own; it ties the row type to TEST_P. The same holds for the
// other two parameterized fixtures.
class PointBoxTest : public ::testing::TestWithParam<PointRow> {};

// A box of one point holds the evaluator's value, quirks of the notation included.
TEST_P(PointBoxTest, HoldsTheEvaluatorsValue) {
    const PointRow& row = GetParam();
    const std::string prepared = PrepareEquation(row.text).text;
    const Evaluation e = pointValue(prepared, row.x, 0.0, row.radian);
    const IntervalResult r = boxValue(prepared, Interval(row.x), Interval(0.0), row.radian);
    ASSERT_TRUE(r.known);
    // When the evaluator fails at the point, the box made of that point cannot be defined
    // everywhere. There is no value to look for, so the test ends here.
    if (e.error != CalcError::None) {
        EXPECT_FALSE(r.allDefined);
        return;
    }
    ASSERT_TRUE(r.someDefined);
    EXPECT_TRUE(bi::in(e.value, r.value))
        << numberText(e.value) << " not in [" << numberText(bi::lower(r.value)) << ", "
        << numberText(bi::upper(r.value)) << "]";
    // Tight: no wider than the rounding of a few partial results, magnified near a pole.
    EXPECT_LE(bi::width(r.value), 1e-9 * std::max(1.0, std::fabs(e.value)));
}

// Rows that end in an error, such as 1/x at 0 or arcsin at 1.5, take the early return in the test.
// Where a hex escape is followed by a character that is itself a hex digit, the literal must be
// split in two as in SquareThenNumber, or the digit would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Notation, PointBoxTest,
                         ::testing::Values(PointRow{"PowerChainGroupsLeft", "2^3^x", 2, false},
                                           PointRow{"SignBelongsToBase", "-x^2", 3, false},
                                           PointRow{"LiteralSignedBase", "-2^x", 2, false},
                                           PointRow{"SubtractionBeforePower", "3-x^2", 2, false},
                                           PointRow{"PercentOfNumberBefore", "50+x%", 5, false},
                                           PointRow{"PercentThenNumber", "x%2", 5, false},
                                           PointRow{"PercentThenNegativePower", "5%-x^3", 2, false},
                                           PointRow{"RootOfNumberAfter", "2\xFBx", 16, false},
                                           PointRow{"RootOfRoot", "\xFB\xFBx", 16, false},
                                           PointRow{"SquareBeforePower", "2^x\xFD", 3, false},
                                           PointRow{"SquareThenNumber",
                                                    "x\xFD"
                                                    "2",
                                                    3, false},
                                           PointRow{"ImpliedProduct", "2x(x+1)", 3, false},
                                           PointRow{"FunctionDegrees", "2sin(x)", 30, false},
                                           PointRow{"FunctionRadians", "sin(x)", 1, true},
                                           PointRow{"FunctionOfSignedName", "sin-x", 3, false},
                                           PointRow{"FunctionRunOn", "sinxsin30", 30, false},
                                           PointRow{"TanNearPole", "tan(x)", 89.999, false},
                                           PointRow{"ArcsinDegrees", "arcsin(x)", 0.5, false},
                                           PointRow{"ArccosAtOne", "arccos(x)", 1, false},
                                           PointRow{"ArcsinBeyondOne", "arcsin(x)", 1.5, false},
                                           PointRow{"LogOfNegative", "log(x)", -1, false},
                                           PointRow{"RootOfNegative", "\xFB(x)", -4, false},
                                           PointRow{"DivisionByZero", "1/x", 0, false},
                                           PointRow{"NegativeBaseWholePower", "x^3", -2, false},
                                           PointRow{"NegativeBaseHalfPower", "x^1.5", -2, false},
                                           PointRow{"ZeroBaseLowPower", "x^.5", 0, false},
                                           PointRow{"Equation", "x^2=x+1", 2, false},
                                           PointRow{"EulerAndPi", "e^x+\xE3x", 2, false},
                                           PointRow{"ExponentForm", "x*1E-5-2E3", 7, false},
                                           PointRow{"DoubleSign", "2--x", 3, false},
                                           PointRow{"SignAfterProduct", "2*-x", 3, false},
                                           PointRow{"UnknownLetters", "2a+x", 3, false},
                                           PointRow{"LetterBeforeNegativeResult", "2@=16x\xFD=16",
                                                    -50, false},
                                           PointRow{"ProductMinusGroup", "2^-(x)", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes that must hold both signs of a value, and boxes across the domain's edges.
struct BoxRow {
    const char* name;
    const char* text;
    // Range of x. y stays at 0 and angles are in degrees for this table.
    double lo, hi;
};

class WideBoxTest : public ::testing::TestWithParam<BoxRow> {};

TEST_P(WideBoxTest, HoldsEveryPointValue) {
    const BoxRow& row = GetParam();
    const std::string prepared = PrepareEquation(row.text).text;
    std::vector<std::pair<double, double>> points;
    // 201 evenly spaced points, both ends included. In a box such as -1 to 1, step 100 lands
    // exactly on 0, so 1/x is also tried where it fails, and tan over 80 to 100 is tried at 90
    // itself.
    for (int i = 0; i <= 200; ++i)
        points.emplace_back(row.lo + (row.hi - row.lo) * i / 200.0, 0.0);
    EXPECT_EQ(checkBox(prepared, Interval(row.lo, row.hi), Interval(0.0), false, points), "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, WideBoxTest,
                         ::testing::Values(BoxRow{"TanAcrossPole", "tan(x)", 80, 100},
                                           BoxRow{"ReciprocalAcrossZero", "1/x", -1, 1},
                                           BoxRow{"PercentBothSigns", "5%x-3", -1, 1},
                                           BoxRow{"SquareThenBothSigns", "2\xFDsin(x)", -90, 90},
                                           BoxRow{"RootBothSigns", "\xFB(x)", -1, 1},
                                           BoxRow{"LogBothSigns", "ln(x)", -1, 1},
                                           BoxRow{"PowerBothSigns", "x^x", -2, 2},
                                           BoxRow{"ProductSignBothSigns", "3*-sin(x)", -90, 90},
                                           BoxRow{"ArcsinEdges", "arcsin(x)", -1.5, 1.5},
                                           BoxRow{"LetterBeforeNegativeResult", "2@=16x\xFD=16",
                                                  -50, -49.99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntervalFlags, DefinednessAndContinuity) {
    // Returns the whole result, not just the flags, so the gap and known checks further down can
    // use it too. Angles are in degrees and y is 0.
    const auto flags = [](const char* text, double lo, double hi) {
        return boxValue(PrepareEquation(text).text, Interval(lo, hi), Interval(0.0), false);
    };
    EXPECT_TRUE(flags("x^2-4", 1, 2).continuous);
    EXPECT_TRUE(flags("tan(x)", 10, 20).continuous);
    // The pole at 90 degrees lies inside this box, unlike the 10 to 20 box above.
    EXPECT_FALSE(flags("tan(x)", 80, 100).continuous);
    EXPECT_FALSE(flags("1/x", -1, 1).continuous);
    // 1/x fails only at 0, so the box is partly defined: allDefined is false while someDefined
    // stays true.
    EXPECT_FALSE(flags("1/x", -1, 1).allDefined);
    EXPECT_TRUE(flags("1/x", -1, 1).someDefined);
    // The whole box lies outside the domain, so not even someDefined may hold. The same goes for
    // arccos over 2 to 3.
    EXPECT_FALSE(flags("ln(x)", -3, -1).someDefined);
    EXPECT_FALSE(flags("\xFB(x)", -3, -1).someDefined);
    EXPECT_TRUE(flags("\xFB(x)", 1, 3).allDefined);
    EXPECT_FALSE(flags("arccos(x)", 2, 3).someDefined);
    // Across one pole the values leave out the range between its sides.
    const IntervalResult tan = flags("tan(x)", 89, 91);
    // tan is about 57.29 at 89 degrees and about -57.29 at 91, and it moves away from zero towards
    // the pole on both sides, so nothing between those two values is reached.
    EXPECT_LT(tan.gapLow, -50);
    EXPECT_GT(tan.gapHigh, 50);
    // The ends give 1/-0.5 = -2 and 1/0.25 = 4. The box is deliberately uneven about 0, so the two
    // ends of the gap must each come from their own side.
    const IntervalResult reciprocal = flags("1/x", -0.5, 0.25);
    EXPECT_NEAR(reciprocal.gapLow, -2, 1e-12);
    EXPECT_NEAR(reciprocal.gapHigh, 4, 1e-12);
    // gapLow not being less than gapHigh is how a result says it has no gap.
    EXPECT_FALSE(flags("tan(x)", 10, 20).gapLow < flags("tan(x)", 10, 20).gapHigh);
    // An exponent mark against a value joins two numbers into one the evaluator reads as
    // 271.8 for "(e)E(e)": nothing is claimed.
    EXPECT_FALSE(flags("(x)E(x)+1", 2.7, 2.8).known);
    EXPECT_FALSE(flags("2E(x)", 2.7, 2.8).known);
}

// A pole's gap carried through the operations after it. Each box holds one pole; the evaluator's
// values at points packed towards the pole from both sides all lie outside the gap (and inside
// the interval), and the gap is the one the closed form gives at the box's ends.
struct GapRow {
    const char* name;
    const char* text;  // as typed
    double lo, hi;
    bool radian;
    // Both must be nonzero, because the tolerance is a fraction of their size and a zero would
    // demand exact equality.
    double gapLow, gapHigh;  // from the closed form, to 1e-9 of their size
};

class GapTest : public ::testing::TestWithParam<GapRow> {};

TEST_P(GapTest, CarriedThroughTheOperationsAfterThePole) {
    const GapRow& row = GetParam();
    const std::string prepared = PrepareEquation(row.text).text;
    const IntervalResult r =
        boxValue(prepared, Interval(row.lo, row.hi), Interval(0.0), row.radian);
    // The gap means something only for a known result with values in it, so the test stops here if
    // either is missing.
    ASSERT_TRUE(r.known && r.someDefined);
    EXPECT_FALSE(r.continuous);
    EXPECT_NEAR(r.gapLow, row.gapLow, 1e-9 * std::fabs(row.gapLow));
    EXPECT_NEAR(r.gapHigh, row.gapHigh, 1e-9 * std::fabs(row.gapHigh));
    std::vector<std::pair<double, double>> points;
    const double pole = row.lo + (row.hi - row.lo) / 2;  // each row's box is centred on its pole
    for (int i = 0; i <= 200; ++i)
        points.emplace_back(row.lo + (row.hi - row.lo) * i / 200.0, 0.0);
    // Distances grow threefold from 1e-12 up to the half width, which puts most of the extra
    // points close to the pole where values are largest. Near 90, neighbouring doubles are about
    // 1.4e-14 apart, so even the first step gives points distinct from the pole.
    for (double d = 1e-12; d < row.hi - pole; d *= 3) {
        points.emplace_back(pole - d, 0.0);
        points.emplace_back(pole + d, 0.0);
    }
    EXPECT_EQ(checkBox(prepared, Interval(row.lo, row.hi), Interval(0.0), row.radian, points), "");
}

// tan(89°) = 57.28996163..., tan(1.5) = 14.10141994...
constexpr double kTan89 = 57.2899616307594;
// This is the tangent of 1.5 radians, not of 15 degrees.
constexpr double kTan15 = 14.1014199471717;

INSTANTIATE_TEST_SUITE_P(
    Poles, GapTest,
    ::testing::Values(
        GapRow{"TwiceTan", "2tan(x)", 89, 91, false, -2 * kTan89, 2 * kTan89},
        GapRow{"TanTimesMinusThree", "-3tan(x)", 89, 91, false, -3 * kTan89, 3 * kTan89},
        GapRow{"TanHalvedPlusOne", "tan(x)/2+1", 89, 91, false, 1 - kTan89 / 2, 1 + kTan89 / 2},
        GapRow{"ReciprocalPlusOne", "1/(x-1)+1", 0.5, 1.5, true, -1, 3},
        GapRow{"ConstantMinusReciprocal", "5-1/x", -0.25, 0.25, false, 1, 9},
        GapRow{"ReciprocalTimesFourInGroup", "(1/x)*4-2", -0.5, 0.5, false, -10, 6},
        GapRow{"TanRadiansScaled", "2tan(x)+1", 1.5, 3.14159265358979 - 1.5, true, 1 - 2 * kTan15,
               1 + 2 * kTan15},
        GapRow{"ArctanOfReciprocal", "arctan(1/x)", -1, 1, false, -45, 45}),
    [](const auto& info) { return std::string(info.param.name); });

// Random operations wrapped around a pole, on random boxes about it: no value of the evaluator,
// at points packed towards the pole, lies in the gap the box is said to leave out. Most of these
// boxes keep a gap, so the check is not empty.
TEST(IntervalProperty, GapsAroundPolesHoldNoValue) {
    // A fixed seed makes a run repeatable with the same standard library. The distributions may
    // draw differently under another one, so the cases, and the count checked at the end, can vary
    // between platforms.
    std::mt19937 rng(20270103);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    struct Pole {
        const char* text;
        double at;
        bool radian;
    };
    // The last pole is a rounded pi/2, off by only a few 1e-15. The boxes reach at least 1e-8 to
    // each side, so the true pole still falls inside them.
    const Pole poles[] = {{"tan(x)", 90, false},
                          {"1/x", 0, false},
                          {"1/(x-2)", 2, true},
                          {"tan(x)", 1.5707963267949, true}};
    const char* constants[] = {"2", ".5", "3", "10", "1E-3", "\xE3"};
    int withGap = 0;
    const int cases = 3000;
    for (int n = 0; n < cases; ++n) {
        const Pole& pole = poles[pick(4)];
        std::string text = pole.text;
        // One to three operations, each applied to the result of the one before. The brackets keep
        // the earlier text together as a single operand.
        for (int depth = pick(3) + 1; depth > 0; --depth) {
            const std::string c = constants[pick(6)];
            switch (pick(10)) {
                case 0:
                    text = c + "(" + text + ")";
                    break;
                case 1:
                    text = "(" + text + ")/" + c;
                    break;
                case 2:
                    text = "(" + text + ")+" + c;
                    break;
                case 3:
                    // Subtracting from a constant, like the negative factor in case 4, reverses
                    // the order of values, so the lower end of the gap must become the upper one.
                    text = c + "-(" + text + ")";
                    break;
                case 4:
                    text = "-" + c + "*(" + text + ")";
                    break;
                case 5:
                    text = "arctan(" + text + ")";
                    break;
                case 6:
                    text = "sin(" + text + ")";
                    break;
                case 7:
                    text = "(" + text + ")\xFD";
                    break;
                case 8:
                    // abs sends both sides of a pole to positive values, so a gap between them can
                    // close. Such cases are why the final count does not expect a gap in each box.
                    text = "abs(" + text + ")";
                    break;
                default:
                    text = "(" + text + ")%";
                    break;
            }
        }
        const std::string prepared = PrepareEquation(text).text;
        // The exponent is drawn evenly, so tiny boxes are as common as wide ones. Each side then
        // gets its own factor of at least 0.01, which keeps the pole strictly inside but usually
        // off centre.
        const double scale = std::pow(10.0, uniform(-6, 0));
        const double lo = pole.at - scale * uniform(0.01, 1),
                     hi = pole.at + scale * uniform(0.01, 1);
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= 40; ++i)
            points.emplace_back(lo + (hi - lo) * i / 40.0, 0.0);
        // The loop runs until d has passed the farther side. The two conditions inside drop points
        // beyond the nearer side, which the box makes no claim about.
        for (double d = 1e-13; d < hi - pole.at || d < pole.at - lo; d *= 2) {
            if (pole.at - d >= lo) points.emplace_back(pole.at - d, 0.0);
            if (pole.at + d <= hi) points.emplace_back(pole.at + d, 0.0);
        }
        const IntervalResult r = boxValue(prepared, Interval(lo, hi), Interval(0.0), pole.radian);
        withGap += r.known && r.gapLow < r.gapHigh;
        ASSERT_EQ(checkBox(prepared, Interval(lo, hi), Interval(0.0), pole.radian, points), "")
            << "text " << text << " box [" << numberText(lo) << ", " << numberText(hi) << "]";
    }
    // More than 1000 of the 3000 boxes must keep a gap, or the test would pass while checking
    // little.
    EXPECT_GT(withGap, cases / 3);
}

// These texts go to compile directly, without PrepareEquation. The optional it returns is empty
// when it refuses a text, so the caller has to test it before evaluating.
TEST(IntervalCompile, RefusesWhatItCannotFollow) {
    EXPECT_FALSE(IntervalExpression::compile("2+dif(t^2,t)", "x"));
    EXPECT_FALSE(IntervalExpression::compile("fnInt(x)", "x"));
    // "difx" reads "dif(3)" once x is put in, and the evaluator removes it.
    EXPECT_FALSE(IntervalExpression::compile("difx+1", "x"));
    EXPECT_FALSE(IntervalExpression::compile("(1,2)", "x"));
    // Together with the next check this pins the nesting limit: 64 brackets are accepted and 65
    // are refused.
    EXPECT_FALSE(
        IntervalExpression::compile(std::string(65, '(') + "x" + std::string(65, ')'), "x"));
    EXPECT_TRUE(
        IntervalExpression::compile(std::string(64, '(') + "x" + std::string(64, ')'), "x"));
    EXPECT_FALSE(IntervalExpression::compile("x" + std::string(1000, '+'), "x"));
    EXPECT_TRUE(IntervalExpression::compile("2x+1", "x"));
}

// Random texts of the notation against the point evaluator, on random boxes.
class RandomText {
public:
    explicit RandomText(unsigned seed) : rng_(seed) {}

    // Joins one to three terms with random operators; + and - are listed twice and so come up
    // twice as often as the others. The depth passes to the terms unchanged and is lowered only
    // inside term, which is what bounds the recursion.
    std::string expression(int depth) {
        std::string s = term(depth);
        const int n = pick(3);
        for (int i = 0; i < n; ++i) {
            static const char* ops[] = {"+", "-", "*", "/", "^", "-", "+"};
            s += ops[pick(7)];
            s += term(depth);
        }
        return s;
    }

    // Gives 0 to n-1, so n must be at least 1 and must match the length of the table it indexes.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }

private:
    std::string atom() {
        // x and y appear twice, so 4 of the 11 entries are variables and fewer texts come out
        // constant.
        static const char* atoms[] = {"x",    "y",    "2", ".5", "3", "10",
                                      "1E-3", "\xE3", "e", "x",  "y"};
        return atoms[pick(11)];
    }
    std::string term(int depth) {
        // At depth 0 only kinds 0 to 2 can be drawn, which are plain or signed atoms, so the
        // recursion ends there.
        const int kind = depth > 0 ? pick(10) : pick(3);
        switch (kind) {
            case 0:
            case 1:
                return atom();
            case 2:
                return "-" + atom();
            case 3:
                return "(" + expression(depth - 1) + ")";
            case 4: {
                static const char* fns[] = {"sin", "cos",    "tan",    "ln",    "log",
                                            "abs", "arcsin", "arccos", "arctan"};
                // Half the time the argument is a bare atom without brackets, as in sinx, to
                // exercise how far a function reaches in run-on text.
                return std::string(fns[pick(9)]) +
                       (pick(2) ? "(" + expression(depth - 1) + ")" : atom());
            }
            case 5:
                return term(depth - 1) + "\xFD";
            case 6:
                return "\xFB" + term(depth - 1);
            case 7:
                return term(depth - 1) + "%";
            case 8:
                return atom() + "(" + expression(depth - 1) + ")";
            default:
                // Two terms with nothing between them. They may form an implied product, but they
                // may also run together: 2 followed by 10 becomes the text 210. Both readers get
                // the same text, so either outcome is a fair comparison.
                return term(depth - 1) + term(depth - 1);
        }
    }

    std::mt19937 rng_;
};

TEST(IntervalProperty, RandomTextsOnRandomBoxes) {
    RandomText gen(20270102);
    int cases = 0;
    int known = 0;
    for (int n = 0; n < 20000; ++n) {
        const std::string text = gen.expression(3);
        const std::string prepared = PrepareEquation(text).text;
        const bool radian = gen.pick(2) == 1;
        // Boxes from a pixel's width to a whole window, anywhere.
        const double scale = std::pow(10.0, gen.uniform(-4, 1.5));
        const double cx = gen.uniform(-20, 20), cy = gen.uniform(-20, 20);
        // The factor can be 0 but not negative, so the lower bound never exceeds the upper one,
        // and a box may shrink to a single point.
        const Interval x(cx, cx + scale * gen.uniform(0, 1));
        const Interval y(cy, cy + scale * gen.uniform(0, 1));
        // Two opposite corners, where rounding at the bounds would show first, plus twelve random
        // points make the 14 reported at the end.
        std::vector<std::pair<double, double>> points = {{bi::lower(x), bi::lower(y)},
                                                         {bi::upper(x), bi::upper(y)}};
        for (int k = 0; k < 12; ++k)
            points.emplace_back(gen.uniform(bi::lower(x), bi::upper(x)),
                                gen.uniform(bi::lower(y), bi::upper(y)));
        const auto e = IntervalExpression::compile(prepared, "xy");
        // Compiling must succeed for whatever the generator writes: it has none of the forms
        // refused in IntervalCompile, and depth 3 stays far below the nesting limit. A text that
        // cannot be followed should show up as an unknown result instead.
        ASSERT_TRUE(e.has_value()) << text;
        const Interval box[2] = {x, y};
        // Evaluated here only to count known results; checkBox compiles and evaluates again for
        // the comparison.
        known += e->evaluate(box, radian).known;
        ++cases;
        const std::string fault = checkBox(prepared, x, y, radian, points);
        ASSERT_EQ(fault, "") << "text " << text << " box x [" << numberText(bi::lower(x)) << ", "
                             << numberText(bi::upper(x)) << "] y [" << numberText(bi::lower(y))
                             << ", " << numberText(bi::upper(y)) << "]";
    }
    // Most texts are followed: a test that gives up on everything proves nothing.
    EXPECT_GT(known, cases * 9 / 10);
    std::cout << cases << " random texts, " << known << " followed, 14 points each\n";
}

}  // namespace
}  // namespace curv::faithful
