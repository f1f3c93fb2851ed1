// Parametric curves x=F(t); y=G(t): how a line is read, what the plot samples of it, and the
// trace, the points of interest and the endless-run check on such curves.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/Parametric.h"
#include "grapher/Picture.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/Trace.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// ---- Reading a line -----------------------------------------------------------------------

struct SplitCase {
    // One line of text and how it must be read, with the option for parametric curves on. One flag
    // serves both checks, so the test fails if SplitParametric and KindOf ever disagree about a
    // line.
    const char* name;
    const char* equation;
    bool parametric;
    // The halves that follow x= and y=, outer blanks removed. Rows with parametric false leave
    // both empty, and the test returns before comparing them.
    const char* x;
    const char* y;
};

class SplitParametricTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitParametricTest, HalvesOrNone) {
    const SplitCase& c = GetParam();
    const std::optional<ParametricParts> parts = SplitParametric(c.equation);
    // Asserted rather than expected: with halves found where none are wanted, or the reverse, the
    // comparisons of the parts below would say nothing.
    ASSERT_EQ(parts.has_value(), c.parametric);
    EXPECT_EQ(KindOf(c.equation, true) == EntryKind::Parametric, c.parametric);
    // The designed reading never changes.
    EXPECT_EQ(KindOf(c.equation, false), KindOf(c.equation));
    if (!parts) return;
    EXPECT_EQ(parts->x, c.x);
    EXPECT_EQ(parts->y, c.y);
}

