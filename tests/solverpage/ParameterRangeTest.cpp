// The slider ranges of live parameters: the default around a value, positions and the position
// nearest to a value.

#include <gtest/gtest.h>
#include <ostream>

#include <string>

#include "solver/ParameterRange.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// Checks how a slider gets its range from a value, how that range becomes a SweepPlan of
// positions, and how nearestPosition turns a value back into an index of that plan. Two tables
// feed two parameterized suites, with ranges written as from, to, step. A row's name becomes part
// of the test name, so it must be unique in its table and keep to letters, digits and underscores.
struct DefaultCase {
    const char* name;
    double value;
    ParameterRange range;
};

class DefaultRange : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultRange, SurroundsTheValue) {
    const DefaultCase& c = GetParam();
    const ParameterRange range = defaultParameterRange(c.value);
    EXPECT_DOUBLE_EQ(range.from, c.range.from);
    EXPECT_DOUBLE_EQ(range.to, c.range.to);
    EXPECT_DOUBLE_EQ(range.step, c.range.step);
    const SweepPlan plan = parameterPositions(range);
    EXPECT_EQ(plan.problem, SweepProblem::None);
    // 101 positions are 100 steps plus the start: for 300 the step is 600 / 100 = 6, and position
    // 50 gives back 50 * 6 = 300.
    EXPECT_EQ(plan.count, 101u);
    // The value itself is a position: the middle one (or an end of 0 to 2v).
    EXPECT_DOUBLE_EQ(plan.value(nearestPosition(plan, c.value)), c.value);
}

// A negative value keeps from below to, so -4 gives -8 to 0 with a positive step. Zero would give
// an empty span from 0 to 2 * 0, hence its own range of -10 to 10.
INSTANTIATE_TEST_SUITE_P(Parameters, DefaultRange,
                         testing::Values(DefaultCase{"Positive", 300, {0, 600, 6}},
                                         DefaultCase{"Negative", -4, {-8, 0, 0.08}},
                                         DefaultCase{"Zero", 0, {-10, 10, 0.2}},
                                         DefaultCase{"Small", 0.0821, {0, 0.1642, 0.001642}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NearestCase {
    const char* name;
    ParameterRange range;
    double value;
    std::size_t position;
};

class Nearest : public testing::TestWithParam<NearestCase> {};

// The distance from the start is counted in signed steps, which makes downward ranges work: 4 in
// 10 to 0 by -2 is (4 - 10) / -2 = 3. For -1 the quotient is 5.5, held to the last position, 5.
TEST_P(Nearest, RoundsAndHoldsToTheEnds) {
    const NearestCase& c = GetParam();
    EXPECT_EQ(nearestPosition(parameterPositions(c.range), c.value), c.position);
}

INSTANTIATE_TEST_SUITE_P(Parameters, Nearest,
                         testing::Values(NearestCase{"OnAStep", {0, 10, 1}, 3, 3},
                                         NearestCase{"RoundsDown", {0, 10, 1}, 3.4, 3},
                                         NearestCase{"RoundsUp", {0, 10, 1}, 3.6, 4},
                                         NearestCase{"BelowFrom", {0, 10, 1}, -5, 0},
                                         NearestCase{"AboveTo", {0, 10, 1}, 50, 10},
                                         NearestCase{"Downward", {10, 0, -2}, 4, 3},
                                         NearestCase{"DownwardPastTheEnd", {10, 0, -2}, -1, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParameterRange, BadRangesHaveNoPositions) {
    EXPECT_EQ(parameterPositions({0, 1, 0}).problem, SweepProblem::ZeroStep);
    EXPECT_EQ(parameterPositions({0, 1, -0.1}).problem, SweepProblem::WrongDirection);
    // Position 0 comes back even though the range was refused, so a caller has to look at the
    // plan's problem before using the index.
    EXPECT_EQ(nearestPosition(parameterPositions({0, 1, 0}), 0.5), 0u);
}

}  // namespace
}  // namespace curv
