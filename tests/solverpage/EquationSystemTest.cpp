// Systems of equations and the solver page's every-root search, against closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "solver/EquationSystem.h"
#include "solver/PageRoots.h"
#include "solver/VarList.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// Host double shared by the system solver and the page's root search. The stop flag is worked out
// from the yield count instead of being stored, so entering or leaving the busy state can't clear
// or raise it.
class StopAfter : public SolverHost {
public:
    // A negative limit never stops the search, which is the default for tests that should run to
    // their own end.
    explicit StopAfter(int yields = -1) : limit_(yields) {}
    void yieldToEvents() override { ++yields; }
    // With a limit of 2 this is false after zero or one yield, turns true at the second and stays
    // true.
    bool stopFlag() const override { return limit_ >= 0 && yields >= limit_; }
    void DisableSolver() override { busy = true; }
    void EnableSolver() override { busy = false; }
    void setStatus(std::string_view text) override { status = text; }
    int yields = 0;
    bool busy = false;
    std::string status;

private:
    int limit_;
};

// One row of the table: start and solution run parallel to unknowns, so index i means the same
// name in all three.
struct SystemCase {
    const char* name;
    std::vector<std::string> equations;
    std::vector<std::string> unknowns;
    std::vector<double> start;
    // Names that stand in the equations but are not solved for, with their fixed values: with s
    // held at 7, x+y=s and x-y=1 give 4 and 3.
    std::map<std::string, double, std::less<>> held;
    SystemOutcome outcome;
    std::vector<double> solution;  // closed forms, when solved
};

class Systems : public testing::TestWithParam<SystemCase> {};

// Checks the outcome of every row, but values, residual and evaluation count only where a solution
// is expected.
TEST_P(Systems, SolveOrSayWhy) {
    const SystemCase& c = GetParam();
    ModeSettings settings;
    StopAfter host;
    const SystemResult r =
        solveSystem(c.equations, c.unknowns, c.start, c.held, EvalContext{settings, nullptr}, host);
    EXPECT_EQ(r.outcome, c.outcome) << systemOutcomeText(r.outcome);
    if (c.outcome != SystemOutcome::Solved) return;
    // Must end the test on a mismatch, since the loop below indexes r.values by the expected size.
    ASSERT_EQ(r.values.size(), c.solution.size());
    for (std::size_t i = 0; i < c.solution.size(); ++i)
        EXPECT_NEAR(r.values[i], c.solution[i], 1e-12) << c.unknowns[i];
    EXPECT_LT(r.residual, 1e-12);
    EXPECT_LE(r.evaluations, kMaxSystemEvaluations);
}

// Putting y=x into x^2+y^2=4 gives 2x^2=4, so the branches meet at plus and minus this value; the
// start decides which one is found.
const double kSqrt2 = std::numbers::sqrt2;

// ThreeUnknowns is symmetric, so any order of 1, 2, 3 solves it, and the start near 1, 2, 3 picks
// this one. At (0, 0) every partial derivative of x^2+y^2 and x*y is 0, which gives SingularStart,
// while y=x still supplies a direction and that row is expected to solve. The concentric circles
// have proportional derivatives at every point. NoRealSolution needs x^2=-1 once y is 0. Rows have
// no name generator, so tests are numbered by position and inserting a row renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, Systems,
    testing::Values(
        SystemCase{"CircleAndLine",
                   {"x\xFD+y\xFD=4", "y=x"},
                   {"x", "y"},
                   {1, 1},
                   {},
                   SystemOutcome::Solved,
                   {kSqrt2, kSqrt2}},
        SystemCase{"CircleAndLineOtherBranch",
                   {"x^2+y^2=4", "y=x"},
                   {"x", "y"},
                   {-1, -2},
                   {},
                   SystemOutcome::Solved,
                   {-kSqrt2, -kSqrt2}},
        SystemCase{
            "Linear", {"2a+b=5", "a-b=1"}, {"a", "b"}, {0, 0}, {}, SystemOutcome::Solved, {2, 1}},
        SystemCase{"ThreeUnknowns",
                   {"x+y+z=6", "x*y*z=6", "x^2+y^2+z^2=14"},
                   {"x", "y", "z"},
                   {0.5, 2.2, 3.5},
                   {},
                   SystemOutcome::Solved,
                   {1, 2, 3}},
        SystemCase{"HeldName",
                   {"x+y=s", "x-y=1"},
                   {"x", "y"},
                   {0, 0},
                   {{"s", 7}},
                   SystemOutcome::Solved,
                   {4, 3}},
        SystemCase{
            "OneUnknown", {"e^t=2"}, {"t"}, {0}, {}, SystemOutcome::Solved, {std::numbers::ln2}},
        SystemCase{"Inconsistent",
                   {"x+y=1", "x+y=2"},
                   {"x", "y"},
                   {0, 0},
                   {},
                   SystemOutcome::Inconsistent,
                   {}},
        SystemCase{"SingularStart",
                   {"x^2+y^2=4", "x*y=1"},
                   {"x", "y"},
                   {0, 0},
                   {},
                   SystemOutcome::SingularStart,
                   {}},
        SystemCase{"SingularStartStillSolves",
                   {"x^2+y^2=4", "y=x"},
                   {"x", "y"},
                   {0, 0},
                   {},
                   SystemOutcome::Solved,
                   {kSqrt2, kSqrt2}},
        SystemCase{"ConcentricCircles",
                   {"x^2+y^2=1", "x^2+y^2=4"},
                   {"x", "y"},
                   {1, 0.5},
                   {},
                   SystemOutcome::SingularStart,
                   {}},
        SystemCase{"NoRealSolution",
                   {"x^2+1=y", "y=0"},
                   {"x", "y"},
                   {1, 1},
                   {},
                   SystemOutcome::Inconsistent,
                   {}},
        SystemCase{
            "CountsDiffer", {"x+y=1"}, {"x", "y"}, {0, 0}, {}, SystemOutcome::CountMismatch, {}},
        SystemCase{"NoEquations", {}, {}, {}, {}, SystemOutcome::CountMismatch, {}},
        SystemCase{"NamesNoUnknown",
                   {"2=2", "x=1"},
                   {"x", "y"},
                   {0, 0},
                   {},
                   SystemOutcome::BadEquation,
                   {}},
        SystemCase{
            "Unbalanced", {"x)=1", "y=1"}, {"x", "y"}, {0, 0}, {}, SystemOutcome::BadEquation, {}},
        SystemCase{"UndefinedAtStart",
                   {"1/x=1", "y=1"},
                   {"x", "y"},
                   {0, 0},
                   {},
                   SystemOutcome::Undefined,
                   {}}));

TEST(Systems, StopsWhenAsked) {
    ModeSettings settings;
    // Same equations and start as the CircleAndLine row, which solves when left alone. The search
    // has to reach its second yield before it converges, or the outcome would not be Stopped.
    StopAfter host(2);
    const SystemResult r = solveSystem({"x^2+y^2=4", "y=x"}, {"x", "y"}, {1, 1}, {},
                                       EvalContext{settings, nullptr}, host);
    EXPECT_EQ(r.outcome, SystemOutcome::Stopped);
    EXPECT_EQ(systemOutcomeText(r.outcome), "Solver aborted");
}

// No row of the table ends in NoConvergence, so its text is checked here alone.
TEST(Systems, ReasonsHaveTheirOwnTexts) {
    EXPECT_EQ(systemOutcomeText(SystemOutcome::Solved), "Done");
    EXPECT_EQ(systemOutcomeText(SystemOutcome::SingularStart),
              "System Error: Singular at the start values, try others");
    EXPECT_EQ(systemOutcomeText(SystemOutcome::NoConvergence), "System Error: No convergence");
    EXPECT_EQ(systemOutcomeText(SystemOutcome::Inconsistent),
              "System Error: Inconsistent equations");
}

// ---- The solver page's every-root search
// ---------------------------------------------------------

LineList listOf(std::string_view equation, const std::vector<std::pair<int, std::string>>& typed) {
    LineList list;
    ListVariables(equation, list);
    for (const auto& [line, value] : typed) {
        list.setCurrent(line);
        EnterSolverLine(value, list);
    }
    return list;
}

TEST(PageRoots, OtherNamesAreHeld) {
    // a*t^2 = b with a = 2, b = 8: t = -2 and 2.
    LineList list = listOf("a*t^2=b", {{1, "2"}, {3, "8"}});
    // The list comes back with b's line selected; the search works on the selected line, so t has
    // to be chosen first.
    list.setCurrent(2);
    ModeSettings settings;
    StopAfter host;
    const PageRoots r = FindRootsOfSelected(list, -10, 10, EvalContext{settings, nullptr}, host);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.line, 2);
    // Ends the test before the indexing below if a root is missing; the roots are expected in
    // ascending order.
    ASSERT_EQ(r.search.roots.size(), 2u);
    EXPECT_NEAR(r.search.roots[0].x, -2, 1e-13);
    EXPECT_NEAR(r.search.roots[1].x, 2, 1e-13);
    EXPECT_EQ(host.status, "Done");
    EXPECT_FALSE(host.busy);
}

// An equation without names leaves no variable line to select, so the search reports that it did
// not run and sets no status.
TEST(PageRoots, NothingToSearchWithoutAVariable) {
    LineList list;
    ListVariables("2=2", list);
    ModeSettings settings;
    StopAfter host;
    EXPECT_FALSE(FindRootsOfSelected(list, -10, 10, EvalContext{settings, nullptr}, host).ran);
    EXPECT_TRUE(host.status.empty());
}

TEST(PageRoots, ValueWrittenInNumberTextForm) {
    LineList list = listOf("a*b=c", {});
    // The written text drops the zero before the decimal point, and the written line is expected
    // to be the current one afterwards.
    EXPECT_TRUE(WriteValueToLine(list, 2, 0.5));
    EXPECT_EQ(list.line(2), "b=.5");
    EXPECT_EQ(list.current(), 2);
    EXPECT_TRUE(WriteValueToLine(list, 3, -2));
    EXPECT_EQ(list.line(3), "c=-2");
    EXPECT_FALSE(WriteValueToLine(list, 0, 1));
    EXPECT_FALSE(WriteValueToLine(list, 9, 1));
    EXPECT_EQ(list.line(0), "EQN:a*b=c");
}

TEST(PageRoots, ListValuesAndNames) {
    const LineList list = listOf("a*b=c", {{1, "2"}, {2, "x"}});
    const auto values = listValues(list);
    EXPECT_EQ(values.at("a"), 2);
    EXPECT_EQ(values.at("b"), 0);  // a value that is no number reads as 0
    // A variable with nothing typed still has an entry, so a lookup by name finds it.
    EXPECT_EQ(values.count("c"), 1u);
    EXPECT_EQ(lineNamed(list, "c"), 3);
    EXPECT_EQ(lineNamed(list, "EQN"), -1);
}

}  // namespace
}  // namespace curv