// The accepted form is strict: a lower-case x= first, a semicolon, then y=. Blanks may stand after
// an equals sign and around the semicolon, so "x= 2t ;   y= t " gives "2t" and "t", while "x =t;
// y=t" is refused for the blank before its equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitParametricTest,
    ::testing::Values(SplitCase{"Circle", "x=cos(t); y=sin(t)", true, "cos(t)", "sin(t)"},
                      SplitCase{"NoBlanks", "x=t;y=t^2", true, "t", "t^2"},
                      SplitCase{"BlanksAroundHalves", "x= 2t ;   y= t ", true, "2t", "t"},
                      SplitCase{"SecondHalfNotY", "x=t; z=t", false, "", ""},
                      SplitCase{"YFirst", "y=t; x=t", false, "", ""},
                      SplitCase{"NoSemicolon", "x=t", false, "", ""},
                      SplitCase{"CaseCounts", "x=t; Y=t", false, "", ""},
                      SplitCase{"BlankBeforeEquals", "x =t; y=t", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Turning the option on must leave the other kinds of entry as they were. The last check reads a
// two-half line with the option off, where it counts as an x= curve.
TEST(ParametricKindTest, OtherKindsReadAsBefore) {
    EXPECT_EQ(KindOf("y=x^2", true), EntryKind::YOfX);
    EXPECT_EQ(KindOf("x=y^2", true), EntryKind::XOfY);
    EXPECT_EQ(KindOf("r=2", true), EntryKind::Polar);
    EXPECT_EQ(KindOf("x^2+y^2=4", true), EntryKind::Implicit);
    EXPECT_EQ(KindOf("x=cos(t); y=sin(t)", false), EntryKind::XOfY);
}

// The t is replaced where it is the variable but not where it is a letter of a function name:
// arctan(t)*t becomes arctan(Θ)*Θ. A Θ already in the text passes through unchanged.
TEST(ParametricBodyTest, TBecomesThetaOutsideTan) {
    const std::string theta(1, glyph::Theta);
    EXPECT_EQ(ParametricBody("2t+1"), "2" + theta + "+1");
    EXPECT_EQ(ParametricBody("tan(t)"), "tan(" + theta + ")");
    EXPECT_EQ(ParametricBody("arctan(t)*t"), "arctan(" + theta + ")*" + theta);
    EXPECT_EQ(ParametricBody(theta + "/2"), theta + "/2");
    // Blanks go first, as the evaluator reads the name.
    EXPECT_EQ(ParametricBody("ta n( t )"), "tan(" + theta + ")");
}

// ---- What the plot samples ----------------------------------------------------------------

// The curves a picture of the text samples, t over the given Θ range.
struct Sampled {
    // Kept beside the curves so that a test evaluates them in the angle mode they were sampled in.
    ModeSettings settings;
    PlotRange range;
    std::vector<Curve> curves;
    GraphOutcome outcome = GraphOutcome::Nothing;

    Sampled(const std::string& text, const char* tMin, const char* tMax, const char* tStep,
            bool parametric = true, bool radian = false) {
        settings.radian = radian;
        GraphRangeModel model;
        // The limits go in as text, so ".5" passes through the model's own reading before it
        // reaches the plot range. The x and y limits stay at the model's defaults.
        model.setText(RangeBox::tMin, tMin);
        model.setText(RangeBox::tMax, tMax);
        model.setText(RangeBox::tStep, tStep);
        range = model.plotRange();
        Picture picture;
        picture.text = text;
        picture.range = range;
        picture.settings = settings;
        picture.options.parametricCurves = parametric;
        RecordingSurface surface;
        QuietHost host;
        // DrawPicture gets the collector by address and fills it while drawing, so the curves are
        // taken out after it has returned.
        CurveCollector collector;
        outcome = DrawPicture(OutputDevice::Screen, picture, surface, host,
                              DrawExtras{.curves = &collector});
        curves = collector.take();
    }
    // The visible part of the plane, which the trace and the search for points of interest take
    // beside the curves.
    ViewBox window() const {
        const GraphBounds w = range.GetGraphRange();
        return ViewBox{w.xMin, w.xMax, w.yMin, w.yMax};
    }
};

// Radians in one degree: std::cos(90 * kDegree) is the cosine of 90 degrees, used to check curves
// sampled in degree mode.
constexpr double kDegree = std::numbers::pi / 180.0;

TEST(ParametricPlotTest, CircleSampledOverTheThetaRange) {
    const Sampled s("x=3cos(t); y=3sin(t)", "0", "360", "1");
    EXPECT_EQ(s.outcome, GraphOutcome::Done);
    ASSERT_EQ(s.curves.size(), 1u);
    const Curve& c = s.curves[0];
    EXPECT_EQ(c.kind, EntryKind::Parametric);
    EXPECT_EQ(c.text, "x=3cos(t); y=3sin(t)");
    // 0 to 360 by 1 with both ends included: 360 steps, hence 361 samples.
    ASSERT_EQ(c.points.size(), 361u);
    EXPECT_TRUE(c.points.front().startsPiece);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        const CurvePoint& p = c.points[i];
        // Exact, since whole numbers of this size are exact in doubles. Point i therefore has t =
        // i, which the trace test further down relies on when it expects point 90.
        EXPECT_EQ(p.t, static_cast<double>(i));
        EXPECT_NEAR(p.x, 3 * std::cos(p.t * kDegree), 1e-12) << p.t;
        EXPECT_NEAR(p.y, 3 * std::sin(p.t * kDegree), 1e-12) << p.t;
        // For a parametric curve the sampled value is its y half, so code that reads value and
        // code that reads y see the same number.
        EXPECT_EQ(p.value, p.y);
        if (i > 0) {
            // The circle is defined at each sample, so a second piece start would mean a gap in
            // the line where the curve has none.
            EXPECT_FALSE(p.startsPiece) << p.t;
        }
    }
}

// The same text as in the circle test, but with the option off: it yields an x= curve, and xBody,
// which a parametric curve fills, stays empty.
TEST(ParametricPlotTest, DesignedReadingStaysTheDefault) {
    const Sampled s("x=3cos(t); y=3sin(t)", "0", "360", "1", false);
    ASSERT_EQ(s.curves.size(), 1u);
    EXPECT_EQ(s.curves[0].kind, EntryKind::XOfY);
    EXPECT_TRUE(s.curves[0].xBody.empty());
}

TEST(ParametricPlotTest, TrigonometryFollowsTheAngleMode) {
    const Sampled s("x=t; y=sin(t)", "-3", "3", ".5", true, true);
    ASSERT_EQ(s.curves.size(), 1u);
    // From -3 to 3 by .5 are 12 steps, so 13 samples.
    ASSERT_EQ(s.curves[0].points.size(), 13u);
    for (const CurvePoint& p : s.curves[0].points) {
        EXPECT_NEAR(p.x, p.t, 1e-15);
        EXPECT_NEAR(p.y, std::sin(p.t), 1e-13) << p.t;
    }
}

TEST(ParametricPlotTest, DomainEdgesAreLookedForWithinAStep) {
    // √t is undefined before 0, 1/t at 0. Sampled by 1 from -2: the piece of √t starts within a
    // twentieth of a step after 0, the piece of 1/t before the pole ends within one before it.
    const Sampled s("x=t; y=\xFB(t)\r\nx=t; y=1/t", "-2", "2", "1");
    ASSERT_EQ(s.curves.size(), 2u);  // two entries: drawn on several threads when it can
    const std::vector<CurvePoint>& root = s.curves[0].points;
    ASSERT_GE(root.size(), 2u);
    EXPECT_TRUE(root.front().startsPiece);
    EXPECT_GE(root.front().t, 0.0);
    EXPECT_LT(root.front().t, 0.05);
    EXPECT_EQ(root.back().t, 2.0);  // the last sample on the end
    for (const CurvePoint& p : root) {
        EXPECT_NEAR(p.x, p.t, 1e-15);
        EXPECT_NEAR(p.y, std::sqrt(p.t), 1e-14) << p.t;
    }
    const std::vector<CurvePoint>& pole = s.curves[1].points;
    // Both starting values lie outside the sampled -2 to 2. If one side of the pole had no
    // samples, -3 or 3 would remain and fail the bounds below.
    double lastBeforePole = -3;
    double firstAfterPole = 3;
    for (const CurvePoint& p : pole) {
        // Keeps the last negative t in sampling order, which is the one nearest the pole as long
        // as t rises along the curve.
        if (p.t < 0) lastBeforePole = p.t;
        if (p.t > 0) firstAfterPole = std::min(firstAfterPole, p.t);
        // The tolerance grows with the value, because 1/t is about 20 or more in size at the
        // samples closest to the pole.
        EXPECT_NEAR(p.y, 1 / p.t, 1e-12 * std::fabs(1 / p.t)) << p.t;
    }
    EXPECT_LT(lastBeforePole, 0.0);
    EXPECT_GT(lastBeforePole, -0.051);
    // The piece after the pole starts within a twentieth of a step after it, not back at the
    // point before it.
    EXPECT_GT(firstAfterPole, 0.0);
    EXPECT_LT(firstAfterPole, 0.051);
    EXPECT_FALSE(s.curves[1].xBody.empty());
}

TEST(ParametricPlotTest, RestrictionAfterTheFirstComma) {
    // Of the samples t = -3 to 3, x>0 keeps 1, 2 and 3; y<4 with y = 2t then drops 2, where y is 4
    // and not below it, and 3. One point is left, without extra ones where the restriction begins
    // or ends, and the curve's text comes without the restriction.
    const Sampled s("x=t; y=2t, x>0, y<4", "-3", "3", "1");
    ASSERT_EQ(s.curves.size(), 1u);
    EXPECT_EQ(s.curves[0].text, "x=t; y=2t");
    std::vector<double> xs;
    for (const CurvePoint& p : s.curves[0].points)
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<double>{1}));
}

