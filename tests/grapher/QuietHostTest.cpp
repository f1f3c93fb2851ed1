// The host of searches and plots that run without a window: it never yields to anything, keeps
// the status text, and stops a computation only when the flag it watches is set.

#include <gtest/gtest.h>

#include <atomic>

#include "grapher/GraphIt.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "solver/Solver.h"

namespace curv {
namespace {

TEST(QuietHost, SearchRunsToItsEndWithoutAFlag) {
    const ModeSettings settings;
    QuietHost host;
    const SolveResult r = solver("x=2.5", 0, -1E+99, 1E+99, {settings}, host);
    ASSERT_TRUE(r.answer);
    EXPECT_NEAR(*r.answer, 2.5, 1e-12);
    EXPECT_EQ(host.status(), "Done");
    EXPECT_FALSE(host.stopFlag());
}

TEST(QuietHost, SetFlagStopsASearchAtItsFirstPoll) {
    const ModeSettings settings;  // 76 iterations; x²=-1 never changes sign
    std::atomic<bool> stop{true};
    QuietHost host(stop);
    const SolveResult r = solver("x\xFD=-1", 0, -1E+99, 1E+99, {settings}, host);
    // Stopped after the eleventh iteration: the downward walk stepped by 1 to -11, then by 10.
    ASSERT_TRUE(r.answer);
    EXPECT_EQ(*r.answer, -21);
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_EQ(host.status(), "Solver aborted");
    EXPECT_FALSE(r.residual.has_value());  // a stopped search evaluates no residual
}

TEST(QuietHost, FlagSetBeforeAPlotAbortsIt) {
    ModeSettings settings;
    settings.axesFlag = false;
    const PlotRange range;
    RecordingSurface surface;
    std::atomic<bool> stop{false};
    QuietHost host(stop);
    const EvalContext ctx{settings};
    GraphEnvironment env{surface, range, ctx, host};

    EXPECT_EQ(GraphIt(OutputDevice::Screen, "y=x", env), GraphOutcome::Done);
    EXPECT_EQ(host.status(), "Done");

    stop = true;
    EXPECT_EQ(GraphIt(OutputDevice::Screen, "y=x", env), GraphOutcome::Aborted);
    EXPECT_EQ(host.status(), "Graph aborted");
}

}  // namespace
}  // namespace curv
