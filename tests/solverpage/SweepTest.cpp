// Live parameters without the window: a held variable changed and the unknown solved again from
// its last root, sweeps over a range of values, and what a sweep refuses.

#include <gtest/gtest.h>
#include <ostream>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/LineList.h"
#include "grapher/QuietHost.h"
#include "solver/Sweep.h"
#include "solver/VarList.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// The list as the page builds it: the equation entered, then each value typed into its line.
LineList pageList(const std::string& equation,
                  const std::vector<std::pair<std::string, std::string>>& values) {
    LineList list;
    ListVariables(equation, list);
    for (const auto& [name, value] : values) {
        list.setCurrent(varLineNamed(list, name));
        EnterSolverLine(value, list);
    }
    return list;
}

// ---- Plans ------------------------------------------------------------------------------------

struct PlanCase {
    const char* name;
    SweepRange range;
    SweepProblem problem;
    std::size_t count;
    double last;  // the last value, when there is one
};

class Plans : public testing::TestWithParam<PlanCase> {};

TEST_P(Plans, CountsValuesAndEndsOnTo) {
    const PlanCase& c = GetParam();
    const SweepPlan plan = planSweep(c.range);
    EXPECT_EQ(plan.problem, c.problem);
    ASSERT_EQ(plan.count, c.count);
    if (c.count == 0) return;
    EXPECT_EQ(plan.value(0), c.range.from);
    EXPECT_EQ(plan.value(c.count - 1), c.last);
    // Every value but the last comes from its step number, not from adding steps up.
    for (std::size_t i = 0; i + 1 < c.count; ++i) {
        EXPECT_EQ(plan.value(i), c.range.from + static_cast<double>(i) * c.range.step) << i;
    }
}

// From -1E+308 to 1E+308 the span is beyond doubles, and so are the later steps' offsets from
// FROM; the values are not: twenty thousand of them, every one a number.
TEST(Plans, SpanBeyondDoublesIsCountedAndEveryValueIsANumber) {
    const SweepPlan plan = planSweep({-1e308, 1e308, 1e304});
    EXPECT_EQ(plan.problem, SweepProblem::None);
    ASSERT_EQ(plan.count, 20001u);
    EXPECT_EQ(plan.value(plan.count - 1), 1e308);
    for (std::size_t i = 0; i < plan.count; ++i) {
        const double expected = 1e304 * (static_cast<double>(i) - 10000);
        ASSERT_TRUE(std::isfinite(plan.value(i))) << i;
        EXPECT_NEAR(plan.value(i), expected, 1e293) << i;
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Sweep, Plans,
    testing::Values(PlanCase{"Hundreds", {100, 400, 100}, SweepProblem::None, 4, 400},
                    // 3 * 0.1 is 0.30000000000000004 in doubles: the sweep ends on 0.3 itself.
                    PlanCase{"TenthsLandOnTo", {0, 0.3, 0.1}, SweepProblem::None, 4, 0.3},
                    PlanCase{"ToNotReached", {0, 1, 0.3}, SweepProblem::None, 4, 0.3 * 3},
                    PlanCase{"Downward", {1, 0, -0.25}, SweepProblem::None, 5, 0},
                    PlanCase{"OneValue", {5, 5, 1}, SweepProblem::None, 1, 5},
                    PlanCase{"MostValues", {0, 99999, 1}, SweepProblem::None, 100000, 99999},
                    PlanCase{"ZeroStep", {0, 1, 0}, SweepProblem::ZeroStep, 0, 0},
                    PlanCase{"WrongSign", {0, 1, -0.5}, SweepProblem::WrongDirection, 0, 0},
                    PlanCase{"WrongSignDown", {1, 0, 0.5}, SweepProblem::WrongDirection, 0, 0},
                    PlanCase{"OneValueTooMany", {0, 100000, 1}, SweepProblem::TooManyValues, 0, 0},
                    PlanCase{"HugeQuotient", {0, 1e300, 1e-300}, SweepProblem::TooManyValues, 0, 0},
                    PlanCase{"NaNFrom", {kNaN, 1, 1}, SweepProblem::NotFinite, 0, 0},
                    PlanCase{"InfiniteStep", {0, 1, kInf}, SweepProblem::NotFinite, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- One change ---------------------------------------------------------------------------------

TEST(ResolveWithHeld, WritesTheValueAndSolvesTheUnknown) {
    LineList list = pageList("a*b=c", {{"a", "2"}, {"b", "3"}});
    QuietHost host;
    const ModeSettings settings;
    const SolverPageSolve outcome =
        resolveWithHeld(list, HeldChange{3, 1, 5, std::nullopt}, EvalContext{settings}, host);
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.line, 3);
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"EQN:a*b=c", "a=5", "b=3", "c=15"}));
    EXPECT_EQ(list.current(), 3);
    EXPECT_EQ(host.status(), "Done");
}