TEST(ParametricPlotTest, EndlessThetaRunIncludesParametricCurves) {
    GraphRangeModel model;
    // With a step of 0, t never gets to its end. The two-half line makes such a run when it is
    // read as parametric, not when it is read as an x= curve; r=2 makes one even with the option
    // off.
    model.setText(RangeBox::tStep, "0");
    const PlotRange& range = model.plotRange();
    EXPECT_TRUE(PolarRunNeverEnds("x=t; y=t", range, true));
    EXPECT_FALSE(PolarRunNeverEnds("x=t; y=t", range, false));
    EXPECT_TRUE(PolarRunNeverEnds("r=2", range, false));
}

// ---- Reading the curve --------------------------------------------------------------------

TEST(CurvePointAtTest, EveryKindGivesItsPlanePoint) {
    const Sampled s("y=x^2\r\nx=y^2\r\nr=2\r\nx=t^2; y=t^3\r\nx^2+y^2=4", "0", "360", "90");
    ASSERT_EQ(s.curves.size(), 5u);
    const EvalContext eval{s.settings};
    struct Row {
        double t, x, y;
    };
    // In the order of the entries, t standing for x, for y, for the angle in degrees and for the
    // parameter: t = 2 gives (4, 2) on x=y^2 and (4, 8) on x=t^2; y=t^3.
    const Row rows[] = {{3, 3, 9}, {2, 4, 2}, {90, 2 * std::cos(90 * kDegree), 2}, {2, 4, 8}};
    for (std::size_t i = 0; i < 4; ++i) {
        double x = 0, y = 0;
        ASSERT_TRUE(CurvePointAt(s.curves[i], rows[i].t, eval, x, y)) << i;
        EXPECT_NEAR(x, rows[i].x, 1e-12) << i;
        EXPECT_NEAR(y, rows[i].y, 1e-12) << i;
    }
    double x = 0, y = 0;
    // A single number does not settle a point of x^2+y^2=4, so an implicit curve gives false.
    EXPECT_FALSE(CurvePointAt(s.curves[4], 0, eval, x, y));
}

