// The root finder: answers, codes, status texts, the busy state, yields and stop requests, and the
// exact points each walk visits.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "solver/Solver.h"

namespace curv {
namespace {

// Records what the solver does to its window, in order. Like the window, entering the busy state
// clears the stop flag and leaving it sets the flag again.
class RecordingHost : public SolverHost {
public:
    explicit RecordingHost(int stopAtYield = 0) : stopAtYield_(stopAtYield) {}

    void yieldToEvents() override {
        events.push_back("yield");
        if (++yields_ == stopAtYield_) stop_ = true;
    }
    bool stopFlag() const override { return stop_; }
    void DisableSolver() override {
        events.push_back("DisableSolver");
        stop_ = false;
    }
    void EnableSolver() override {
        events.push_back("EnableSolver");
        stop_ = true;
    }
    void setStatus(std::string_view text) override {
        events.push_back("status " + std::string(text));
    }

    std::vector<std::string> events;

private:
    int stopAtYield_;
    int yields_ = 0;
    bool stop_ = false;
};

// A plot's view of a search: only yields and the stop flag, which the plot has cleared.
class RecordingPoll : public PollHost {
public:
    explicit RecordingPoll(int stopAtYield = 0) : stopAtYield_(stopAtYield) {}
    void yieldToEvents() override {
        ++yields;
        if (yields == stopAtYield_) stop_ = true;
    }
    bool stopFlag() const override { return stop_; }
    int yields = 0;

private:
    int stopAtYield_;
    bool stop_ = false;
};

// With "Show all work" on, putting a value in place of x writes the value, alone in its
// parentheses, as a trace line of its own: " 3" or "-1.5". Collecting those lines gives the
// points the solver evaluated, in order.
class PointTrace : public TraceSink {
public:
    void traceLine(std::string_view line) override {
        constexpr std::string_view label = "After Parenthesis : ";
        if (!line.starts_with(label)) return;
        const std::string_view text = line.substr(label.size());
        // A lone value: a blank or "-", then nothing but the characters of a number.
        if (text.size() < 2 || (text[0] != ' ' && text[0] != '-')) return;
        if (text.find_first_not_of("0123456789.E+-", 1) != std::string_view::npos) return;
        if (text.find_first_of("+-", 1) != std::string_view::npos &&
            text.find('E') == std::string_view::npos) {
            return;
        }
        points.push_back(std::stod(std::string(text)));
    }
    std::vector<double> points;
};

const std::string kSquare = "\xFD";  // ²
const std::string kRoot = "\xFB";    // √

// How a search ends decides the order of its last two calls: an exact root (at the guess or in an
// iteration) leaves the busy state and then sets "Done"; every other end sets its status first.
enum class End { Root, AfterStatus };

std::vector<std::string> busyEvents(int yields, const std::optional<std::string>& status,
                                    End end = End::AfterStatus) {
    std::vector<std::string> events{"DisableSolver"};
    events.insert(events.end(), yields, "yield");
    if (end == End::Root) {
        events.push_back("EnableSolver");
        events.push_back("status Done");
    } else {
        if (status) events.push_back("status " + *status);
        events.push_back("EnableSolver");
    }
    return events;
}

struct SolveCase {
    const char* name;
    std::string eqn;
    double guess;
    std::string accuracy;
    double lower;
    double upper;
    std::optional<double> answer;
    CalcError error;
    std::optional<std::string> status;  // nothing: left as the busy state set it
    int yields;
    std::optional<double> residual;  // given only on a normal end after the iterations
    End end = End::AfterStatus;
};

void PrintTo(const SolveCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr double kBig = 1E+99;

const SolveCase kSolveCases[] = {
    {"RootUpward", "x=3", 0, "75", -kBig, kBig, 3, CalcError::None, "Done", 0, std::nullopt,
     End::Root},
    {"RootDownward", "x=-3", 0, "75", -kBig, kBig, -3, CalcError::None, "Done", 0, std::nullopt,
     End::Root},
    {"DecimalClosingIn", "x=2.5", 0, "75", -kBig, kBig, 2.5, CalcError::None, "Done", 0,
     std::nullopt, End::Root},
    {"GuessIsRoot", "x=7", 7, "75", -kBig, kBig, 7, CalcError::None, "Done", 0, std::nullopt,
     End::Root},
    {"NegativeGuessIsRoot", "2x=-8", -4, "75", -kBig, kBig, -4, CalcError::None, "Done", 0,
     std::nullopt, End::Root},
    {"DivisionByZeroAtGuess", "1/x=2", 0, "75", -kBig, kBig, 0, CalcError::DivisionByZero, "Done",
     0, std::nullopt, End::Root},
    {"RootOfNegativeAtGuess", kRoot + "x=2", -9, "75", -kBig, kBig, -9, CalcError::RootOrLog,
     "Done", 0, std::nullopt, End::Root},
    // One iteration: neither walk sees a sign change; the downward point wins.
    {"AccuracyZero", "x=2.5", 0, "0", -kBig, kBig, -2, CalcError::None, "Warning: Left-Right=-4.5",
     0, -4.5},
    {"AccuracyNotANumber", "x=2.5", 0, "abc", -kBig, kBig, -2, CalcError::None,
     "Warning: Left-Right=-4.5", 0, -4.5},
    // No iteration at all: the answer is the guess - 1 with its residual.
    {"AccuracyNegative", "x=2.5", 0, "-5", -kBig, kBig, -1, CalcError::None,
     "Warning: Left-Right=-3.5", 0, -3.5},
    // floor(3.9) + 1 = 4 iterations: the upward walk turns at 3 and stops at 2.8.
    {"AccuracyFraction", "x=2.5", 0, "3.9", -kBig, kBig, 2.8, CalcError::None,
     "Warning: Left-Right=.3", 0, 0.3},
    {"AccuracyLeadingNumber", "x=2.5", 0, "7 digits", -kBig, kBig, 2.5, CalcError::None, "Done", 0,
     std::nullopt, End::Root},
    // Six iterations fall one short of the exact 2.5.
    {"OneIterationShort", "x=2.5", 0, "5", -kBig, kBig, 2.6, CalcError::None,
     "Warning: Left-Right=.1", 0, 0.1},
    // The last move lands on the root unevaluated: it is the answer, with a residual of 0.
    {"LastMoveLandsOnRoot", "x=2.5", 0, "6", -kBig, kBig, 2.5, CalcError::None, "Done", 0, 0},
    // The upward walk passes 20 in iteration 11 before the downward one could grow its step, so
    // that one goes on by -1 and passes -30 in iteration 29, after two yields.
    {"BothLimitsPassed", "x=50", 0, "75", -30, 20, std::nullopt, CalcError::RootOrLog, std::nullopt,
     2, std::nullopt},
    // The upward walk passes 1E+99 in iteration 110; the downward one, no longer growing, passes
    // -1E+99 in iteration 118.
    {"NoRealRootWithinRange", "x" + kSquare + "=-1", 0, "200", -kBig, kBig, std::nullopt,
     CalcError::RootOrLog, std::nullopt, 10, std::nullopt},
    // Failed evaluations below 0 are passed over; the downward walk goes on regardless.
    {"FailuresPassedOver", kRoot + "x=2", 0, "75", -kBig, kBig, 4, CalcError::None, "Done", 0,
     std::nullopt, End::Root},
    // The downward walk turns at -3 and closes in up to -2, where the residual divides by zero:
    // its code comes back and the failed value 0 reads as "Done".
    {"ResidualFails", "1/(x+2)", 0, "11", -kBig, kBig, -2, CalcError::DivisionByZero, "Done", 1, 0},
};

class SolveTable : public testing::TestWithParam<SolveCase> {};

TEST_P(SolveTable, AnswerCodeStatusAndBusyState) {
    const SolveCase& c = GetParam();
    ModeSettings settings;
    settings.eqnAcc = c.accuracy;
    RecordingHost host;
    const SolveResult r = solver(c.eqn, c.guess, c.lower, c.upper, {settings}, host);

    ASSERT_EQ(r.answer.has_value(), c.answer.has_value());
    if (c.answer) {
        EXPECT_NEAR(*r.answer, *c.answer, 1e-9);
    }
    EXPECT_EQ(r.error, c.error);
    ASSERT_EQ(r.residual.has_value(), c.residual.has_value());
    if (c.residual) {
        EXPECT_NEAR(*r.residual, *c.residual, 1e-9);
    }
    EXPECT_EQ(host.events, busyEvents(c.yields, c.status, c.end));
}

TEST_P(SolveTable, PlotSearchSameResultWithoutBusyState) {
    const SolveCase& c = GetParam();
    ModeSettings settings;
    settings.eqnAcc = c.accuracy;
    RecordingPoll poll;
    const SolveResult r = solveForPlot(c.eqn, c.guess, c.lower, c.upper, {settings}, poll);

    ASSERT_EQ(r.answer.has_value(), c.answer.has_value());
    if (c.answer) {
        EXPECT_NEAR(*r.answer, *c.answer, 1e-9);
    }
    EXPECT_EQ(r.error, c.error);
    ASSERT_EQ(r.residual.has_value(), c.residual.has_value());
    if (c.residual) {
        EXPECT_NEAR(*r.residual, *c.residual, 1e-9);
    }
    EXPECT_EQ(poll.yields, c.yields);
}

INSTANTIATE_TEST_SUITE_P(Solver, SolveTable, testing::ValuesIn(kSolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WalkCase {
    const char* name;
    std::string eqn;
    double guess;
    std::string accuracy;
    double lower;
    double upper;
    std::vector<double> points;  // every point evaluated, the guess first, the residual last
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

const WalkCase kWalkCases[] = {
    {"UpwardFirstThenDecimals",
     "x-2.5",
     0,
     "75",
     -kBig,
     kBig,
     {0, 1, -1, 2, -2, 3, 2.9, 2.8, 2.7, 2.6, 2.5}},
    {"DownwardRoot", "x+3", 0, "75", -kBig, kBig, {0, 1, -1, 2, -2, 3, -3}},
    // Steps grow tenfold only past reference + 10: 1, ..., 11, 21, 31, 131, 1131, 11131.
    {"StepGrowth",
     "x" + kSquare + "+1",
     0,
     "15",
     -kBig,
     kBig,
     {0, 1,  -1, 2,   -2, 3,   -3, 4,   -4, 5,   -5,  6,    -6,   7,     -7,    8,      -8,
      9, -9, 10, -10, 11, -11, 21, -21, 31, -31, 131, -131, 1131, -1131, 11131, -11131, -111131}},
    // Both references start at 0 whatever the guess, so 41 is already past 0 + 10.
    {"ReferenceStartsAtZero", "x-50", 40, "75", -kBig, kBig, {40, 41, 39, 51, 50}},
    // A point at or past its limit is never evaluated: not 21, not -30. Once the upward walk
    // has ended, the downward step no longer grows.
    {"LimitsNeverEvaluated", "x-50", 0, "75", -30, 20, {0,   1,   -1,  2,   -2,  3,   -3,  4,   -4,
                                                        5,   -5,  6,   -6,  7,   -7,  8,   -8,  9,
                                                        -9,  10,  -10, 11,  -11, -12, -13, -14, -15,
                                                        -16, -17, -18, -19, -20, -21, -22, -23, -24,
                                                        -25, -26, -27, -28, -29}},
    // A step that grew to 10 before the sign change goes on with -1, then 0.1.
    {"GrownStepShrinks", "x-12.5", 0, "75", -kBig, kBig, {0,  1,    -1,   2,    -2,   3,   -3,  4,
                                                          -4, 5,    -5,   6,    -6,   7,   -7,  8,
                                                          -8, 9,    -9,   10,   -10,  11,  -11, 21,
                                                          20, 19,   18,   17,   16,   15,  14,  13,
                                                          12, 12.1, 12.2, 12.3, 12.4, 12.5}},
};

class WalkTable : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkTable, VisitsExactlyThesePoints) {
    const WalkCase& c = GetParam();
    ModeSettings settings;
    settings.showWork = true;
    settings.eqnAcc = c.accuracy;
    PointTrace trace;
    RecordingHost host;
    solver(c.eqn, c.guess, c.lower, c.upper, {settings, &trace}, host);

    ASSERT_EQ(trace.points.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_NEAR(trace.points[i], c.points[i], 1e-9) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Solver, WalkTable, testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No real root and the default accuracy: after 76 iterations both walks still run and the
// downward point, about -1.1E+65, comes back with its residual.
TEST(Solver, NoRealRootDefaultAccuracyEndsWithResidual) {
    ModeSettings settings;
    RecordingHost host;
    const std::string eqn = "x" + kSquare + "=-1";
    const SolveResult r = solver(eqn, 0, -kBig, kBig, {settings}, host);

    ASSERT_TRUE(r.answer.has_value());
    EXPECT_LT(*r.answer, -1.1E+65);
    EXPECT_GT(*r.answer, -1.2E+65);
    EXPECT_EQ(r.error, CalcError::None);
    const Evaluation residual = EvaluateAt(eqn, *r.answer, {settings});
    ASSERT_TRUE(r.residual.has_value());
    EXPECT_GT(*r.residual, 1E+130);
    EXPECT_EQ(*r.residual, residual.value);
    EXPECT_EQ(host.events, busyEvents(6, "Warning: Left-Right=" + numberText(residual.value)));
}

// Where the walks of a rootless equation pass 1E+99 decides between an answer and code 1.
struct RangeCase {
    const char* name;
    std::string accuracy;
    bool answered;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

const RangeCase kRangeCases[] = {
    {"Default", "75", true},
    {"UpwardPassedDownwardStillRunning", "116", true},
    {"BothPassed", "117", false},
    {"WellPastTheLimits", "150", false},
};

class RangeTable : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeTable, AnswerOrNoSignChange) {
    const RangeCase& c = GetParam();
    ModeSettings settings;
    settings.eqnAcc = c.accuracy;
    RecordingHost host;
    const SolveResult r = solver("x" + kSquare + "=-1", 0, -kBig, kBig, {settings}, host);
    EXPECT_EQ(r.answer.has_value(), c.answered);
    EXPECT_EQ(r.error, c.answered ? CalcError::None : CalcError::RootOrLog);
    EXPECT_EQ(host.events.front(), "DisableSolver");
    EXPECT_EQ(host.events.back(), "EnableSolver");
}

INSTANTIATE_TEST_SUITE_P(Solver, RangeTable, testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop requested during the first yield (iteration 11) ends the search there: the running
// downward walk has reached -21, and no residual is evaluated.
TEST(Solver, StopDuringYieldAborts) {
    ModeSettings settings;
    settings.showWork = true;
    PointTrace trace;
    RecordingHost host(1);
    const SolveResult r = solver("x" + kSquare + "+1", 0, -kBig, kBig, {settings, &trace}, host);

    ASSERT_TRUE(r.answer.has_value());
    EXPECT_EQ(*r.answer, -21);
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_FALSE(r.residual.has_value());
    EXPECT_EQ(host.events, (std::vector<std::string>{"DisableSolver", "yield",
                                                     "status Solver aborted", "EnableSolver"}));
    EXPECT_EQ(trace.points.back(), -11);  // the last point evaluated before the yield
}

// After a sign change only one walk runs, and a stop gives its point.
TEST(Solver, StopAfterSignChangeGivesRunningWalk) {
    ModeSettings settings;
    RecordingHost host(2);
    // The grown upward walk turns at 131 in iteration 14, then at 121, 124, and stands at 123.5
    // after the second yield (iteration 22).
    const SolveResult r = solver("x-123.456789", 0, -kBig, kBig, {settings}, host);
    ASSERT_TRUE(r.answer.has_value());
    EXPECT_NEAR(*r.answer, 123.5, 1e-9);
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_FALSE(r.residual.has_value());
    EXPECT_EQ(host.events.back(), "EnableSolver");
    EXPECT_EQ(host.events[host.events.size() - 2], "status Solver aborted");
}

TEST(Solver, PlotSearchStopsWithoutTouchingTheWindow) {
    ModeSettings settings;
    RecordingPoll poll(1);
    const SolveResult r = solveForPlot("x" + kSquare + "+1", 0, -kBig, kBig, {settings}, poll);
    ASSERT_TRUE(r.answer.has_value());
    EXPECT_EQ(*r.answer, -21);
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_FALSE(r.residual.has_value());
    EXPECT_EQ(poll.yields, 1);
}

// An accuracy far beyond the label's range: once the closing-in walk can no longer move, the
// search is over, as close to the root as 15 significant digits tell.
TEST(Solver, HugeAccuracyEndsWhenThePointSettles) {
    ModeSettings settings;
    settings.eqnAcc = "1E+300";
    RecordingHost host;
    const SolveResult r = solver("x" + kSquare + "=2", 0, -kBig, kBig, {settings}, host);
    ASSERT_TRUE(r.answer.has_value());
    EXPECT_NEAR(*r.answer, std::sqrt(2.0), 1e-14);
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_EQ(host.events.back(), "EnableSolver");
}

// Within the 1 to 100 of the accuracy's label every iteration evaluates its point, also once
// the closing-in walk can no longer move it, and "Show all work" shows each evaluation: the
// guess, 1 and -1, then 2 (a sign change that ends the downward walk), one point in each of the
// other 99 iterations, and the residual.
TEST(Solver, EveryIterationEvaluatedWithinTheLabelsRange) {
    ModeSettings settings;
    settings.showWork = true;
    settings.eqnAcc = "100";
    PointTrace trace;
    RecordingHost host;
    const SolveResult r = solver("x" + kSquare + "-2", 0, -kBig, kBig, {settings, &trace}, host);
    ASSERT_TRUE(r.answer.has_value());
    EXPECT_NEAR(*r.answer, std::sqrt(2.0), 1e-14);
    ASSERT_EQ(trace.points.size(), 1u + 2 + 1 + 99 + 1);
    // The walk settled long before its last iterations, which evaluate the same point again.
    const std::size_t last = trace.points.size() - 2;
    EXPECT_EQ(trace.points[last], trace.points[last - 10]);
}

// The accuracy is read anew at every call.
TEST(Solver, AccuracyReadAtEveryCall) {
    ModeSettings settings;
    RecordingHost host;
    settings.eqnAcc = "5";
    EXPECT_NEAR(*solver("x=2.5", 0, -kBig, kBig, {settings}, host).answer, 2.6, 1e-9);
    settings.eqnAcc = "7";
    EXPECT_NEAR(*solver("x=2.5", 0, -kBig, kBig, {settings}, host).answer, 2.5, 1e-12);
}

struct ErrorTextCase {
    CalcError error;
    const char* text;
};

TEST(Solver, ErrorTexts) {
    const ErrorTextCase cases[] = {
        {CalcError::RootOrLog, "Solver Error: No sign change (no real numbers)"},
        {CalcError::DivisionByZero, "Solver Error: Too many iterations"},
        {CalcError::Unbalanced, "Solver Error: Unknown"},
        {CalcError::OutOfRange, "Solver Error: Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(solverErrorText(c.error), c.text) << code(c.error);
}

}  // namespace
}  // namespace curv
