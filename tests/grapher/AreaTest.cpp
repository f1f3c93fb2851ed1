// The signed area under a plotted curve between two bounds, against closed forms; and the
// intervals over which it has no value.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "grapher/Area.h"
#include "grapher/Picture.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "tests/RowNames.h"
#include "tests/grapher/PlottedCurves.h"

namespace curv {
namespace {

using curv::test::PrintTo;

constexpr double kPi = std::numbers::pi;
// Kept as a string, since adding a bare character to a literal such as "y=" would move a pointer
// instead of joining text.
const std::string kRoot(1, glyph::Root);

using curv::test::plottedCurve;

// One row of either table below. The bounds run along the curve's own variable: x for y= curves, y
// for x= curves, and the angle in degrees for the polar rows. They may come in falling order.
struct AreaCase {
    // Becomes part of the test's name, so gtest needs it unique within its table and free of
    // spaces and punctuation.
    const char* name;
    std::string text;
    bool radian;
    double from;
    double to;
    AreaOutcome outcome;
    // Read only when the outcome is Value; the other rows carry 0 as a filler. A 0 in a Value row
    // selects the absolute check instead of the relative one.
    double area;  // the closed form, when there is one
};

class AreaUnderCurve : public ::testing::TestWithParam<AreaCase> {};

// Plots the row's text and integrates the resulting curve under the same settings, so both steps
// use one angle mode: sin(x) from 0 to 180 in degrees must give 360/π, about 114.59.
TEST_P(AreaUnderCurve, MatchesTheClosedForm) {
    const AreaCase& c = GetParam();
    ModeSettings settings;
    settings.radian = c.radian;
    const Curve curve = plottedCurve(c.text, settings);
    const Area a = SignedArea(curve, c.from, c.to, EvalContext{settings});
    // Stops the row here on a mismatch, because the number means nothing under the wrong outcome.
    ASSERT_EQ(a.outcome, c.outcome) << AreaText(a);
    // Undefined, Diverges and NotOffered all show the same text, so only the outcome check above
    // tells them apart.
    if (c.outcome != AreaOutcome::Value) {
        EXPECT_EQ(AreaText(a), "undefined");
        return;
    }
    // A relative bound around 0 would be 0 and demand an exact result, while halves that cancel,
    // as for x^3 from -2 to 2, may leave rounding behind.
    if (c.area == 0.0) {
        EXPECT_LE(std::fabs(a.value), 1e-12);
    } else {
        // The bound scales with the area's size, whatever its sign: -32/3 allows about 1.1e-8, and
        // 1e60/3 about 3.3e50.
        EXPECT_LE(std::fabs(a.value - c.area), 1e-9 * std::fabs(c.area))
            << "got " << AreaText(a) << ", relative error "
            << std::fabs(a.value - c.area) / std::fabs(c.area);
    }
}

// Areas are signed: below the axis or with swapped bounds they turn negative. The corner row adds
// 1/2 and 2 to 2.5; a polar area is half the integral of r² over radians, so r=2 over a full turn
// gives 4π. A hex escape swallows any hex digits after it, so a new row must split the literal
// there.
INSTANTIATE_TEST_SUITE_P(
    Converges, AreaUnderCurve,
    ::testing::Values(
        AreaCase{"Parabola", "y=x^2", false, 0, 3, AreaOutcome::Value, 9},
        AreaCase{"ParabolaReversed", "y=x^2", false, 3, 0, AreaOutcome::Value, -9},
        AreaCase{"EqualBounds", "y=x^2", false, 2, 2, AreaOutcome::Value, 0},
        AreaCase{"BelowTheAxis", "y=x^2-4", false, -2, 2, AreaOutcome::Value, -32.0 / 3},
        AreaCase{"Cancelling", "y=x^3", false, -2, 2, AreaOutcome::Value, 0},
        AreaCase{"HalfCircleWithSteepEnds", "y=" + kRoot + "(4-x\xFD)", false, -2, 2,
                 AreaOutcome::Value, 2 * kPi},
        AreaCase{"SineInRadians", "y=sin(x)", true, 0, kPi, AreaOutcome::Value, 2},
        AreaCase{"SineInDegrees", "y=sin(x)", false, 0, 180, AreaOutcome::Value, 360 / kPi},
        AreaCase{"Reciprocal", "y=1/x", false, 1, 2, AreaOutcome::Value, std::log(2.0)},
        AreaCase{"CornerInside", "y=abs(x)", false, -1, 2, AreaOutcome::Value, 2.5},
        AreaCase{"IntegrableEnd", "y=1/" + kRoot + "(x)", false, 0, 1, AreaOutcome::Value, 2},
        AreaCase{"Gaussian", "y=e^(-x\xFD)", false, -6, 6, AreaOutcome::Value,
                 std::sqrt(kPi) * std::erf(6.0)},
        AreaCase{"XOfYOverY", "x=y^2", false, 0, 3, AreaOutcome::Value, 9},
        AreaCase{"NarrowFarFromZero", "y=1/x", false, 1e6, 1e6 + 1, AreaOutcome::Value,
                 std::log1p(1e-6)},
        AreaCase{"NarrowBesideOne", "y=x^2", false, 1, 1.0000001, AreaOutcome::Value,
                 // the double nearest 1.0000001 lies 5.8E-17 above it: the width is that one
                 (1.0000001 - 1.0) *
                     (1 + (1.0000001 - 1.0) + (1.0000001 - 1.0) * (1.0000001 - 1.0) / 3)},
        AreaCase{"Wide", "y=x^2", false, 0, 1e20, AreaOutcome::Value, 1e60 / 3},
        // The width 2E+308 is beyond doubles; the integrals are not.
        AreaCase{"SpanBeyondDoublesOfZero", "y=0", false, -1e308, 1e308, AreaOutcome::Value, 0},
        AreaCase{"SpanBeyondDoublesOfATinyConstant", "y=1E-300", false, -1e308, 1e308,
                 AreaOutcome::Value, 2e8},
        AreaCase{"PolarCircleWhole", "r=2", false, 0, 360, AreaOutcome::Value, 4 * kPi},
        AreaCase{"PolarQuarter", "r=2", false, 0, 90, AreaOutcome::Value, kPi},
        AreaCase{"PolarSpiral", "r=\xE9/72", false, 0, 360, AreaOutcome::Value,
                 // half the integral of (Θ/72)² dθ, Θ = 180θ/π, θ from 0 to 2π
                 0.5 * std::pow(180 / (72 * kPi), 2) * std::pow(2 * kPi, 3) / 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A pole exactly at the midpoint, 0 for -1 to 1, is expected as Undefined, but from -1 to 2 the
// midpoint is 0.5 and the row expects Diverges. 1/x from 0 has no finite area, unlike the 1/√x row
// above.
INSTANTIATE_TEST_SUITE_P(
    NoValue, AreaUnderCurve,
    ::testing::Values(
        AreaCase{"UndefinedPart", "y=" + kRoot + "(x)", false, -1, 1, AreaOutcome::Undefined, 0},
        AreaCase{"LogarithmAcrossZero", "y=ln(x)", false, -1, 1, AreaOutcome::Undefined, 0},
        AreaCase{"PoleAtTheMiddle", "y=1/x\xFD", false, -1, 1, AreaOutcome::Undefined, 0},
        AreaCase{"PoleOffCentre", "y=1/x", false, -1, 2, AreaOutcome::Diverges, 0},
        AreaCase{"PoleAtAnEnd", "y=1/x", false, 0, 1, AreaOutcome::Diverges, 0},
        AreaCase{"TangentPole", "y=tan(x)", false, 10, 100, AreaOutcome::Diverges, 0},
        // Samples of sin x over such a span see no curve at all: no rule settles on both halves.
        AreaCase{"SpanBeyondTheSamples", "y=sin(x)", false, 0, 1e300, AreaOutcome::Diverges, 0},
        AreaCase{"PoleAtTheEndOfAWideSpan", "y=1/x", false, 0, 1e20, AreaOutcome::Diverges, 0},
        AreaCase{"RestrictedAway", "y=x, x<1", false, 0, 2, AreaOutcome::Undefined, 0},
        AreaCase{"Implicit", "x\xFD+y\xFD=4", false, 0, 1, AreaOutcome::NotOffered, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The outcome decides the text, not the number: a diverging area holding 0 still reads
// "undefined". Values are rounded to 15 significant digits, hence the final 7.
TEST(AreaText, DisplayFormOrUndefined) {
    EXPECT_EQ(AreaText(Area{AreaOutcome::Value, 9}), "9");
    EXPECT_EQ(AreaText(Area{AreaOutcome::Value, -2.0 / 3}), "-0.666666666666667");
    EXPECT_EQ(AreaText(Area{AreaOutcome::Diverges, 0}), "undefined");
}

}  // namespace
}  // namespace curv
