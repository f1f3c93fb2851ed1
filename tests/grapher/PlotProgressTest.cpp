// The progress a plot tells its host at each yield: the part of the whole plot done, growing
// from 0 towards 1 over the entries in order, as the window shows it beside the busy text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grapher/GraphIt.h"
#include "grapher/RecordingSurface.h"

namespace curv {
namespace {

// Records each progress report with the number of yields made before it.
class ProgressHost : public GraphHost {
public:
    void enterGraphBusy() override { stop = false; }
    void leaveGraphBusy() override { stop = true; }
    void setStatus(std::string_view) override {}
    void yieldToEvents() override {
        ++yields;
        if (yields == stopAtYield) stop = true;
    }
    bool stopFlag() const override { return stop; }
    void plotProgress(double fraction) override {
        fractions.push_back(fraction);
        yieldsBefore.push_back(yields);
    }
    void searchProgress(std::uint64_t, std::uint64_t) override { ++searchReports; }

    int stopAtYield = -1;
    int yields = 0;
    bool stop = true;
    int searchReports = 0;
    std::vector<double> fractions;
    std::vector<int> yieldsBefore;
};

struct PlotRun {
    ProgressHost host;
    GraphOutcome outcome = GraphOutcome::Nothing;
};

void plot(std::string_view text, PlotRun& run, ModeSettings settings = {}) {
    settings.axesFlag = false;
    const PlotRange range;
    RecordingSurface surface;
    const EvalContext ctx{settings, nullptr};
    GraphEnvironment env{surface, range, ctx, run.host};
    run.outcome = GraphIt(OutputDevice::Screen, text, env);
}

// One report right before each yield, rising, within 0 to 1.
void expectOneRisingReportPerYield(const PlotRun& run) {
    ASSERT_FALSE(run.host.fractions.empty());
    EXPECT_EQ(run.host.fractions.size(), static_cast<std::size_t>(run.host.yields));
    for (std::size_t i = 0; i < run.host.fractions.size(); ++i) {
        EXPECT_EQ(run.host.yieldsBefore[i], static_cast<int>(i));
        EXPECT_GE(run.host.fractions[i], 0.0);
        EXPECT_LE(run.host.fractions[i], 1.0);
        if (i > 0) {
            EXPECT_GE(run.host.fractions[i], run.host.fractions[i - 1]);
        }
    }
}

TEST(PlotProgress, OneEntryRisesAcrossItsRange) {
    PlotRun run;
    plot("y=x", run);
    ASSERT_EQ(run.outcome, GraphOutcome::Done);
    expectOneRisingReportPerYield(run);
    // The standard accuracy samples x from -10 to 10 in 144 steps: the first report comes after
    // eleven samples, the last within eleven samples of the end.
    const double step = 20.0 / (6615.0 / 46.0);
    EXPECT_NEAR(run.host.fractions.front(), 10 * step / 20.0, 1e-6);
    EXPECT_GT(run.host.fractions.back(), 1.0 - 11 * step / 20.0);
}

TEST(PlotProgress, EntriesShareTheWayInOrder) {
    PlotRun run;
    plot("y=x\r\n'a comment\r\nx=y\r\nend\r\ny=2x", run);
    ASSERT_EQ(run.outcome, GraphOutcome::Done);
    expectOneRisingReportPerYield(run);
    // Two entries before "end", each half of the way: the first reports below one half, the
    // second from one half on.
    const auto& f = run.host.fractions;
    EXPECT_LT(f.front(), 0.5);
    const auto second = std::find_if(f.begin(), f.end(), [](double x) { return x >= 0.5; });
    ASSERT_NE(second, f.end());
    EXPECT_LT(*second, 0.6);
    EXPECT_GT(f.back(), 0.9);
}

TEST(PlotProgress, ImplicitEquationsReportBySampleNotBySearch) {
    PlotRun run;
    plot("x^2+y^2=25", run);
    ASSERT_EQ(run.outcome, GraphOutcome::Done);
    EXPECT_EQ(run.host.searchReports, 0);
    ASSERT_FALSE(run.host.fractions.empty());
    for (std::size_t i = 1; i < run.host.fractions.size(); ++i) {
        EXPECT_GE(run.host.fractions[i], run.host.fractions[i - 1]);
    }
    EXPECT_GT(run.host.fractions.back(), 0.9);
}

TEST(PlotProgress, RestrictedRangeCountsFromItsOwnStart) {
    PlotRun run;
    plot("y=x, 0<x<5", run);
    ASSERT_FALSE(run.host.fractions.empty());
    // x from 0 to 5 in steps of 0.139: eleven samples are about 0.28 of that range.
    EXPECT_NEAR(run.host.fractions.front(), 10 * (20.0 / (6615.0 / 46.0)) / 5.0, 1e-3);
}

TEST(PlotProgress, StoppedPlotReportsNoMore) {
    PlotRun run;
    run.host.stopAtYield = 3;
    plot("y=x", run);
    EXPECT_EQ(run.outcome, GraphOutcome::Aborted);
    EXPECT_EQ(run.host.fractions.size(), 3u);
}

}  // namespace
}  // namespace curv
