// The slope of a plotted curve at a point, for every kind of curve, against closed forms; and
// where there is none (corners, jumps, outside the domain) or the tangent stands upright.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/Picture.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/Slope.h"
#include "tests/RowNames.h"
#include "tests/grapher/PlottedCurves.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// Slopes in degree mode are per degree and carry a factor kPi / 180: that of sin(x) at 60 is 0.5 *
// kPi / 180.
constexpr double kPi = std::numbers::pi;

using curv::test::plottedCurve;
using curv::test::plottedCurves;

// Changes the angle unit and nothing else. Rows with radian false take ModeSettings() as it comes,
// which works in degrees.
ModeSettings radianMode() {
    ModeSettings s;
    s.radian = true;
    return s;
}

// A slope of the kind wanted and, for a number, within 1e-7 of the closed form (exactly 0 for 0).
void expectSlope(const Slope& s, SlopeKind kind, double slope) {
    // A failed ASSERT leaves this helper but not the calling test. The callers make it their last
    // step, so nothing goes on with a slope of the wrong kind.
    ASSERT_EQ(s.kind, kind) << SlopeText(s);
    if (kind != SlopeKind::Number) return;
    // A relative error cannot be formed against 0, so level points are held to exactly 0 and a
    // tiny remainder of the difference fails.
    if (slope == 0.0) {
        EXPECT_EQ(s.value, 0.0);
    } else {
        EXPECT_LE(std::fabs(s.value - slope), 1e-7 * std::fabs(slope))
            << "got " << SlopeText(s) << ", relative error "
            << std::fabs(s.value - slope) / std::fabs(slope);
    }
}

// One point on one curve. The row gives the sampling variable and the test completes the point; y
// is used for implicit curves and is 0 in the other rows.
struct SlopeCase {
    const char* name;
    std::string text;
    bool radian;
    double t;  // the sampling variable (for an implicit curve: x)
    double y;  // an implicit curve's y
    SlopeKind kind;
    double slope;  // the closed form, when kind is Number
};

class SlopeOfCurve : public ::testing::TestWithParam<SlopeCase> {};

// Plots the text first, so that SlopeAt works on a curve as the plot hands it over. The point then
// comes about in one of three ways: by hand for an implicit curve, from CurvePointAt where the
// curve has a value, and with a height of 0 where it has none, so that a row such as 1/x at 0
// still reaches SlopeAt.
TEST_P(SlopeOfCurve, MatchesTheClosedForm) {
    const SlopeCase& c = GetParam();
    const ModeSettings settings = c.radian ? radianMode() : ModeSettings();
    const EvalContext eval{settings};
    const Curve curve = plottedCurve(c.text, settings);
    CurvePoint point;
    if (curve.kind == EntryKind::Implicit) {
        // Built by hand, since CurvePointAt gives no point for this kind. The first two members
        // take y and then x, the next two the plane point as x and then y; swapping a pair would
        // ask for the slope at another place.
        point = CurvePoint{c.y, c.t, c.t, c.y, false};
    } else if (!CurvePointAt(curve, c.t, eval, point)) {
        point = CurvePoint{c.t, 0.0, c.t, 0.0, false};  // not on the curve
    }
    expectSlope(SlopeAt(curve, point, eval), c.kind, c.slope);
}

// One-character strings, so that the glyphs can be joined into entry texts with +.
const std::string kRoot(1, glyph::Root);
const std::string kTheta(1, glyph::Theta);