TEST(ResolveWithHeld, FailureClearsTheUnknownAndTheNextChangeSolvesAgain) {
    LineList list = pageList(
        "u=\xFB"
        "a",
        {{"a", "4"}, {"u", "2"}});
    QuietHost host;
    const ModeSettings settings;
    const EvalContext ctx{settings};
    const SolverPageSolve failed = resolveWithHeld(list, HeldChange{1, 2, -4, 2.0}, ctx, host);
    EXPECT_EQ(failed.error, kNoSignChange);
    EXPECT_EQ(list.line(1), "u=");
    EXPECT_EQ(host.status(), solverErrorText(kNoSignChange));

    const SolverPageSolve again = resolveWithHeld(list, HeldChange{1, 2, 9, 2.0}, ctx, host);
    EXPECT_EQ(again.error, CalcError::None);
    EXPECT_EQ(list.line(1), "u=3");
    EXPECT_EQ(list.line(2), "a=9");
}

// ---- Sweeps
// ---------------------------------------------------------------------------------------

std::vector<SweepRow> sweep(const LineList& list, const std::string& unknown,
                            const std::string& held, SweepRange range, std::size_t stopAfter = 0) {
    std::vector<SweepRow> rows;
    QuietHost host;
    const ModeSettings settings;
    runSweep(list, varLineNamed(list, unknown), varLineNamed(list, held), planSweep(range),
             EvalContext{settings}, host, [&](const SweepRow& row) {
                 rows.push_back(row);
                 return stopAfter == 0 || rows.size() < stopAfter;
             });
    return rows;
}

TEST(Sweep, IdealGasPressureFollowsTheClosedForm) {
    const LineList list = pageList("p*V=n*R*T", {{"n", "1"}, {"R", "0.0821"}, {"V", "10"}});
    const std::vector<SweepRow> rows = sweep(list, "p", "T", {100, 400, 50});
    ASSERT_EQ(rows.size(), 7u);
    for (const SweepRow& row : rows) {
        ASSERT_TRUE(row.root) << row.value;
        const double exact = 1 * 0.0821 * row.value / 10;
        EXPECT_NEAR(*row.root, exact, 1e-12 * exact) << row.value;
    }
}

TEST(Sweep, EachSearchStartsFromTheLastRoot) {
    // u^2=a has a root on each side; the walk from 0 meets the positive one first, so a sweep
    // that starts at u = -3 and stays negative has gone on from each last root.
    const LineList list = pageList("u^2=a", {{"u", "-3"}});
    const std::vector<SweepRow> rows = sweep(list, "u", "a", {4, 16, 4});
    ASSERT_EQ(rows.size(), 4u);
    for (const SweepRow& row : rows) {
        ASSERT_TRUE(row.root) << row.value;
        EXPECT_NEAR(*row.root, -std::sqrt(row.value), 1e-9) << row.value;
    }
}

TEST(Sweep, FailedSolveLeavesNoRootAndTheNextValueSolvesAgain) {
    const LineList list = pageList(
        "u=\xFB"
        "a",
        {{"u", "1"}});
    const std::vector<SweepRow> rows = sweep(list, "u", "a", {-4, 4, 4});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].root);
    EXPECT_EQ(rows[0].error, kNoSignChange);
    ASSERT_TRUE(rows[1].root);
    EXPECT_EQ(*rows[1].root, 0);
    ASSERT_TRUE(rows[2].root);
    EXPECT_EQ(*rows[2].root, 2);
}

TEST(Sweep, EndsWhenTheRowSaysSo) {
    const LineList list = pageList("a*b=c", {{"a", "2"}});
    const std::vector<SweepRow> rows = sweep(list, "c", "b", {1, 100, 1}, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].value, 3);
    EXPECT_EQ(rows[2].root, 6);
}

}  // namespace
}  // namespace curv