TEST(CurvePointAtTest, UndefinedHalfGivesNothing) {
    const Sampled s("x=\xFB(t); y=t", "0", "1", "1");
    ASSERT_EQ(s.curves.size(), 1u);
    const EvalContext eval{s.settings};
    double x = 0, y = 0;
    // Both t values lie outside the sampled 0 to 1, so the point is computed from the two halves,
    // not looked up among the samples. At -1 the root has no value, and the y that exists does not
    // make a point; at 4 the point is (2, 4).
    EXPECT_FALSE(CurvePointAt(s.curves[0], -1, eval, x, y));
    ASSERT_TRUE(CurvePointAt(s.curves[0], 4, eval, x, y));
    EXPECT_NEAR(x, 2, 1e-15);
    EXPECT_NEAR(y, 4, 1e-15);
}

TEST(ParametricTraceTest, ReadOutShowsT) {
    const Sampled s("x=3cos(t); y=3sin(t)", "0", "360", "1");
    ASSERT_EQ(s.curves.size(), 1u);
    // (0, 3) is the top of the circle, reached at t = 90. Sampling from 0 by 1 makes that point
    // number 90, and five steps further is 95.
    const std::optional<TracePosition> at = NearestTracePoint(s.curves, 0, 3, s.window());
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->point, 90u);
    EXPECT_EQ(TraceText(s.curves[0], s.curves[0].points[at->point]),
              "x=3cos(t); y=3sin(t):  t=90  x=0  y=3");
    EXPECT_EQ(StepTrace(s.curves, *at, 5).point, 95u);
}

TEST(ParametricPointsTest, RootsWhereItCrossesTheXAxisAndItsLowestAndHighestPoints) {
    const Sampled s("x=3cos(t); y=3sin(t)", "0", "360", "1");
    const EvalContext eval{s.settings};
    const std::vector<PointOfInterest> points = FindPointsOfInterest(s.curves, s.window(), eval);
    // Listed by rising t: 0, 90, 180 and 270. The curve is back at (3, 0) at t = 360, yet that
    // root is expected once. The loop compares kind, x and y; the two numbers between the kind and
    // x are not checked.
    const std::vector<PointOfInterest> expected{{PointKind::Root, 1, 0, 3, 0},
                                                {PointKind::Maximum, 1, 0, 0, 3},
                                                {PointKind::Root, 1, 0, -3, 0},
                                                {PointKind::Minimum, 1, 0, 0, -3}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].kind, expected[i].kind) << i;
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST(ParametricPointsTest, ParabolaRootAndMinimumOffTheSamples) {
    // x = t, y = (t - 0.5)^2 - 1 over -3..3 by 1: roots at -0.5 and 1.5, the minimum at 0.5,
    // none of them a sample.
    const Sampled s("x=t; y=(t-.5)^2-1", "-3", "3", "1");
    const EvalContext eval{s.settings};
    const std::vector<PointOfInterest> points = FindPointsOfInterest(s.curves, s.window(), eval);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].kind, PointKind::Root);
    EXPECT_NEAR(points[0].x, -0.5, 1e-12);
    EXPECT_EQ(points[1].kind, PointKind::Minimum);
    // The place of the minimum gets a looser bound than its height: the curve is level there, so
    // an error of 1e-9 in x moves y by 1e-18. At the roots the slope is 2 in size, which ties x
    // down closely.
    EXPECT_NEAR(points[1].x, 0.5, 1e-9);
    EXPECT_NEAR(points[1].y, -1, 1e-12);
    EXPECT_EQ(points[2].kind, PointKind::Root);
    EXPECT_NEAR(points[2].x, 1.5, 1e-12);
}

}  // namespace
}  // namespace curv
