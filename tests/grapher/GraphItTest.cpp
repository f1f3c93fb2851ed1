/*
 * Runs GraphIt over short equation texts in fake surroundings and checks the recorded drawing
 * operations, the status line and the outcome. For a plot, a PlotSetup holds the settings, range
 * and device options, runPlot builds the surface, host and environment from it, and the returned
 * Plot keeps the operations and the host for inspection. Device y is the negative of the plotted
 * y, so expected y values carry a minus sign. Stops are made repeatable by counting yields instead
 * of measuring time. Other tests call ComputeSampleSteps, SubstituteValue and PolarRunNeverEnds
 * directly, without drawing.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "grapher/GraphIt.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/RecordingSurface.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;
using Box = RangeBox;

// The window side of a plot: records the busy state and the status line, and requests a stop
// during a chosen yield.
class FakeHost : public GraphHost {
public:
    // Clearing the flag matters because it starts out true: a plot that polled it would otherwise
    // end at its first poll.
    void enterGraphBusy() override {
        ++enters;
        stop = false;
    }
    // Raises the flag again, so between plots the host is back in the state it was built in.
    void leaveGraphBusy() override {
        ++leaves;
        stop = true;
    }
    void setStatus(std::string_view text) override { statuses.emplace_back(text); }
    // The count goes up before the comparison, so stopAtYield = 1 stops at the first yield. Here
    // the flag is only raised; the plot ends when it next reads stopFlag().
    void yieldToEvents() override {
        ++yields;
        if (yields == stopAtYield) stop = true;
    }
    bool stopFlag() const override { return stop; }

    // Yields are numbered from one, so the default of -1 never matches and the plot runs to its
    // own end.
    int stopAtYield = -1;
    int yields = 0;
    int enters = 0;
    int leaves = 0;
    bool stop = true;
    std::vector<std::string> statuses;
};

// Keeps only the number of lines, because the tests depend on whether tracing took place and not
// on its wording.
class CountingSink : public TraceSink {
public:
    void traceLine(std::string_view) override { ++lines; }
    int lines = 0;
};

// What remains of a plot once its surface is gone. The host is held by value, so its counters and
// statuses can still be read after runPlot returns.
struct Plot {
    GraphOutcome outcome = GraphOutcome::Nothing;
    std::vector<Op> ops;
    FakeHost host;

    // The drawing of the curves: points and lines, without axes and device set-up.
    std::vector<Op> curve() const {
        // The recorded order is kept, so neighbours in the result are successive pen operations
        // and a test can compare point i with point i - 1. Line operations are left out, since the
        // axes are drawn with them.
        std::vector<Op> out;
        for (const Op& op : ops) {
            if (op.kind == OpKind::PSet || op.kind == OpKind::LineTo || op.kind == OpKind::Move) {
                out.push_back(op);
            }
        }
        return out;
    }
    int count(OpKind kind) const {
        int n = 0;
        for (const Op& op : ops)
            n += op.kind == kind;
        return n;
    }
};

// The inputs of one plot, with defaults that give the standard window on the screen, no stop and
// no trace. A test changes only the fields it is about.
struct PlotSetup {
    ModeSettings settings;
    GraphRangeModel range;
    RecordingSurface::Options device;
    OutputDevice output = OutputDevice::Screen;
    int stopAtYield = -1;
    TraceSink* trace = nullptr;

    // Axes are off unless a test asks for them, so that operation counts and positions reflect the
    // curves alone.
    PlotSetup() { settings.axesFlag = false; }
};

// Builds a fresh surface and host for each call, so plots can't influence each other and one setup
// can serve several runs. The host must be the one inside the result, because GraphIt reports to
// it while running.
Plot runPlot(std::string_view text, const PlotSetup& setup) {
    Plot plot;
    RecordingSurface surface(setup.device);
    plot.host.stopAtYield = setup.stopAtYield;
    EvalContext ctx{setup.settings, setup.trace};
    GraphEnvironment env{surface, setup.range.plotRange(), ctx, plot.host};
    plot.outcome = GraphIt(setup.output, text, env);
    // The surface is local to this function, so its operations have to be taken over before it is
    // destroyed.
    plot.ops = surface.ops();
    return plot;
}

Plot runPlot(std::string_view text) {
    return runPlot(text, PlotSetup{});
}

// Step between x samples in the standard window: 20 units over 6615 twips at one sample per 46
// twips is about 143.8 steps of 0.139 each. It repeats the arithmetic of ComputeSampleSteps for
// the default accuracy, so a change there must be made here too.
float standardDx() {
    return 20.0f / (6615.0f / 46.0f);
}

// An empty text returns before the busy state is entered, so there is no matching leave and no
// "Done" either.
TEST(GraphItTest, EmptyTextTouchesNothing) {
    Plot plot = runPlot("");
    EXPECT_EQ(plot.outcome, GraphOutcome::Nothing);
    EXPECT_TRUE(plot.ops.empty());
    EXPECT_EQ(plot.host.enters, 0);
    EXPECT_TRUE(plot.host.statuses.empty());
}

TEST(GraphItTest, ScreenPlotClearsDrawsAndReportsDone) {
    Plot plot = runPlot("y=1");
    EXPECT_EQ(plot.outcome, GraphOutcome::Done);
    // The scale has to come first, then the clearing, then the font; the indexes below rely on
    // that order.
    ASSERT_GE(plot.ops.size(), 4u);
    EXPECT_EQ(plot.ops[0].kind, OpKind::Scale);
    EXPECT_EQ(plot.ops[0].scale, (UserScale{-10, -10, 20, 20}));
    EXPECT_EQ(plot.ops[1].kind, OpKind::Cls);
    EXPECT_EQ(plot.ops[2].kind, OpKind::Font);
    EXPECT_EQ(plot.ops[2].text, "Times New Roman");
    EXPECT_EQ(plot.ops[2].points, 8.25);
    const auto curve = plot.curve();
    // This check must be fatal: curve.size() - 2 further down is unsigned and would wrap around
    // with fewer than two points.
    ASSERT_GE(curve.size(), 2u);
    EXPECT_EQ(curve.front().kind, OpKind::PSet);
    EXPECT_EQ(curve.front().x2, -10.0f);
    EXPECT_EQ(curve.front().y2, -1.0f);
    // The last sample falls exactly on the end of the range.
    EXPECT_EQ(curve.back().kind, OpKind::LineTo);
    EXPECT_EQ(curve.back().x2, 10.0f);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].kind, OpKind::LineTo) << i;
        EXPECT_EQ(curve[i].y2, -1.0f) << i;
        if (i + 1 < curve.size()) {
            EXPECT_NEAR(curve[i].x2 - curve[i - 1].x2, standardDx(), 1e-5) << i;
        }
    }
    // The sample whose next step would pass the end is moved onto the end, so the last gap is
    // more than one step and at most two.
    const float lastGap = curve.back().x2 - curve[curve.size() - 2].x2;
    // Counting from -10, sample 143 would lie at about 9.89 and the one after it at 10.03, past
    // the end. Sample 143 is therefore placed on 10, about 0.25 after sample 142, which is 1.8
    // steps.
    EXPECT_GT(lastGap, standardDx());
    EXPECT_LE(lastGap, 2 * standardDx());
    EXPECT_EQ(plot.host.enters, 1);
    EXPECT_EQ(plot.host.leaves, 1);
    EXPECT_EQ(plot.host.statuses, std::vector<std::string>{"Done"});
    EXPECT_EQ(plot.count(OpKind::EndDoc), 0);
}

// The restriction makes sampling start at x = 0, where x > 0 is still false, so the pen is only
// moved there. The first point that passes is set as a dot, because there is no drawn point before
// it to join, and lines follow from then on.
TEST(GraphItTest, RestrictedStartMovesThePenWithoutDrawing) {
    const auto curve = runPlot("y=x, x>0").curve();
    ASSERT_GE(curve.size(), 3u);
    EXPECT_EQ(curve[0].kind, OpKind::Move);
    EXPECT_EQ(curve[0].x2, 0.0f);
    EXPECT_EQ(curve[1].kind, OpKind::PSet);
    EXPECT_NEAR(curve[1].x2, standardDx(), 1e-6);
    EXPECT_NEAR(curve[1].y2, -standardDx(), 1e-6);
    for (std::size_t i = 2; i < curve.size(); ++i)
        EXPECT_EQ(curve[i].kind, OpKind::LineTo) << i;
    EXPECT_EQ(curve.back().x2, 10.0f);
}

TEST(GraphItTest, RestrictionSetsTheSamplingRange) {
    const auto curve = runPlot("y=x^2, -2<x<3").curve();
    ASSERT_GE(curve.size(), 3u);
    // Both ends are sampled but fail the strict comparisons, so the pen only moves there.
    EXPECT_EQ(curve.front().kind, OpKind::Move);
    EXPECT_EQ(curve.front().x2, -2.0f);
    EXPECT_EQ(curve.front().y2, -4.0f);
    EXPECT_EQ(curve.back().kind, OpKind::Move);
    EXPECT_EQ(curve.back().x2, 3.0f);
    EXPECT_EQ(curve[1].kind, OpKind::PSet);
    // The loop leaves out the first two operations and the last one, which were checked above as a
    // move, a dot and a move.
    for (std::size_t i = 2; i + 1 < curve.size(); ++i) {
        EXPECT_EQ(curve[i].kind, OpKind::LineTo) << i;
        EXPECT_NEAR(curve[i].y2, -curve[i].x2 * curve[i].x2, 1e-4) << i;
    }
}

TEST(GraphItTest, DomainStartFoundWithinOneStep) {
    const auto curve = runPlot("y=\xFB(x)").curve();
    ASSERT_GE(curve.size(), 2u);
    const float dx = standardDx();
    EXPECT_EQ(curve.front().kind, OpKind::PSet);
    EXPECT_GE(curve.front().x2, 0.0f);
    EXPECT_LT(curve.front().x2, dx / 20 * 1.01f);
    EXPECT_NEAR(curve.front().y2, -std::sqrt(curve.front().x2), 1e-5);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].kind, OpKind::LineTo) << i;
        EXPECT_GT(curve[i].x2, curve.front().x2) << i;
    }
}

// The mirror case: the curve begins normally at -10 and must be carried on past its last regular
// sample to within a twentieth of a step of x = 2, without going beyond it.
TEST(GraphItTest, DomainEndFoundWithinOneStep) {
    const auto curve = runPlot("y=\xFB(2-x)").curve();
    ASSERT_GE(curve.size(), 2u);
    const float dx = standardDx();
    EXPECT_EQ(curve.front().x2, -10.0f);
    EXPECT_EQ(curve.back().kind, OpKind::LineTo);
    EXPECT_LE(curve.back().x2, 2.0f);
    EXPECT_GT(curve.back().x2, 2.0f - dx / 20 * 1.01f);
    for (const Op& op : curve)
        EXPECT_LE(op.x2, 2.0f);
}

TEST(GraphItTest, MinusBeforeTheLetterKeepsTheSquareOfTheValue) {
    const auto curve = runPlot("y=-x^2").curve();
    ASSERT_FALSE(curve.empty());
    // With x = 3 the curve has y = -9, which is 9 on the device. Reading the text as (-3)^2 would
    // give -9 there and fail.
    for (const Op& op : curve)
        EXPECT_NEAR(op.y2, op.x2 * op.x2, 1e-3) << op.x2;
}

// Values outside -60 to 60 get a dot instead of a line. For 1/x the sample near x = 0.0136 has y
// near 73, so it is such a dot, and a line that follows must start from exactly that point.
TEST(GraphItTest, FarPointsAreNotJoinedButTheNextIsJoinedToThem) {
    const auto curve = runPlot("y=1/x").curve();
    int farDots = 0;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const float y = -curve[i].y2;
        const bool inBand = y > -60.0f && y < 60.0f;
        if (curve[i].kind == OpKind::LineTo) {
            EXPECT_TRUE(inBand) << "line to y=" << y;
        }
        if (curve[i].kind == OpKind::PSet && !inBand) {
            ++farDots;
            if (i + 1 < curve.size() && curve[i + 1].kind == OpKind::LineTo) {
                EXPECT_EQ(curve[i + 1].x1, curve[i].x2);
                EXPECT_EQ(curve[i + 1].y1, curve[i].y2);
            }
        }
    }
    // Without this the checks inside the loop could pass simply because no far point had come up.
    EXPECT_GE(farDots, 1);
}

TEST(GraphItTest, DotsModeDrawsNoLines) {
    PlotSetup setup;
    setup.settings.graphDots = true;
    // One entry of each kind, y of x, x of y, polar and implicit, so that dots mode is tried on
    // all four drawing paths.
    Plot plot = runPlot("y=x^2\r\nx=y\r\nr=3\r\nx\xFD+y\xFD=16", setup);
    EXPECT_EQ(plot.count(OpKind::LineTo), 0);
    EXPECT_EQ(plot.count(OpKind::Line), 0);
    EXPECT_GT(plot.count(OpKind::PSet), 100);
}

struct LimitCase {
    const char* name;
    std::string text;
    bool testsY;  // the ±300 limit applies to y (else x)
};

// Plots over a window of -400 to 400, which is wider than the limit, so that the limit and not the
// window ends the drawing.
class DrawLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(DrawLimitTest, NothingAtOrBeyond300) {
    PlotSetup setup;
    setup.range.plotRange().SetGraphRange(-400, 400, -400, 400);
    // In the polar case half-degree steps give 350·sin 58.5° = 298.4, which is drawn, and then
    // 350·sin 59° = 300.01, which must not be.
    setup.range.setText(Box::tStep, "0.5");
    const auto curve = runPlot(GetParam().text, setup).curve();
    ASSERT_FALSE(curve.empty());
    float largest = 0.0f;
    for (const Op& op : curve) {
        const float v = GetParam().testsY ? -op.y2 : op.x2;
        EXPECT_LT(std::fabs(v), 300.0f);
        largest = std::max(largest, std::fabs(v));
    }
    // Shows that drawing goes on right up to the limit. For y=x the step is 800 / 143.8 = 5.56,
    // and sample 18 lies at about -299.86.
    EXPECT_GT(largest, 295.0f);
}

// gtest requires the generated names to be unique within the suite and to contain only letters,
// digits and underscores, so a new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Cases, DrawLimitTest,
                         ::testing::Values(LimitCase{"YOfX", "y=x", false},
                                           LimitCase{"XOfY", "x=y", true},
                                           LimitCase{"Polar", "r=350", true},
                                           LimitCase{"Implicit", "y-x=0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class PolarModeTest : public ::testing::TestWithParam<bool> {};

TEST_P(PolarModeTest, CircleInDegreesWhateverTheTrigMode) {
    PlotSetup setup;
    setup.settings.radian = GetParam();
    const auto curve = runPlot("r=2", setup).curve();
    // One point per degree with both ends included, which makes the index equal to the angle:
    // curve[90] is the point at 90 degrees. The size has to be right before that indexing means
    // anything.
    ASSERT_EQ(curve.size(), 361u);  // Θ 0, 1, ..., 360
    EXPECT_EQ(curve.front().kind, OpKind::PSet);
    EXPECT_FLOAT_EQ(curve.front().x2, 2.0f);
    EXPECT_NEAR(curve[90].x2, 0.0f, 1e-5);
    EXPECT_NEAR(curve[90].y2, -2.0f, 1e-5);  // Θ 90 is up: device y is -y
    EXPECT_NEAR(curve.back().x2, 2.0f, 1e-5);
    for (const Op& op : curve)
        EXPECT_NEAR(std::hypot(op.x2, op.y2), 2.0, 1e-5);
}

// Both trig modes must give the same circle; if the angle were taken as radians in one of them,
// the point at index 90 would not be straight up.
INSTANTIATE_TEST_SUITE_P(TrigMode, PolarModeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Radian" : "Degree"; });

TEST(GraphItTest, ImplicitEquationFindsPointsOnTheCurve) {
    Plot plot = runPlot("x\xFD+y\xFD=16");
    const auto curve = plot.curve();
    // Every sample inside the circle's height finds a root; the others find no sign change
    // within the window and draw nothing.
    std::size_t inside = 0;
    // Step between y samples, about 0.23: 20 units over 4005 twips at 46 twips per sample. Samples
    // 27 to 60, from about -3.80 to 3.78, lie within the circle, so 34 points are expected. Each y
    // gives one point, although the circle has two x values there.
    const float dy = 20.0f / (4005.0f / 46.0f);
    for (float y = -10; y <= 10; y += dy)
        inside += std::fabs(y) < 4.0f;
    ASSERT_EQ(curve.size(), inside);
    EXPECT_EQ(curve.front().kind, OpKind::PSet);
    for (const Op& op : curve) {
        EXPECT_LE(std::fabs(op.y2), 4.0f);
        EXPECT_NEAR(op.x2 * op.x2 + op.y2 * op.y2, 16.0f, 0.01f) << op.x2 << " " << op.y2;
    }
    EXPECT_EQ(plot.outcome, GraphOutcome::Done);
}

TEST(GraphItTest, ImplicitRestrictionBoundsTheRootSearch) {
    const auto curve = runPlot("x\xFD+y\xFD=16, x>0").curve();
    int drawn = 0;
    for (const Op& op : curve) {
        // A move marks a root that was found but rejected by the restriction, so only the
        // remaining operations have to satisfy x > 0.
        if (op.kind == OpKind::Move) continue;  // the root x = 0 at y = -4 and 4 fails x > 0
        ++drawn;
        EXPECT_GT(op.x2, 0.0f);
        EXPECT_NEAR(op.x2 * op.x2 + op.y2 * op.y2, 16.0f, 0.01f);
    }
    EXPECT_GT(drawn, 20);
}

TEST(GraphItTest, PrinterSamplesAtThePicturesSteps) {
    PlotSetup screen;
    PlotSetup page;
    page.output = OutputDevice::Printer;
    // In twips, 1440 to the inch, this is a page of 11 by 8.5 inches.
    page.device.widthTwips = 15840;
    page.device.heightTwips = 12240;
    const auto onScreen = runPlot("y=x/2", screen).curve();
    const auto onPage = runPlot("y=x/2", page).curve();
    // The sample positions must not depend on the page size, so both runs are compared for exact
    // equality in user coordinates.
    ASSERT_EQ(onPage.size(), onScreen.size());
    for (std::size_t i = 0; i < onPage.size(); ++i) {
        EXPECT_EQ(onPage[i].x2, onScreen[i].x2) << i;
        EXPECT_EQ(onPage[i].y2, onScreen[i].y2) << i;
    }
}

TEST(GraphItTest, XOfYSamplesY) {
    // Here y is the sampled variable and x the computed one, so the check recovers y from the
    // device and works out x from it.
    const auto curve = runPlot("x=y^2-3").curve();
    ASSERT_FALSE(curve.empty());
    for (const Op& op : curve) {
        const float y = -op.y2;
        EXPECT_NEAR(op.x2, y * y - 3, 1e-3) << y;
    }
}

TEST(GraphItTest, EndStopsTheList) {
    // The mixed case shows that the end word is matched without regard to case. Had the list gone
    // on, y=2 would have left points at device y -2.
    const auto curve = runPlot("y=1\r\nEnD\r\ny=2").curve();
    ASSERT_FALSE(curve.empty());
    for (const Op& op : curve)
        EXPECT_EQ(op.y2, -1.0f);
}

TEST(GraphItTest, StopEndsThePlotAtTheNextPoll) {
    PlotSetup setup;
    // The third yield comes after 3 × 11 = 33 samples, well inside the first curve's roughly 144,
    // so the second entry is never begun.
    setup.stopAtYield = 3;
    Plot plot = runPlot("y=x\r\ny=2x", setup);
    EXPECT_EQ(plot.outcome, GraphOutcome::Aborted);
    EXPECT_EQ(plot.curve().size(), 33u);  // a yield after every eleventh sample
    EXPECT_EQ(plot.host.statuses, std::vector<std::string>{"Graph aborted"});
    EXPECT_EQ(plot.host.leaves, 1);
}

// With a zero step the angle stays at 0 and the point (1, 0) is drawn again and again. The stop at
// the second yield is what lets this test finish, after 2 × 11 = 22 points.
TEST(GraphItTest, ZeroThetaStepRunsUntilStopped) {
    PlotSetup setup;
    setup.range.setText(Box::tStep, "0");
    setup.stopAtYield = 2;
    EXPECT_TRUE(PolarRunNeverEnds("y=x\r\nr=1", setup.range.plotRange()));
    Plot plot = runPlot("r=1", setup);
    EXPECT_EQ(plot.outcome, GraphOutcome::Aborted);
    const auto curve = plot.curve();
    ASSERT_EQ(curve.size(), 22u);
    for (const Op& op : curve)
        EXPECT_EQ(op.x2, 1.0f);
}

struct EndlessCase {
    const char* name;
    std::string text;
    const char* step;
    bool endless;
};

// The text decides as much as the step does: a polar entry counts only if it comes before an end
// line, and a restriction on it makes no difference.
class PolarRunNeverEndsTest : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(PolarRunNeverEndsTest, NeedsAPolarEntryAndAZeroStep) {
    GraphRangeModel range;
    range.setText(Box::tStep, GetParam().step);
    EXPECT_EQ(PolarRunNeverEnds(GetParam().text, range.plotRange()), GetParam().endless);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolarRunNeverEndsTest,
    ::testing::Values(EndlessCase{"PolarZeroStep", "r=1", "0", true},
                      EndlessCase{"PolarNormalStep", "r=1", "1", false},
                      EndlessCase{"NoPolar", "y=x\r\nx=y", "0", false},
                      EndlessCase{"PolarAfterEnd", "y=x\r\nend\r\nr=1", "0", false},
                      EndlessCase{"PolarWithRestriction", "r=1, x>0", "0", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A negative step doesn't count down from 360 to 90. Only the end angle of 90 is plotted, which is
// the point (0, 1), at device y -1.
TEST(GraphItTest, NegativeThetaStepPlotsOnlyTheEndAngle) {
    PlotSetup setup;
    setup.range.setText(Box::tMin, "360");
    setup.range.setText(Box::tMax, "90");
    setup.range.setText(Box::tStep, "-1");
    const auto curve = runPlot("r=1", setup).curve();
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_NEAR(curve[0].x2, 0.0f, 1e-6);
    EXPECT_NEAR(curve[0].y2, -1.0f, 1e-6);
}

struct PrinterCase {
    const char* name;
    int stopAtYield;
    GraphOutcome outcome;
    OpKind lastOp;
    const char* status;
};

// A finished page closes with EndDoc and a stopped one with KillDoc, so the last operation tells
// which happened. Clearing and scaling belong to the screen and must not appear in a print run.
class PrinterTest : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterTest, SendsOrDiscardsThePage) {
    PlotSetup setup;
    setup.output = OutputDevice::Printer;
    setup.stopAtYield = GetParam().stopAtYield;
    Plot plot = runPlot("y=x", setup);
    EXPECT_EQ(plot.outcome, GetParam().outcome);
    ASSERT_FALSE(plot.ops.empty());
    EXPECT_EQ(plot.ops.back().kind, GetParam().lastOp);
    EXPECT_EQ(plot.count(OpKind::Cls), 0);
    EXPECT_EQ(plot.count(OpKind::Scale), 0);
    EXPECT_EQ(plot.host.statuses, std::vector<std::string>{GetParam().status});
}

INSTANTIATE_TEST_SUITE_P(Cases, PrinterTest,
                         ::testing::Values(PrinterCase{"Done", -1, GraphOutcome::Done,
                                                       OpKind::EndDoc, "Done"},
                                           PrinterCase{"Stopped", 1, GraphOutcome::Aborted,
                                                       OpKind::KillDoc, "Print graph aborted"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraphItTest, PrinterFailureEndsThePlotAndLeavesTheBusyState) {
    PlotSetup setup;
    setup.output = OutputDevice::Printer;
    // The device starts failing partway through the plot. The record then stays at ten operations,
    // yet the busy state must still be left exactly once and the status must name the printer.
    setup.device.failFromOp = 10;
    Plot plot = runPlot("y=x", setup);
    EXPECT_EQ(plot.outcome, GraphOutcome::DeviceFailed);
    EXPECT_EQ(plot.ops.size(), 10u);
    EXPECT_EQ(plot.host.statuses, std::vector<std::string>{"Could not print, check printer"});
    EXPECT_EQ(plot.host.leaves, 1);
}

TEST(GraphItTest, AxesAndLabelsFollowTheSettings) {
    struct Row {
        bool axes, labels;
        int greyLines, prints;
    };
    // The first row shows that labels depend on the axes: with the axes off, asking for labels
    // prints nothing. The curve y=20 lies above the window and adds no Line operation, so the
    // counts belong to the axes alone.
    for (Row row : {Row{false, true, 0, 0}, Row{true, false, 44, 0}, Row{true, true, 44, 40}}) {
        PlotSetup setup;
        setup.settings.axesFlag = row.axes;
        setup.settings.axesLabel = row.labels;
        Plot plot = runPlot("y=20", setup);
        EXPECT_EQ(plot.count(OpKind::Line), row.greyLines) << row.axes << row.labels;
        EXPECT_EQ(plot.count(OpKind::Print), row.prints) << row.axes << row.labels;
    }
}

TEST(GraphItTest, TraceLinesGoToTheSinkOnlyWithShowWork) {
    for (bool showWork : {false, true}) {
        CountingSink sink;
        PlotSetup setup;
        setup.settings.showWork = showWork;
        // The sink is supplied in both rounds, so the showWork setting alone decides whether lines
        // arrive.
        setup.trace = &sink;
        runPlot("y=x+1, x>9", setup);
        EXPECT_EQ(sink.lines > 0, showWork);
    }
}

// One accuracy text with the spacing it should give. Within the range the spacing is 101 minus the
// number read: "55" gives 46 and "100.5" gives 0.5.
struct StepCase {
    const char* name;
    const char* accuracy;
    double twipsPerSample;
};

class SampleStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SampleStepTest, OneSampleEveryFewTwips) {
    const UserScale standard{-10, -10, 20, 20};
    SampleSteps steps = ComputeSampleSteps(standard, GetParam().accuracy);
    EXPECT_FLOAT_EQ(steps.dx, static_cast<float>(20.0 / (6615.0 / GetParam().twipsPerSample)));
    EXPECT_FLOAT_EQ(steps.dy, static_cast<float>(20.0 / (4005.0 / GetParam().twipsPerSample)));
}

// At 101 the subtraction would give 0 and at 250 it would be negative, so from 101 upwards the
// finest whole spacing of 1 is used. Low values have no such bound: "-9" gives 110.
INSTANTIATE_TEST_SUITE_P(
    Cases, SampleStepTest,
    ::testing::Values(StepCase{"Default", "55", 46}, StepCase{"Finest", "100", 1},
                      StepCase{"BetweenHundredAndHundredOne", "100.5", 0.5},
                      StepCase{"JustBelowHundredOne", "100.75", 0.25},
                      StepCase{"AboveRangeIsFinest", "101", 1}, StepCase{"FarAboveRange", "250", 1},
                      StepCase{"Zero", "0", 101}, StepCase{"EmptyReadsZero", "", 101},
                      StepCase{"Negative", "-9", 110}, StepCase{"LeadingNumber", "90%", 11}),
    [](const auto& info) { return std::string(info.param.name); });

struct SubstituteCase {
    const char* name;
    const char* body;
    char letter;
    const char* value;
    const char* text;
};

// The parentheses keep a negative value in one piece: 2x with -1.5 becomes 2(-1.5), a product, and
// not the subtraction 2-1.5.
class SubstituteTest : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(SubstituteTest, ValueInParentheses) {
    EXPECT_EQ(SubstituteValue(GetParam().body, GetParam().letter, GetParam().value),
              GetParam().text);
}

// A minus directly before the letter becomes -1 times the value, so "-x^2" at 3 reads -1(3)^2 =
// -9. The minus in "-16" stays as it is, because no replaced letter follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubstituteTest,
    ::testing::Values(SubstituteCase{"AfterMinus", "-x^2", 'x', "3", "-1(3)^2"},
                      SubstituteCase{"Every", "2x+x", 'x', "-1.5", "2(-1.5)+(-1.5)"},
                      SubstituteCase{"OtherLetterStays", "x\xFD+y\xFD-16", 'y', "2",
                                     "x\xFD+(2)\xFD-16"},
                      SubstituteCase{"Theta", "2-\xE9", '\xE9', "45", "2-1(45)"},
                      SubstituteCase{"NoLetter", "5", 'x', "1", "5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv
