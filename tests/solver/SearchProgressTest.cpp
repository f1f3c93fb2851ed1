// The progress an interactive search tells its host before each yield: the iterations done and
// how many it may make; a search for one sample of a plot tells nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "solver/Solver.h"

namespace curv {
namespace {

class ProgressHost : public SolverHost {
public:
    void yieldToEvents() override {
        ++yields;
        if (yields == stopAtYield) stop = true;
    }
    bool stopFlag() const override { return stop; }
    void DisableSolver() override { stop = false; }
    void EnableSolver() override { stop = true; }
    void setStatus(std::string_view) override {}
    void searchProgress(std::uint64_t done, std::uint64_t total) override {
        reports.emplace_back(done, total);
        yieldsBefore.push_back(yields);
    }
    void plotProgress(double) override { ++plotReports; }

    int stopAtYield = -1;
    int yields = 0;
    bool stop = true;
    int plotReports = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    std::vector<int> yieldsBefore;
};

// x^2=-1 never changes sign, and with a large accuracy the walks run their iterations out long
// before they pass the limits: every iteration is made.
TEST(SearchProgress, ToldBeforeEveryYieldAsIterationsOfTheTotal) {
    ModeSettings settings;
    settings.eqnAcc = "90";
    const EvalContext ctx{settings, nullptr};
    ProgressHost host;
    double guess = 0;
    solver("x^2=-1", guess, -1E+99, 1E+99, ctx, host);
    ASSERT_FALSE(host.reports.empty());
    EXPECT_EQ(host.reports.size(), static_cast<std::size_t>(host.yields));
    for (std::size_t i = 0; i < host.reports.size(); ++i) {
        EXPECT_EQ(host.yieldsBefore[i], static_cast<int>(i));
        EXPECT_EQ(host.reports[i].first, 11 * (i + 1));  // a yield every eleven iterations
        EXPECT_EQ(host.reports[i].second, host.reports.front().second);
    }
    EXPECT_LE(host.reports.back().first, host.reports.back().second);
    EXPECT_GT(host.reports.back().first + 11, host.reports.back().second);
    EXPECT_EQ(host.plotReports, 0);
}

TEST(SearchProgress, StoppedSearchReportsNoMore) {
    ModeSettings settings;
    settings.eqnAcc = "90";
    const EvalContext ctx{settings, nullptr};
    ProgressHost host;
    host.stopAtYield = 2;
    double guess = 0;
    solver("x^2=-1", guess, -1E+99, 1E+99, ctx, host);
    EXPECT_EQ(host.reports.size(), 2u);
}

TEST(SearchProgress, SearchForAPlotSampleTellsNothing) {
    ModeSettings settings;
    settings.eqnAcc = "90";
    const EvalContext ctx{settings, nullptr};
    ProgressHost host;
    host.stop = false;  // inside a plot's busy state
    double guess = 0;
    solveForPlot("x^2=-1", guess, -1E+99, 1E+99, ctx, host);
    EXPECT_GT(host.yields, 0);
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(host.plotReports, 0);
}

}  // namespace
}  // namespace curv
