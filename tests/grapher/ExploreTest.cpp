// The curves a plot samples for tracing and points of interest, tracing itself, points of interest
// and complete implicit curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/ImplicitCurves.h"
#include "grapher/Picture.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/Trace.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// The curves a plot of the text samples, as it reports them while it draws.
struct Sampled {
    ModeSettings settings;
    PlotRange range;
    std::vector<Curve> curves;

    explicit Sampled(const std::string& text, bool allBranches = false, PlotRange r = PlotRange(),
                     ModeSettings s = ModeSettings())
        : settings(std::move(s)), range(r) {
        Picture picture;
        picture.text = text;
        picture.range = range;
        picture.settings = settings;
        picture.options.allImplicitBranches = allBranches;
        RecordingSurface surface;
        QuietHost host;
        CurveCollector collector;
        DrawPicture(OutputDevice::Screen, picture, surface, host, DrawExtras{.curves = &collector});
        curves = collector.take();
    }
    ViewBox window() const {
        const GraphBounds w = range.GetGraphRange();
        return ViewBox{w.xMin, w.xMax, w.yMin, w.yMax};
    }
    std::vector<PointOfInterest> points() const {
        const EvalContext eval{settings};
        return FindPointsOfInterest(curves, window(), eval);
    }
};

// --- sampling ---

TEST(Curves, SampleLikeThePlot) {
    const Sampled s("y=x^2\r\nx=y^2-3\r\nr=2\r\n'comment\r\ny=\xFB(x)\r\nend\r\ny=x");
    ASSERT_EQ(s.curves.size(), 4u);
    const Curve& parabola = s.curves[0];
    EXPECT_EQ(parabola.equation, 1);
    EXPECT_EQ(parabola.kind, EntryKind::YOfX);
    EXPECT_EQ(parabola.text, "y=x^2");
    // The plot's own samples: one every 46 twips of 6615 across -10..10, the last on the end.
    GraphStats stats;
    {
        const ModeSettings settings;
        const PlotRange range;
        RecordingSurface surface;
        QuietHost host;
        GraphIt(OutputDevice::Screen, "y=x^2",
                {surface, range, EvalContext{settings}, host, &stats});
    }
    ASSERT_EQ(static_cast<long long>(parabola.points.size()), stats.samples);
    EXPECT_EQ(parabola.points.front().x, -10.0);
    EXPECT_EQ(parabola.points.front().y, 100.0);
    EXPECT_EQ(parabola.points.back().x, 10.0);
    EXPECT_TRUE(parabola.points.front().startsPiece);
    EXPECT_FALSE(parabola.points[1].startsPiece);

    const Curve& sideways = s.curves[1];
    EXPECT_EQ(sideways.kind, EntryKind::XOfY);
    EXPECT_EQ(sideways.points.front().y, -10.0);
    EXPECT_EQ(sideways.points.front().x, 97.0);

    const Curve& circle = s.curves[2];
    EXPECT_EQ(circle.kind, EntryKind::Polar);
    ASSERT_EQ(circle.points.size(), 361u);
    EXPECT_NEAR(circle.points[90].x, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(circle.points[90].y, 2.0);
    EXPECT_EQ(circle.points[90].t, 90.0);
    EXPECT_EQ(circle.points[90].value, 2.0);

    // The comment line gives no entry; nothing after "end" is sampled.
    const Curve& root = s.curves[3];
    EXPECT_EQ(root.equation, 4);
    ASSERT_FALSE(root.points.empty());
    EXPECT_GE(root.points.front().x, 0.0);
}

TEST(Curves, RestrictionsAndGapsAsThePlotDrawsThem) {
    const Sampled s("y=x, x>0\r\ny=x^2-4, y>0");
    const Curve& half = s.curves[0];
    ASSERT_FALSE(half.points.empty());
    EXPECT_GT(half.points.front().x, 0.0);  // x = 0 is sampled but not drawn
    EXPECT_TRUE(half.points.front().startsPiece);
    // Where y is 0 or more the curve is cut: a new piece starts after the gap.
    const Curve& cut = s.curves[1];
    int pieces = 0;
    for (const CurvePoint& p : cut.points) {
        EXPECT_GT(p.y, 0.0);
        if (p.startsPiece) ++pieces;
    }
    EXPECT_EQ(pieces, 2);
}

// --- trace ---

TEST(Trace, StartsOnTheNearestCurveAndSteps) {
    const Sampled s("y=x^2\r\ny=-x");
    const auto at = NearestTracePoint(s.curves, 3, -2.8, s.window());
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->curve, 1u);
    const CurvePoint& p = s.curves[1].points[at->point];
    EXPECT_NEAR(p.x, 3.0, 0.07);

    const TracePosition right = StepTrace(s.curves, *at, 1);
    EXPECT_EQ(right.point, at->point + 1);
    EXPECT_GT(s.curves[1].points[right.point].x, p.x);
    // The ends hold the marker.
    EXPECT_EQ(StepTrace(s.curves, {1, 0}, -1).point, 0u);
    const std::size_t last = s.curves[1].points.size() - 1;
    EXPECT_EQ(StepTrace(s.curves, {1, last}, 5).point, last);
}

TEST(Trace, SwitchesCurvesAtTheSameX) {
    const Sampled s("y=x^2\r\nr=5\r\ny=-x");
    const TracePosition on{0, 100};
    const double x = s.curves[0].points[100].x;
    const TracePosition down = SwitchTraceCurve(s.curves, on, 1, s.window());
    EXPECT_EQ(down.curve, 1u);  // the circle: its nearest point
    const TracePosition up = SwitchTraceCurve(s.curves, on, -1, s.window());
    EXPECT_EQ(up.curve, 2u);  // wraps round to the last curve, at the same x
    EXPECT_EQ(s.curves[2].points[up.point].x, x);
    // A curve without points is passed over.
    const Sampled gap("y=x\r\ny=\xFB(-1-x^2)\r\ny=2");
    EXPECT_EQ(SwitchTraceCurve(gap.curves, {0, 10}, 1, gap.window()).curve, 2u);
}

struct TraceTextCase {
    std::string name;
    std::string text;
    double x, y;
    std::string want;
};

class TraceTextTest : public ::testing::TestWithParam<TraceTextCase> {};

TEST_P(TraceTextTest, ReadOut) {
    const TraceTextCase& c = GetParam();
    const Sampled s(c.text);
    const auto at = NearestTracePoint(s.curves, c.x, c.y, s.window());
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(TraceText(s.curves[at->curve], s.curves[at->curve].points[at->point]), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Trace, TraceTextTest,
    ::testing::Values(TraceTextCase{"y_of_x", "y=x^2", 10, 100, "y=x^2:  x=10  y=100"},
                      TraceTextCase{"x_of_y", "x=y/2", -5, -10, "x=y/2:  x=-5  y=-10"},
                      TraceTextCase{"polar", "r=2", 0, 2, "r=2:  \xE9=90  r=2  x=0  y=2"},
                      TraceTextCase{"restriction_left_out", "y=x/4, x<0", -10, -2.5,
                                    "y=x/4:  x=-10  y=-2.5"}),
    [](const auto& info) { return info.param.name; });

// --- points of interest ---

struct Expected {
    std::string what;  // kind and equation number(s): "root 1", "intersection 1,2"
    double x, y;
};

struct PoiCase {
    std::string name;
    std::string text;
    std::vector<Expected> want;  // in order
};

class PoiTest : public ::testing::TestWithParam<PoiCase> {};

// Refined to the engine's fifteen digits: the last one may go either way.
TEST_P(PoiTest, FoundOnSamplesAndRefined) {
    const PoiCase& c = GetParam();
    const Sampled s(c.text);
    const std::vector<PointOfInterest> got = s.points();
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string line = PointLine(got[i]);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.substr(0, c.want[i].what.size() + 1), c.want[i].what + " ");
        EXPECT_NEAR(got[i].x, c.want[i].x, 2e-14 * (1 + std::fabs(c.want[i].x)));
        EXPECT_NEAR(got[i].y, c.want[i].y, 2e-14 * (1 + std::fabs(c.want[i].y)));
    }
}

const double kRoot2 = std::sqrt(2.0);
const double kRoot3 = std::sqrt(3.0);

INSTANTIATE_TEST_SUITE_P(
    Points, PoiTest,
    ::testing::Values(
        PoiCase{"parabola", "y=x^2-4", {{"root 1", -2, 0}, {"minimum 1", 0, -4}, {"root 1", 2, 0}}},
        PoiCase{"lines_meet",
                "y=x\r\ny=4-x",
                {{"root 1", 0, 0}, {"root 2", 4, 0}, {"intersection 1,2", 2, 2}}},
        PoiCase{"irrational_root",
                "y=x^2-2",
                {{"root 1", -kRoot2, 0}, {"minimum 1", 0, -2}, {"root 1", kRoot2, 0}}},
        PoiCase{"maximum_off_grid",
                "y=-(x-1.234)^2+3",
                {{"root 1", 1.234 - kRoot3, 0},
                 {"maximum 1", 1.234, 3},
                 {"root 1", 1.234 + kRoot3, 0}}},
        PoiCase{"sideways_parabola",
                "x=y^2-4",
                {{"root 1", 0, -2}, {"minimum 1", -4, 0}, {"root 1", 0, 2}}},
        PoiCase{"line_meets_sideways_parabola",
                "y=x+1\r\nx=y^2-3",
                {{"root 1", -1, 0},
                 {"root 2", 0, -kRoot3},
                 {"minimum 2", -3, 0},
                 {"root 2", 0, kRoot3},
                 {"intersection 1,2", -2, -1},
                 {"intersection 1,2", 1, 2}}},
        PoiCase{"curve_ends_at_its_root", "y=\xFB(x)", {{"root 1", 0, 0}}},
        PoiCase{"halves_of_a_circle_end_at_their_roots",
                "y=\xF1\xFB(16-x\xFD)",
                {{"root 1", -4, 0},
                 {"maximum 1", 0, 4},
                 {"root 1", 4, 0},
                 {"root 2", -4, 0},
                 {"minimum 2", 0, -4},
                 {"root 2", 4, 0}}},
        PoiCase{"end_away_from_zero_is_no_root", "y=\xFB(x)+1", {}},
        PoiCase{"zero_line_has_no_roots", "y=0\r\ny=x-x", {}},
        PoiCase{"pole_is_no_root", "y=1/x", {}}, PoiCase{"outside_the_window", "y=x^2+20", {}},
        PoiCase{"restriction_keeps_one_root", "y=x^2-4, x>0", {{"root 1", 2, 0}}},
        PoiCase{"same_line_twice", "y=2x\r\ny=2x", {{"root 1", 0, 0}, {"root 2", 0, 0}}},
        PoiCase{"polar_and_implicit_have_none", "r=2\r\nx\xFD+y\xFD=16", {}},
        PoiCase{"sine_in_degrees",
                "y=10sin(20x)",
                {{"root 1", -9, 0},
                 {"inflection 1", -9, 0},
                 {"minimum 1", -4.5, -10},
                 {"root 1", 0, 0},
                 {"inflection 1", 0, 0},
                 {"maximum 1", 4.5, 10},
                 {"root 1", 9, 0},
                 {"inflection 1", 9, 0}}}),
    [](const auto& info) { return info.param.name; });

// Where the answer is a short decimal, that is what is printed.
TEST(Points, ShortAnswersExactly) {
    const Sampled parabola("y=x^2-4");
    std::vector<std::string> lines;
    for (const PointOfInterest& p : parabola.points())
        lines.push_back(PointLine(p));
    EXPECT_EQ(lines, (std::vector<std::string>{"root 1 -2 0", "minimum 1 0 -4", "root 1 2 0"}));
    const Sampled lines2("y=x\r\ny=4-x\r\ny=10sin(20x)");
    const std::vector<PointOfInterest> points = lines2.points();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(PointLine(points[0]), "root 1 0 0");
    bool meet = false;
    for (const PointOfInterest& p : points)
        meet = meet || PointLine(p) == "intersection 1,2 2 2";
    EXPECT_TRUE(meet);
    for (const PointOfInterest& p : points) {
        if (p.equation == 3 && p.kind == PointKind::Root) {
            const std::string line = PointLine(p);
            EXPECT_TRUE(line == "root 3 -9 0" || line == "root 3 0 0" || line == "root 3 9 0")
                << line;
        }
    }
}

// An extremum of a smooth curve is placed far closer than golden sections alone reach (about the
// square root of the rounding), so its value is the extreme one; one beside the centre of the
// window is found as exactly 0 too.
TEST(Points, ExtremaPlacedClosely) {
    ModeSettings radian;
    radian.radian = true;
    const Sampled sine("y=sin(x)", false, PlotRange(), radian);
    int extrema = 0;
    for (const PointOfInterest& p : sine.points()) {
        if (p.kind == PointKind::Root || p.kind == PointKind::Inflection) continue;
        ++extrema;
        SCOPED_TRACE(PointLine(p));
        const double nearest = std::round(p.x / (std::numbers::pi / 2));
        EXPECT_NEAR(p.x, nearest * std::numbers::pi / 2, 1e-9);
        EXPECT_EQ(p.y, p.kind == PointKind::Maximum ? 1.0 : -1.0);
    }
    EXPECT_EQ(extrema, 6);

    // A turn where the curve is not symmetric about it: e^x-3x is least at ln 3, between its
    // two roots.
    const Sampled skew("y=e^x-3x");
    const std::vector<PointOfInterest> least = skew.points();
    ASSERT_EQ(least.size(), 3u);
    EXPECT_EQ(least[1].kind, PointKind::Minimum);
    EXPECT_NEAR(least[1].x, std::log(3.0), 1e-9);

    PlotRange narrow;
    narrow.SetGraphRange(-1, 1, -10, 10);
    const Sampled parabola("y=x^2-4", false, narrow);
    const std::vector<PointOfInterest> points = parabola.points();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(PointLine(points[0]), "minimum 1 0 -4");
}

TEST(Points, LabelsNameTheKindAndEquations) {
    EXPECT_EQ(PointLabel({PointKind::Minimum, 1, 0, 0, -4}), "Minimum of equation 1:  x=0  y=-4");
    EXPECT_EQ(PointLabel({PointKind::Intersection, 1, 2, 2, 2}),
              "Intersection of equations 1 and 2:  x=2  y=2");
    EXPECT_EQ(PointLine({PointKind::Maximum, 3, 0, -0.5, 1e20}), "maximum 3 -0.5 1E+20");
}

// --- complete implicit curves ---

double radiusError(const Polyline& line, double r) {
    double worst = 0.0;
    for (const PlanePoint& p : line)
        worst = std::max(worst, std::fabs(std::hypot(p.x, p.y) - r));
    return worst;
}

TEST(Implicit, FullCircleAsOneClosedBranch) {
    const ModeSettings settings;
    const EvalContext eval{settings};
    const std::string body = PrepareEquation("x\xFD+y\xFD=16").text;
    const auto branches = ImplicitBranches(body, ImplicitGrid{{-10, 10, -10, 10}, 72, 44}, eval);
    ASSERT_EQ(branches.size(), 1u);
    const Polyline& circle = branches[0];
    EXPECT_EQ(circle.front(), circle.back());
    EXPECT_LT(radiusError(circle, 4.0), 1e-5);
    // Both halves: points on the left of the y axis as well as on the right.
    double left = 0.0;
    double right = 0.0;
    for (const PlanePoint& p : circle) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_NEAR(left, -4.0, 0.05);
    EXPECT_NEAR(right, 4.0, 0.05);
}

struct BranchCase {
    std::string name;
    std::string equation;
    std::size_t branches;
    bool closed;
};

class BranchTest : public ::testing::TestWithParam<BranchCase> {};

TEST_P(BranchTest, EveryBranchInsideTheWindow) {
    const BranchCase& c = GetParam();
    const ModeSettings settings;
    const EvalContext eval{settings};
    const auto branches = ImplicitBranches(PrepareEquation(c.equation).text,
                                           ImplicitGrid{{-10, 10, -10, 10}, 72, 44}, eval);
    ASSERT_EQ(branches.size(), c.branches);
    for (const Polyline& line : branches) {
        EXPECT_GE(line.size(), 2u);
        EXPECT_EQ(line.front() == line.back(), c.closed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Implicit, BranchTest,
    ::testing::Values(BranchCase{"hyperbola_two_branches", "x\xFD-y\xFD=4", 2, false},
                      BranchCase{"two_circles", "((x-5)\xFD+y\xFD-4)((x+5)\xFD+y\xFD-4)=0", 2,
                                 true},
                      BranchCase{"reciprocal_pole_is_no_branch", "xy=1", 2, false},
                      BranchCase{"nothing_inside", "x\xFD+y\xFD=-1", 0, false},
                      BranchCase{"undefined_everywhere", "\xFB(-1-x\xFD)=y", 0, false}),
    [](const auto& info) { return info.param.name; });

TEST(Implicit, CurvesOptionGivesEveryBranch) {
    const Sampled rows("x\xFD+y\xFD=16");
    const Sampled all("x\xFD+y\xFD=16", true);
    ASSERT_FALSE(rows.curves[0].points.empty());
    ASSERT_FALSE(all.curves[0].points.empty());
    auto leftmost = [](const Curve& c) {
        double m = 0.0;
        for (const CurvePoint& p : c.points)
            m = std::min(m, p.x);
        return m;
    };
    EXPECT_GT(leftmost(rows.curves[0]), -0.01);  // one root a row: the right half only
    EXPECT_NEAR(leftmost(all.curves[0]), -4.0, 0.05);
}

// The plot with the option: every branch drawn, each a dot and then lines, with the axes and
// the rest of the drawing as without it.
TEST(Implicit, PlotDrawsEveryBranchWithTheOption) {
    const ModeSettings settings;
    const PlotRange range;
    auto plot = [&](bool all) {
        RecordingSurface surface;
        QuietHost host;
        GraphEnvironment env{surface, range, EvalContext{settings}, host};
        env.allImplicitBranches = all;
        GraphIt(OutputDevice::Screen, "x\xFD+y\xFD=16", env);
        return surface.ops();
    };
    const auto rows = plot(false);
    const auto all = plot(true);
    auto curve = [](const std::vector<RecordingSurface::Op>& ops, float& left, int& dots,
                    int& lines) {
        left = 0.0f;
        dots = lines = 0;
        for (const auto& op : ops) {
            if (op.kind == RecordingSurface::OpKind::PSet) ++dots;
            if (op.kind == RecordingSurface::OpKind::LineTo) ++lines;
            if (op.kind == RecordingSurface::OpKind::PSet ||
                op.kind == RecordingSurface::OpKind::LineTo)
                left = std::min(left, op.x2);
        }
    };
    float leftRows = 0.0f;
    float leftAll = 0.0f;
    int dotsAll = 0;
    int linesAll = 0;
    int dotsRows = 0;
    int linesRows = 0;
    curve(rows, leftRows, dotsRows, linesRows);
    curve(all, leftAll, dotsAll, linesAll);
    EXPECT_GT(leftRows, -0.01f);
    EXPECT_NEAR(leftAll, -4.0f, 0.05f);
    EXPECT_EQ(dotsAll, 1);  // one closed branch: one dot, then lines all round
    EXPECT_GT(linesAll, 60);
    // Everything before the curves (scale, clear, font, axes) is the same.
    std::size_t before = 0;
    while (before < rows.size() && rows[before].kind != RecordingSurface::OpKind::PSet)
        ++before;
    ASSERT_LT(before, all.size());
    for (std::size_t i = 0; i < before; ++i) {
        EXPECT_EQ(RecordingSurface().lineOf(rows[i]), RecordingSurface().lineOf(all[i]));
    }
}

// --- what a search for points may spend ---

// The text of `count` lines "y=x+C" or "y=C", one a line, C stepping by `step` from `from`.
std::string manyLines(int count, const std::string& prefix, double from, double step) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k) text += "\r\n";
        text += prefix + numberText(from + k * step);
    }
    return text;
}

// Every evaluation of the search counts: 300 lines whose samples all lie near one another would
// be compared pair by pair far beyond the budget; the search ends there, in the words of a plot.
TEST(PointsBudget, ManyCurvesEndAtTheBudget) {
    const Sampled s(manyLines(300, "y=x+", 0.0, 0.01));
    ASSERT_EQ(s.curves.size(), 300u);
    const EvalContext eval{s.settings};
    EvaluationBudget budget{kPictureEvaluations};
    std::string incomplete;
    FindPointsOfInterest(s.curves, s.window(), eval, nullptr, &budget, &incomplete);
    EXPECT_EQ(budget.spent, kPictureEvaluations);
    EXPECT_EQ(incomplete.rfind("Graph incomplete: more than 1000000 evaluations in equation ", 0),
              0u)
        << incomplete;
}

// A search within the budget says nothing and finds what it finds without one.
TEST(PointsBudget, ASearchWithinTheBudgetIsComplete) {
    const Sampled s("y=x^2-4\r\ny=2-x");
    const EvalContext eval{s.settings};
    EvaluationBudget budget{kPictureEvaluations};
    std::string incomplete;
    const auto counted =
        FindPointsOfInterest(s.curves, s.window(), eval, nullptr, &budget, &incomplete);
    EXPECT_EQ(incomplete, "");
    EXPECT_GT(budget.spent, 0);
    EXPECT_LT(budget.spent, kPictureEvaluations);
    EXPECT_EQ(counted, s.points());
    EXPECT_EQ(
        std::count_if(counted.begin(), counted.end(),
                      [](const PointOfInterest& p) { return p.kind == PointKind::Intersection; }),
        2);
}

// Curves whose samples lie apart are never compared: 300 level lines a sixteenth apart cost
// what their own roots and extrema cost, not one evaluation more.
TEST(PointsBudget, CurvesApartAreNotCompared) {
    const Sampled s(manyLines(300, "y=", -9.0, 1.0 / 16));
    ASSERT_EQ(s.curves.size(), 300u);
    const EvalContext eval{s.settings};
    EvaluationBudget all;
    std::string incomplete;
    const auto points =
        FindPointsOfInterest(s.curves, s.window(), eval, nullptr, &all, &incomplete);
    long long alone = 0;
    for (const Curve& c : s.curves) {
        EvaluationBudget one;
        FindPointsOfInterest({c}, s.window(), eval, nullptr, &one);
        alone += one.spent;
    }
    EXPECT_EQ(all.spent, alone);
    EXPECT_EQ(incomplete, "");
    EXPECT_TRUE(std::none_of(points.begin(), points.end(), [](const PointOfInterest& p) {
        return p.kind == PointKind::Intersection;
    }));
}

// Yields and then asks to stop.
class StopAtFirstYield : public PollHost {
public:
    void yieldToEvents() override { ++yields; }
    bool stopFlag() const override { return yields > 0; }
    int yields = 0;
};

// The search of a single curve polls as it goes, so a stop ends it within a poll's evaluations.
TEST(PointsBudget, ASingleCurvePollsWithinItsSearch) {
    ModeSettings finest;
    finest.graphAcc = "100";
    const Sampled s("y=sin(2000x)", false, PlotRange(), finest);
    const EvalContext eval{s.settings};
    EvaluationBudget whole;
    FindPointsOfInterest(s.curves, s.window(), eval, nullptr, &whole);
    ASSERT_GT(whole.spent, 3000);
    StopAtFirstYield host;
    EvaluationBudget stopped;
    FindPointsOfInterest(s.curves, s.window(), eval, &host, &stopped);
    EXPECT_EQ(host.yields, 1);
    EXPECT_LE(stopped.spent, 1000);
}

}  // namespace
}  // namespace curv
