// A list drawn on several threads gives the picture, the curves, the counts and the status that
// one thread gives, also where the plot's budget or a step that cannot move ends an equation.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "grapher/GraphIt.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

struct Drawn {
    GraphOutcome outcome = GraphOutcome::Nothing;
    std::string ops;
    std::string status;
    std::vector<Curve> curves;
    GraphStats stats;
};

struct ParallelCase {
    const char* name;
    std::string text;
    std::string graphAcc = "55";
    std::string thetaMax = "360";
    bool allBranches = false;
};

Drawn draw(const ParallelCase& c, bool parallel) {
    ModeSettings settings;
    settings.graphAcc = c.graphAcc;
    GraphRangeModel range;
    range.setText(RangeBox::tMax, c.thetaMax);
    RecordingSurface surface;
    QuietHost host;
    CurveCollector curves;
    Drawn d;
    GraphEnvironment env{surface, range.plotRange(), EvalContext{settings}, host, &d.stats};
    env.curves = &curves;
    env.parallel = parallel;
    env.allImplicitBranches = c.allBranches;
    d.outcome = GraphIt(OutputDevice::Screen, c.text, env);
    d.ops = surface.text();
    d.status = host.status();
    d.curves = curves.take();
    return d;
}

class ParallelPlot : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelPlot, DrawsWhatOneThreadDraws) {
    const Drawn one = draw(GetParam(), false);
    const Drawn many = draw(GetParam(), true);
    EXPECT_EQ(many.outcome, one.outcome);
    EXPECT_EQ(many.status, one.status);
    EXPECT_EQ(many.ops, one.ops);
    EXPECT_EQ(many.stats.samples, one.stats.samples);
    EXPECT_EQ(many.stats.evaluations, one.stats.evaluations);
    EXPECT_EQ(many.stats.solverCalls, one.stats.solverCalls);
    ASSERT_EQ(many.curves.size(), one.curves.size());
    for (std::size_t i = 0; i < one.curves.size(); ++i) {
        EXPECT_EQ(many.curves[i].equation, one.curves[i].equation);
        EXPECT_EQ(many.curves[i].text, one.curves[i].text);
        ASSERT_EQ(many.curves[i].points.size(), one.curves[i].points.size()) << "curve " << i;
        for (std::size_t k = 0; k < one.curves[i].points.size(); ++k) {
            EXPECT_EQ(many.curves[i].points[k].x, one.curves[i].points[k].x);
            EXPECT_EQ(many.curves[i].points[k].y, one.curves[i].points[k].y);
            EXPECT_EQ(many.curves[i].points[k].startsPiece, one.curves[i].points[k].startsPiece);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ParallelPlot,
    ::testing::Values(
        ParallelCase{"EveryKind", "y=x^2/4-3\r\nx=sin(20y)\r\nr=\xE9/72\r\nx\xFD+y\xFD=16"},
        ParallelCase{"RestrictionsAndGaps", "y=x, x>0\r\ny=\xFB(x)\r\ny=1/x\r\ny=ln(x), y<1"},
        ParallelCase{"PlusMinusGivesTwo", "y=\xF1\xFB(9-x\xFD)\r\ny=2"},
        ParallelCase{"EveryBranch", "x\xFD+y\xFD=16\r\ny\xFD=x^3-x\r\ny=x", "55", "360", true},
        ParallelCase{"FinestAccuracy", "y=sin(x)\r\ny=cos(x)\r\ny=tan(x)", "100"},
        // The second entry's Θ range spends the whole budget: from it on one thread draws,
        // and the status names it.
        ParallelCase{"BudgetRunsOut", "y=x\r\nr=\xFB(-1)\r\ny=2x", "55", "1E+30"},
        // At the finest accuracy each every-branch grid has 601 by 601 points: the budget runs
        // out in the third entry, after the first two drew their circles.
        ParallelCase{"EveryBranchBudgetRunsOut",
                     "x\xFD+y\xFD=16\r\nx\xFD+y\xFD=25\r\nx\xFD+y\xFD=-1\r\ny=x", "100", "360",
                     true},
        ParallelCase{"StepCannotMove", "y=x\r\nx=y", "100.9999999"},
        ParallelCase{"EndEndsTheList", "y=x\r\nend\r\ny=2x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the budget runs out on one thread, it runs out at the same entry on several: the status
// names it, and the entries after it are not drawn.
TEST(ParallelPlotBudget, RunsOutAtTheSameEntry) {
    const Drawn many = draw({"Budget", "y=x\r\nr=\xFB(-1)\r\ny=2x", "55", "1E+30"}, true);
    EXPECT_EQ(many.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(many.status, "Graph incomplete: more than 1000000 evaluations in equation 2");
    EXPECT_EQ(many.curves.size(), 2u);
}

// A stop request ends a plot on several threads as it ends one on one thread: aborted, with the
// busy state left once.
TEST(ParallelPlotStop, StopRequestAborts) {
    std::atomic<bool> stop{true};
    ModeSettings settings;
    GraphRangeModel range;
    RecordingSurface surface;
    QuietHost host(stop);
    GraphEnvironment env{surface, range.plotRange(), EvalContext{settings}, host};
    env.parallel = true;
    EXPECT_EQ(GraphIt(OutputDevice::Screen, "y=x\r\ny=2x\r\ny=3x", env), GraphOutcome::Aborted);
    EXPECT_EQ(host.status(), "Graph aborted");
}

}  // namespace
}  // namespace curv