INSTANTIATE_TEST_SUITE_P(
    Smooth, SlopeOfCurve,
    ::testing::Values(
        SlopeCase{"Cubic", "y=x^3", false, 2, 0, SlopeKind::Number, 12},
        SlopeCase{"CubicNegative", "y=x^3-3x", false, -1.5, 0, SlopeKind::Number, 3.75},
        SlopeCase{"SineInDegrees", "y=sin(x)", false, 60, 0, SlopeKind::Number, 0.5 * kPi / 180},
        SlopeCase{"SineInRadians", "y=sin(x)", true, 1, 0, SlopeKind::Number, std::cos(1.0)},
        SlopeCase{"Exponential", "y=e^x", false, 1.5, 0, SlopeKind::Number, std::exp(1.5)},
        SlopeCase{"LogarithmNearItsEdge", "y=ln(x)", false, 0.01, 0, SlopeKind::Number, 100},
        SlopeCase{"ReciprocalNearThePole", "y=1/x", false, 0.05, 0, SlopeKind::Number, -400},
        SlopeCase{"HalfCircle", "y=" + kRoot + "(4-x" + "\xFD" + ")", false, 1, 0,
                  SlopeKind::Number, -1 / std::sqrt(3.0)},
        SlopeCase{"SteepNearTheEdge", "y=" + kRoot + "(4-x" + "\xFD" + ")", false, 1.9999, 0,
                  SlopeKind::Number, -1.9999 / std::sqrt(4 - 1.9999 * 1.9999)},
        // Closer to the end of the domain than the first step: the slope is still there.
        SlopeCase{"RootJustPastItsEdge", "y=" + kRoot + "(x)", false, 1e-7, 0, SlopeKind::Number,
                  0.5 / std::sqrt(1e-7)},
        SlopeCase{"RootFarCloserToItsEdge", "y=" + kRoot + "(x)", false, 1e-12, 0,
                  SlopeKind::Number, 5e5},
        SlopeCase{"LogarithmVeryNearItsEdge", "y=ln(x)", false, 1e-8, 0, SlopeKind::Number, 1e8},
        SlopeCase{"BesideACorner", "y=abs(x)", false, 1e-10, 0, SlopeKind::Number, 1},
        SlopeCase{"FarOut", "y=x^2", false, 250, 0, SlopeKind::Number, 500},
        SlopeCase{"LargeOffset", "y=1000+x/8", false, 3, 0, SlopeKind::Number, 0.125},
        SlopeCase{"Level", "y=x^2", false, 0, 0, SlopeKind::Number, 0},
        SlopeCase{"LevelSineTop", "y=sin(x)", false, 90, 0, SlopeKind::Number, 0},
        SlopeCase{"XOfY", "x=y^2", false, 1, 0, SlopeKind::Number, 0.5},
        SlopeCase{"XOfYCubic", "x=y^3", false, 2, 0, SlopeKind::Number, 1.0 / 12},
        SlopeCase{"PolarCircle", "r=2", false, 45, 0, SlopeKind::Number, -1},
        SlopeCase{"PolarSpiral", "r=" + kTheta + "/72", false, 90, 0, SlopeKind::Number, -2 / kPi},
        SlopeCase{"PolarCircleTop", "r=2", false, 90, 0, SlopeKind::Number, 0},
        SlopeCase{"ImplicitCircle",
                  "x"
                  "\xFD"
                  "+y"
                  "\xFD"
                  "=25",
                  false, 3, 4, SlopeKind::Number, -0.75},
        SlopeCase{"ImplicitLine", "2x+y=1", false, 1, -1, SlopeKind::Number, -2}),
    [](const auto& info) { return std::string(info.param.name); });

// The slope column is ignored here, as expectSlope returns once the kind matches. A corner has two
// different one-sided slopes: abs(x-1)+x has 0 to the left of 1 and 2 to the right. The cusp of
// the root of abs(x) falls steeply into 0 and rises steeply out of it, so it has no tangent slope
// to report, whereas the plain root at 0 has one side alone and counts as vertical.
INSTANTIATE_TEST_SUITE_P(
    NoNumber, SlopeOfCurve,
    ::testing::Values(
        SlopeCase{"Corner", "y=abs(x)", false, 0, 0, SlopeKind::Undefined, 0},
        SlopeCase{"CornerAwayFromZero", "y=abs(x-1)+x", false, 1, 0, SlopeKind::Undefined, 0},
        SlopeCase{"OutsideTheDomain", "y=" + kRoot + "(x)", false, -1, 0, SlopeKind::Undefined, 0},
        SlopeCase{"AtThePole", "y=1/x", false, 0, 0, SlopeKind::Undefined, 0},
        SlopeCase{"Cusp", "y=" + kRoot + "(abs(x))", false, 0, 0, SlopeKind::Undefined, 0},
        SlopeCase{"Restricted", "y=x, x>0", false, -1, 0, SlopeKind::Undefined, 0},
        SlopeCase{"RootAtItsEdge", "y=" + kRoot + "(x)", false, 0, 0, SlopeKind::Vertical, 0},
        SlopeCase{"HalfCircleEnd", "y=" + kRoot + "(4-x" + "\xFD" + ")", false, 2, 0,
                  SlopeKind::Vertical, 0},
        SlopeCase{"XOfYTurn", "x=y^2", false, 0, 0, SlopeKind::Vertical, 0},
        SlopeCase{"PolarCircleRight", "r=2", false, 0, 0, SlopeKind::Vertical, 0},
        SlopeCase{"PolarCircleLeft", "r=2", false, 180, 0, SlopeKind::Vertical, 0},
        SlopeCase{"ImplicitCircleSide",
                  "x"
                  "\xFD"
                  "+y"
                  "\xFD"
                  "=25",
                  false, 5, 0, SlopeKind::Vertical, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a second argument the text has fifteen digits and a leading zero; with 7 it has seven
// digits and drops the zero before the point. The number stored beside Vertical or Undefined does
// not appear.
TEST(SlopeText, NumbersInTheirFormsAndWordsOtherwise) {
    EXPECT_EQ(SlopeText(Slope{SlopeKind::Number, 12}), "12");
    EXPECT_EQ(SlopeText(Slope{SlopeKind::Number, -1.0 / 3}), "-0.333333333333333");
    EXPECT_EQ(SlopeText(Slope{SlopeKind::Number, -1.0 / 3}, 7), "-.3333333");
    EXPECT_EQ(SlopeText(Slope{SlopeKind::Vertical, 0}), "vertical");
    EXPECT_EQ(SlopeText(Slope{SlopeKind::Undefined, 0}), "undefined");
}

// The difference itself, on functions given directly: it never reads a number where the
// function has a corner or ends, at any size of t.
TEST(DerivativeAt, CornersAndEndsAtEverySize) {
    // From 0 to 1e4 in size, because a difference step that suits t = 1 can be lost in rounding at
    // 1e4 or be far too wide near 0.
    for (const double at : {0.0, 1e-3, 1.0, 37.5, -250.0, 1e4}) {
        SCOPED_TRACE(at);
        // The slope is 1 to the left of the point and 3 to the right. A difference taken evenly
        // across it would give 2, a believable number that belongs to neither side.
        const RealFunction corner = [at](double t, double& v) {
            v = std::fabs(t - at) + 2 * t;
            return true;
        };
        EXPECT_EQ(DerivativeAt(corner, at).kind, SlopeKind::Undefined);
        // Both sides have slope 1, so comparing the slopes of the two sides does not reveal the
        // break; the value itself rises by 1 at the point.
        const RealFunction jump = [at](double t, double& v) {
            v = t < at ? t : t + 1;
            return true;
        };
        EXPECT_EQ(DerivativeAt(jump, at).kind, SlopeKind::Undefined);
        // The slope is cos(0) + 3 = 4, and the bound 4e-7 is the same 1e-7 relative error that
        // expectSlope allows.
        const RealFunction smooth = [at](double t, double& v) {
            v = std::sin(t - at) + 3 * t;
            return true;
        };
        const Derivative d = DerivativeAt(smooth, at);
        ASSERT_EQ(d.kind, SlopeKind::Number);
        EXPECT_NEAR(d.value, 4.0, 4e-7);
        // Returning false means no value at that t. The function exists on one side alone and
        // starts upright, hence Vertical.
        const RealFunction edge = [at](double t, double& v) {
            if (t < at) return false;
            v = std::sqrt(t - at);
            return true;
        };
        EXPECT_EQ(DerivativeAt(edge, at).kind, SlopeKind::Vertical);
    }
}

// A smooth point nearer to where the function ends than any fixed step: the difference shrinks
// with the distance and finds the slope.
TEST(DerivativeAt, SmoothPointsHardByAnEnd) {
    const RealFunction root = [](double t, double& v) {
        if (t < 0) return false;
        v = std::sqrt(t);
        return true;
    };
    // At 1e-20 the slope is 0.5 / 1e-10 = 5e9, and a step to the left longer than 1e-20 already
    // leaves the domain. The bound is relative because the slopes run from 500 to 5e9.
    for (const double at : {1e-6, 1e-9, 1e-12, 1e-15, 1e-20}) {
        SCOPED_TRACE(at);
        const Derivative d = DerivativeAt(root, at);
        ASSERT_EQ(d.kind, SlopeKind::Number);
        const double exact = 0.5 / std::sqrt(at);
        EXPECT_LE(std::fabs(d.value - exact), 1e-7 * exact);
    }
}

// Parametric curves read with the option: dy/dx is G'(t)/F'(t), t in the mode's angle unit.
struct ParametricSlopeCase {
    // Like SlopeCase but without y, since t alone fixes both coordinates of a parametric point.
    const char* name;
    std::string text;
    bool radian;
    double t;
    SlopeKind kind;
    double slope;
};

class ParametricSlope : public ::testing::TestWithParam<ParametricSlopeCase> {};

// Differs from SlopeOfCurve in setting the option, without which these texts read as x= curves;
// the kind is asserted for that reason. The point is asserted too, because the t of each row lies
// on its curve, the cusp included.
TEST_P(ParametricSlope, IsTheRatioOfTheRates) {
    const ParametricSlopeCase& c = GetParam();
    Picture picture;
    picture.text = c.text;
    picture.settings = c.radian ? radianMode() : ModeSettings();
    picture.options.parametricCurves = true;
    const Curve curve = plottedCurves(picture).at(0);
    ASSERT_EQ(curve.kind, EntryKind::Parametric);
    const EvalContext eval{picture.settings};
    CurvePoint point;
    ASSERT_TRUE(CurvePointAt(curve, c.t, eval, point));
    expectSlope(SlopeAt(curve, point, eval), c.kind, c.slope);
}

// At 30 degrees the ellipse gives -(2 * √3/2) / (3 * 1/2) = -2√3/3; the factor from degrees to
// radians is in both rates and cancels. At 90 the rate of y is 0 and the slope is exactly 0; at 0
// the rate of x is 0 while y still moves, so the tangent is upright. With both rates 0 the ratio
// says nothing, and the cusp is Undefined.
INSTANTIATE_TEST_SUITE_P(
    Parametric, ParametricSlope,
    ::testing::Values(
        // x = 3 cos t, y = 2 sin t: dy/dx = -(2 cos t)/(3 sin t).
        ParametricSlopeCase{"EllipseInDegrees", "x=3cos(t); y=2sin(t)", false, 30,
                            SlopeKind::Number, -2.0 / 3.0 * std::sqrt(3.0)},
        ParametricSlopeCase{"EllipseInRadians", "x=3cos(t); y=2sin(t)", true, 1.0,
                            SlopeKind::Number, -2.0 * std::cos(1.0) / (3.0 * std::sin(1.0))},
        ParametricSlopeCase{"EllipseTopIsLevel", "x=3cos(t); y=2sin(t)", false, 90,
                            SlopeKind::Number, 0.0},
        ParametricSlopeCase{"EllipseSideIsUpright", "x=3cos(t); y=2sin(t)", false, 0,
                            SlopeKind::Vertical, 0.0},
        // x = t^2, y = t^3: dy/dx = 3t/2; at t = 0 both rates vanish (a cusp).
        ParametricSlopeCase{"CuspCurveAwayFromTheCusp", "x=t^2; y=t^3", false, 2, SlopeKind::Number,
                            3.0},
        ParametricSlopeCase{"CuspHasNone", "x=t^2; y=t^3", false, 0, SlopeKind::Undefined, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv
