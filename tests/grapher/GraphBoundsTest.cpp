// A plot ends in bounded time and memory whatever range, step and accuracy it is given: it stops
// sampling where nothing more can be drawn or seen (with the same drawing as sampling on), ends
// an equation whose step can no longer move its variable, and holds a picture to a limit of
// drawing operations and of evaluations, saying so in the status line.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "grapher/GraphIt.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/ImplicitCurves.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"

namespace curv {
namespace {

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;
using Box = RangeBox;

struct PlotRun {
    GraphOutcome outcome = GraphOutcome::Nothing;
    std::string status;
    std::vector<Op> ops;
    GraphStats stats;
};

struct PlotSetup {
    ModeSettings settings;
    GraphRangeModel range;
    bool wholeRange = false;
    bool allBranches = false;

    PlotSetup() { settings.axesFlag = false; }
};

PlotRun plot(std::string_view text, const PlotSetup& setup) {
    PlotRun run;
    RecordingSurface surface;
    QuietHost host;
    const EvalContext ctx{setup.settings};
    GraphEnvironment env{surface, setup.range.plotRange(), ctx, host, &run.stats};
    env.wholeRange = setup.wholeRange;
    env.allImplicitBranches = setup.allBranches;
    run.outcome = GraphIt(OutputDevice::Screen, text, env);
    run.status = host.status();
    run.ops = surface.ops();
    return run;
}

PlotRun plot(std::string_view text) {
    return plot(text, PlotSetup{});
}

bool sameOp(const Op& a, const Op& b) {
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.color == b.color;
}

bool outsideStandardWindow(const Op& op) {
    return std::fabs(op.x2) > 10.0f || std::fabs(op.y2) > 10.0f;
}

// ---- Far restrictions: the same drawing without the samples that cannot show ----------------

struct FarCase {
    const char* name;
    std::string text;
};

void PrintTo(const FarCase& c, std::ostream* os) {
    *os << c.name;
}

class FarRestriction : public testing::TestWithParam<FarCase> {};

// Sampled to the end, the plot makes exactly the operations of the early end and then at most
// pen moves to places outside the picture, which draw nothing and are drawn from by nothing.
TEST_P(FarRestriction, SameOperationsAsSamplingToTheEnd) {
    PlotSetup whole;
    whole.wholeRange = true;
    const PlotRun full = plot(GetParam().text, whole);
    const PlotRun fast = plot(GetParam().text);

    EXPECT_EQ(fast.outcome, GraphOutcome::Done);
    EXPECT_EQ(fast.status, "Done");
    EXPECT_EQ(full.status, "Done");
    ASSERT_LE(fast.ops.size(), full.ops.size());
    for (std::size_t i = 0; i < fast.ops.size(); ++i) {
        ASSERT_TRUE(sameOp(fast.ops[i], full.ops[i])) << "operation " << i;
    }
    for (std::size_t i = fast.ops.size(); i < full.ops.size(); ++i) {
        EXPECT_EQ(full.ops[i].kind, OpKind::Move) << "operation " << i;
        EXPECT_TRUE(outsideStandardWindow(full.ops[i])) << "operation " << i;
    }
    EXPECT_LT(fast.stats.samples, full.stats.samples);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FarRestriction,
    testing::Values(FarCase{"UpToBound",
                            "y=x/2, x\xF3"
                            "5000"},
                    // Near enough to be sampled all the way: exactly the same.
                    FarCase{"StartBeforeTheWindow", "y=x/2, -5000<x<5000"},
                    // The end itself fails "<": sampled to the end, a last pen move goes there.
                    FarCase{"BelowBound", "y=x/2, x<5000"},
                    FarCase{"RefusedYMovesOnly", "y=x/2, x<3000, y<0"},
                    FarCase{"DomainEdgesBeyond", "y=\xFB(x-400)+\xFB(900-x), x<2000"},
                    FarCase{"XOfY",
                            "x=y^2/100, y\xF3"
                            "3000"},
                    FarCase{"Implicit",
                            "x\xFD+y=16, y\xF3"
                            "600"}),
    [](const auto& info) { return std::string(info.param.name); });

// The range that took thirty million samples: the same drawing as a range that ends sooner.
TEST(FarRestriction, BoundBeyondSinglePrecisionStepsEndsAtOnce) {
    const PlotRun far = plot("y=x/2, x<1E50");
    const PlotRun near = plot("y=x/2, x<1000");
    EXPECT_EQ(far.status, "Done");
    ASSERT_EQ(far.ops.size(), near.ops.size());
    for (std::size_t i = 0; i < far.ops.size(); ++i) {
        ASSERT_TRUE(sameOp(far.ops[i], near.ops[i])) << "operation " << i;
    }
    EXPECT_LT(far.stats.samples, 3000);
}

// A start a million units before the window, eight million samples away: the samples that
// cannot show are passed over and the curve is drawn from the draw limit on, step by step.
TEST(FarRestriction, StartFarBeforeTheWindowIsPassedOver) {
    const PlotRun run = plot("y=x/2, x>-1E+6");
    EXPECT_EQ(run.outcome, GraphOutcome::Done);
    EXPECT_LT(run.stats.samples, 5000);
    std::vector<Op> curve;
    for (const Op& op : run.ops) {
        if (op.kind == OpKind::PSet || op.kind == OpKind::LineTo) curve.push_back(op);
    }
    ASSERT_GT(curve.size(), 2000u);
    EXPECT_EQ(curve.front().kind, OpKind::PSet);
    EXPECT_GT(curve.front().x2, -300.0f);
    EXPECT_LT(curve.front().x2, -299.5f);
    EXPECT_EQ(curve.back().x2, 10.0f);
    // Out of the band around the window the points only move the pen; within it they are joined.
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].kind, curve[i].x2 < -120.0f ? OpKind::PSet : OpKind::LineTo) << i;
        EXPECT_NEAR(curve[i].y2, -curve[i].x2 / 2, 1e-3) << i;
        EXPECT_LE(curve[i].x2 - curve[i - 1].x2, 2 * 20.0f / (6615.0f / 46.0f)) << i;
    }
}

// ---- A step that cannot move its variable ---------------------------------------------------

struct StuckCase {
    const char* name;
    std::string text;
    std::string status;
};

void PrintTo(const StuckCase& c, std::ostream* os) {
    *os << c.name;
}

class StuckStep : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckStep, EndsTheEquationAndSaysWhy) {
    // A second equation is still drawn.
    const PlotRun run = plot(GetParam().text + "\r\ny=1");
    EXPECT_EQ(run.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.ops.back().kind, OpKind::LineTo);
    EXPECT_EQ(run.ops.back().x2, 10.0f);
    EXPECT_EQ(run.ops.back().y2, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StuckStep,
    testing::Values(
        StuckCase{"YOfXFromFarBelow", "y=x, x>-1E30",
                  "Graph incomplete: the x step cannot move x past -1.00000001504747E+30"},
        StuckCase{"XOfYFromFarBelow", "x=y, y>-1E+20",
                  "Graph incomplete: the y step cannot move y past -1.00000002004088E+20"},
        StuckCase{"ImplicitFromFarBelow", "x-y=0, y>-1E+20",
                  "Graph incomplete: the y step cannot move y past -1.00000002004088E+20"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Limits of one picture -----------------------------------------------------------------

std::size_t curveOps(const PlotRun& run) {
    std::size_t n = 0;
    for (const Op& op : run.ops) {
        n += op.kind == OpKind::PSet || op.kind == OpKind::LineTo || op.kind == OpKind::Move;
    }
    return n;
}

TEST(PictureLimit, TinyThetaStepStopsAtTheOperationLimit) {
    PlotSetup setup;
    setup.range.setText(Box::tStep, "1E-30");
    const PlotRun run = plot("r=1\r\ny=1", setup);
    EXPECT_EQ(run.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(run.status, "Graph incomplete: more than 100000 drawing operations in equation 1");
    EXPECT_EQ(curveOps(run), 100000u);
    EXPECT_NE(run.ops.back().y2, -1.0f);  // the plot ended there: y=1 was not drawn
}

// 100.99 samples every hundredth of a twip: 661,500 samples for the window.
TEST(PictureLimit, AccuracyNear101StopsAtTheOperationLimit) {
    PlotSetup setup;
    setup.settings.graphAcc = "100.99";
    const PlotRun run = plot("y=x", setup);
    EXPECT_EQ(run.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(run.status, "Graph incomplete: more than 100000 drawing operations in equation 1");
    EXPECT_EQ(curveOps(run), 100000u);
}

// Nearer still, the step is too small to move x from the window's left edge at all.
TEST(PictureLimit, AccuracyNearer101CannotMoveX) {
    PlotSetup setup;
    setup.settings.graphAcc = "100.9999999";
    const PlotRun run = plot("y=x", setup);
    EXPECT_EQ(run.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(run.status, "Graph incomplete: the x step cannot move x past -10");
    EXPECT_EQ(curveOps(run), 1u);
}

TEST(PictureLimit, SamplesThatDrawNothingStopAtTheEvaluationLimit) {
    PlotSetup setup;
    setup.range.setText(Box::tMax, "1E+30");
    const PlotRun run = plot("r=\xFB(-1)", setup);
    EXPECT_EQ(run.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(run.status, "Graph incomplete: more than 1000000 evaluations in equation 1");
    EXPECT_EQ(run.stats.evaluations, 1000000);
}

// The status names the equation during which the budget ran out, counted as the list counts
// them: a "±" line is two equations.
TEST(PictureLimit, TheStatusNamesTheEquationThatSpentTheBudget) {
    PlotSetup setup;
    setup.range.setText(Box::tMax, "1E+30");
    const PlotRun run = plot("y=x\r\ny=\xF1x\r\nr=\xFB(-1)\r\ny=2x", setup);
    EXPECT_EQ(run.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(run.status, "Graph incomplete: more than 1000000 evaluations in equation 4");
}

// Every point above 2.55 fails, so the upward walk of each root search never grows its step;
// with an accuracy of 1E+18 only the plot's limit ends the searches.
TEST(PictureLimit, EndlessRootSearchesStopAtTheEvaluationLimit) {
    PlotSetup setup;
    setup.settings.eqnAcc = "1E+18";
    const PlotRun run = plot("\xFB(2.55-x)+0y=-1, x<1E+99", setup);
    EXPECT_EQ(run.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(run.status, "Graph incomplete: more than 1000000 evaluations in equation 1");
}

// Every branch of an implicit equation: the grid and the bisections count against the budget as
// samples do. Equations that have no curve in the window spend a whole grid each; the plot ends
// in the equation that reaches the budget, having made exactly the budget's evaluations.
struct BranchBudgetCase {
    const char* name;
    std::string equation;  // repeated `count` times
    int count;
    std::string graphAcc;
    bool bisects;  // whether the grid crosses the curve, so bisections are spent too
};

void PrintTo(const BranchBudgetCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryBranchBudget : public testing::TestWithParam<BranchBudgetCase> {};

TEST_P(EveryBranchBudget, EndsIncompleteAtTheBudget) {
    const BranchBudgetCase& c = GetParam();
    PlotSetup setup;
    setup.allBranches = true;
    setup.settings.graphAcc = c.graphAcc;
    std::string text;
    for (int i = 0; i < c.count; ++i)
        text += (i ? "\r\n" : "") + c.equation;
    const PlotRun run = plot(text, setup);
    EXPECT_EQ(run.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(run.stats.evaluations, 1000000);

    // Without a curve each equation costs its grid's points alone, so the one that runs out is
    // known; with one the bisections come first.
    const PlotRange range = setup.range.plotRange();
    const GraphBounds w = range.GetGraphRange();
    const SampleSteps steps = ComputeSampleSteps(range.scale(), c.graphAcc);
    const ImplicitGrid grid = ImplicitGridFor({w.xMin, w.xMax, w.yMin, w.yMax}, steps.dx, steps.dy);
    const long long perGrid = static_cast<long long>(grid.columns + 1) * (grid.rows + 1);
    const long long equation = c.bisects ? 0 : 1000000 / perGrid + 1;
    ASSERT_LE(equation, c.count);
    if (c.bisects) {
        EXPECT_EQ(
            run.status.rfind("Graph incomplete: more than 1000000 evaluations in equation ", 0), 0u)
            << run.status;
    } else {
        EXPECT_EQ(run.status, "Graph incomplete: more than 1000000 evaluations in equation " +
                                  std::to_string(equation));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryBranchBudget,
    testing::Values(BranchBudgetCase{"TwoHundredWithoutCurve", "x\xFD+y\xFD=-1", 200, "100", false},
                    BranchBudgetCase{"CoarseGridsWithoutCurve", "x\xFD+y\xFD+1=0", 400, "55",
                                     false},
                    BranchBudgetCase{"CirclesBisected", "x\xFD+y\xFD=16", 200, "100", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Between 100 and 101 the formula gives finer steps than one a twip: 100.5 samples every half
// twip, twice as many samples as 100.
TEST(PictureLimit, AccuracyBetween100And101FollowsTheFormula) {
    PlotSetup fine;
    fine.settings.graphAcc = "100.5";
    PlotSetup finest;
    finest.settings.graphAcc = "100";
    const PlotRun half = plot("y=1", fine);
    const PlotRun one = plot("y=1", finest);
    EXPECT_EQ(half.outcome, GraphOutcome::Done);
    EXPECT_NEAR(static_cast<double>(half.stats.samples), 13231, 2);
    EXPECT_NEAR(static_cast<double>(one.stats.samples), 6616, 2);
}

}  // namespace
}  // namespace curv
