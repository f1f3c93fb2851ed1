// Enter on the calculator line: what it writes to the history, which line it selects and what the
// status line reads, for evaluations, solves, comments and failures.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "calculator/CommandLine.h"

namespace curv {
namespace {

using Lines = std::vector<std::string>;

// The window side: every status text in order, and the busy state as the window keeps it.
class StatusHost : public SolverHost {
public:
    void yieldToEvents() override {}
    bool stopFlag() const override { return stop_; }
    void DisableSolver() override {
        statuses.push_back("Solving (ESC to abort), please wait...");
        stop_ = false;
        ++busy;
    }
    void EnableSolver() override {
        stop_ = true;
        --busy;
    }
    void setStatus(std::string_view text) override { statuses.emplace_back(text); }

    std::string status() const { return statuses.empty() ? "" : statuses.back(); }

    Lines statuses;
    int busy = 0;

private:
    bool stop_ = true;
};

const std::string kSquare = "\xFD";  // ²
const std::string kRoot = "\xFB";    // √
const std::string kPi = "\xE3";      // π

struct EnterCase {
    const char* name;
    std::string line;
    Lines added;  // the lines Enter appends to an empty history
    std::string status;
    std::string eqnAcc = "75";
};

void PrintTo(const EnterCase& c, std::ostream* os) {
    *os << c.name;
}

const EnterCase kEnterCases[] = {
    {"EmptyLine", "", {"Eqn: ", "Ans: 0", ""}, "Done"},
    {"Sum", "2+3", {"Eqn: 2+3", "Ans: 5", ""}, "Done"},
    {"DisplayFormHasLeadingZero", "0.5+0", {"Eqn: 0.5+0", "Ans: 0.5", ""}, "Done"},
    {"LoggedAsTyped", "3 + 4", {"Eqn: 3 + 4", "Ans: 7", ""}, "Done"},
    {"MissingParenthesisClosed", "2(3+4", {"Eqn: 2(3+4", "Ans: 14", ""}, "Done"},
    {"Pi", "2" + kPi, {"Eqn: 2" + kPi, "Ans: 6.28318530717958", ""}, "Done"},
    {"Glyphs", kRoot + "9+2" + kSquare, {"Eqn: " + kRoot + "9+2" + kSquare, "Ans: 7", ""}, "Done"},
    {"LargeInExponentForm", "1E+99*10", {"Eqn: 1E+99*10", "Ans: 1E+100", ""}, "Done"},
    {"EquationWithoutXIsEvaluated", "2+2=4", {"Eqn: 2+2=4", "Ans: 0", ""}, "Done"},
    {"EquationLeftMinusRight", "2+2=5", {"Eqn: 2+2=5", "Ans: -1", ""}, "Done"},
    {"UpperCaseXIsNotSolved", "X+1=3", {"Eqn: X+1=3", "Ans: 0", ""}, "Done"},
    {"XWithoutEqualsIsEvaluated", "2x", {"Eqn: 2x", "Ans: 2", ""}, "Done"},
    {"DivisionByZero", "1/0", {"Eqn: 1/0", "Ans: undefined", ""}, "Error: Division by zero"},
    {"LogOfZero",
     "ln(0)",
     {"Eqn: ln(0)", "Ans: undefined", ""},
     "Error: Root or Log of a negative number"},
    {"Unbalanced", "(1))", {"Eqn: (1))", "Error: 3", ""}, "Error: Unbalanced parentheses"},
    {"OutOfRange",
     "1E300*1E300",
     {"Eqn: 1E300*1E300", "Error: 4", ""},
     "Error: Number out of range"},
    {"SolveExact", "x+1=3", {"Eqn: x+1=3", "x =: 2", ""}, "Done"},
    {"SolveNegative", "2x=-7", {"Eqn: 2x=-7", "x =: -3.5", ""}, "Done"},
    {"SolveAnswerInNumberTextForm", "x=0.5", {"Eqn: x=0.5", "x =: .5", ""}, "Done"},
    {"SolveRootAtGuess", "x" + kSquare + "=0", {"Eqn: x" + kSquare + "=0", "x =: 0", ""}, "Done"},
    // One iteration leaves the downward point -2 with its residual.
    {"SolveWithResidual", "x=2.5", {"Eqn: x=2.5", "Left-Right: -4.5", "x =: -2", ""}, "Done", "0"},
    {"SolveDivisionByZero", "1/x=2", {"Eqn: 1/x=2", ""}, "Solver Error: Too many iterations"},
    // No sign change within ±1E+99: nothing found, so nothing is claimed.
    {"SolveNoSignChange",
     "x" + kSquare + "=-1",
     {"Eqn: x" + kSquare + "=-1", ""},
     "Solver Error: No sign change (no real numbers)",
     "117"},
    {"SolveUnbalanced", "x=3)", {"Eqn: x=3)", "Error: 3", ""}, "Error: Unbalanced parentheses"},
};

class EnterTable : public testing::TestWithParam<EnterCase> {};

TEST_P(EnterTable, LinesSelectionAndStatus) {
    const EnterCase& c = GetParam();
    ModeSettings settings;
    settings.eqnAcc = c.eqnAcc;
    History history;
    StatusHost host;
    EnterCalculatorLine(c.line, history, settings, host);
    EXPECT_EQ(history.lines(), c.added);
    EXPECT_EQ(history.current(), history.count() - 2);
    EXPECT_EQ(host.status(), c.status);
    EXPECT_EQ(host.busy, 0);
}

// The same line after earlier commands: appended at the end, the earlier lines kept.
TEST_P(EnterTable, AppendsAfterEarlierCommands) {
    const EnterCase& c = GetParam();
    ModeSettings settings;
    settings.eqnAcc = c.eqnAcc;
    History history;
    const Lines earlier{"Eqn: 1", "Ans: 1", "", "note"};
    history.assign(earlier, 1);
    StatusHost host;
    EnterCalculatorLine(c.line, history, settings, host);
    Lines expected = earlier;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(history.lines(), expected);
    EXPECT_EQ(history.current(), history.count() - 2);
    EXPECT_EQ(host.status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(Enter, EnterTable, testing::ValuesIn(kEnterCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommentCase {
    const char* name;
    std::string line;
    int current;
    Lines after;
    int currentAfter;
};

void PrintTo(const CommentCase& c, std::ostream* os) {
    *os << c.name;
}

const Lines kFive{"Eqn: 1", "Ans: 1", "", "Eqn: 2", "Ans: 2"};

const CommentCase kCommentCases[] = {
    {"AfterThirdLine",
     "'first try",
     2,
     {"Eqn: 1", "Ans: 1", "", "first try", "Eqn: 2", "Ans: 2"},
     3},
    {"NothingSelectedGoesFirst",
     "'first try",
     -1,
     {"first try", "Eqn: 1", "Ans: 1", "", "Eqn: 2", "Ans: 2"},
     0},
    {"AfterLastLine", "'end", 4, {"Eqn: 1", "Ans: 1", "", "Eqn: 2", "Ans: 2", "end"}, 5},
    {"OnlyTheApostrophe", "'", 0, {"Eqn: 1", "", "Ans: 1", "", "Eqn: 2", "Ans: 2"}, 1},
    {"SecondApostropheKept",
     "''quoted x=1",
     0,
     {"Eqn: 1", "'quoted x=1", "Ans: 1", "", "Eqn: 2", "Ans: 2"},
     1},
};

class CommentTable : public testing::TestWithParam<CommentCase> {};

TEST_P(CommentTable, InsertedAfterSelectionAndSelected) {
    const CommentCase& c = GetParam();
    ModeSettings settings;
    History history;
    history.assign(kFive, c.current);
    StatusHost host;
    host.setStatus("Done");
    EnterCalculatorLine(c.line, history, settings, host);
    EXPECT_EQ(history.lines(), c.after);
    EXPECT_EQ(history.current(), c.currentAfter);
    // Nothing is evaluated, so the status line is left alone.
    EXPECT_EQ(host.statuses, Lines{"Done"});
}

INSTANTIATE_TEST_SUITE_P(Enter, CommentTable, testing::ValuesIn(kCommentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Enter, CommentIntoEmptyHistory) {
    ModeSettings settings;
    History history;
    StatusHost host;
    EnterCalculatorLine("'hello", history, settings, host);
    EXPECT_EQ(history.lines(), Lines{"hello"});
    EXPECT_EQ(history.current(), 0);
}

// Each kind of line shows its progress text before its outcome.
TEST(Enter, ProgressTextsComeFirst) {
    ModeSettings settings;
    History history;
    StatusHost host;
    EnterCalculatorLine("1+1", history, settings, host);
    EXPECT_EQ(host.statuses, (Lines{"Evaluating...", "Done"}));

    host.statuses.clear();
    EnterCalculatorLine("x=3", history, settings, host);
    EXPECT_EQ(host.statuses, (Lines{"Solving for unknown X...",
                                    "Solving (ESC to abort), please wait...", "Done", "Done"}));
}

// A failure never leaves an earlier "Done" on the status line.
TEST(Enter, FailureReplacesEarlierDone) {
    ModeSettings settings;
    History history;
    StatusHost host;
    EnterCalculatorLine("1+1", history, settings, host);
    ASSERT_EQ(host.status(), "Done");
    EnterCalculatorLine("2)", history, settings, host);
    EXPECT_EQ(host.status(), "Error: Unbalanced parentheses");
}

// x² = 2 ends on a small residual: "Left-Right: " comes before "x =: ", which is selected.
TEST(Enter, SolveSquareRootOfTwo) {
    ModeSettings settings;
    History history;
    StatusHost host;
    EnterCalculatorLine("x" + kSquare + "=2", history, settings, host);
    ASSERT_EQ(history.count(), 4);
    EXPECT_EQ(history.line(0), "Eqn: x" + kSquare + "=2");
    EXPECT_EQ(history.line(1).rfind("Left-Right: ", 0), 0u) << history.line(1);
    EXPECT_EQ(history.line(2).rfind("x =: 1.41421356237", 0), 0u) << history.line(2);
    EXPECT_EQ(history.line(3), "");
    EXPECT_EQ(history.current(), 2);
    const double residual = leadingNumber(History::valueOf(history.line(1)));
    EXPECT_NE(residual, 0);
    EXPECT_LT(std::abs(residual), 1e-12);
    EXPECT_EQ(host.status(), "Done");
}

// "Show all work" logs every evaluation's steps before the answer line.
TEST(Enter, ShowWorkEvaluation) {
    ModeSettings settings;
    settings.showWork = true;
    History history;
    StatusHost host;
    EnterCalculatorLine("2*(3+4)", history, settings, host);
    EXPECT_EQ(history.lines(),
              (Lines{"Eqn: 2*(3+4)", "After Parenthesis : 3+4", "      Add/Sub     : 7",
                     "After Parenthesis : 2*7", "      Div/Mult    : 14", "Ans: 14", ""}));
    EXPECT_EQ(history.current(), 5);
}

TEST(Enter, ShowWorkEvaluationThatFails) {
    ModeSettings settings;
    settings.showWork = true;
    History history;
    StatusHost host;
    EnterCalculatorLine("2+(1/0)", history, settings, host);
    EXPECT_EQ(history.lines(),
              (Lines{"Eqn: 2+(1/0)", "After Parenthesis : 1/0", "Ans: undefined", ""}));
}

// Every evaluation the root finder makes is logged, also the last ones, which evaluate a point
// the closing-in walk can no longer move: here 85 at the default accuracy, each ending in the
// Add/Sub step of its whole equation.
TEST(Enter, ShowWorkLogsEvaluationsThatRepeatAPoint) {
    ModeSettings settings;
    settings.showWork = true;
    History history;
    StatusHost host;
    EnterCalculatorLine("1E2-(2)(x)" + kSquare + "=x", history, settings, host);
    int evaluations = 0;
    for (const std::string& line : history.lines())
        evaluations += line.starts_with("      Add/Sub     : ");
    EXPECT_EQ(evaluations, 85);
    EXPECT_EQ(history.lines().end()[-2], "x =: 6.82548584904245");
}

// A solve logs the steps of every evaluation the search makes, the residual's last.
TEST(Enter, ShowWorkSolve) {
    ModeSettings settings;
    settings.showWork = true;
    History history;
    StatusHost host;
    EnterCalculatorLine("x=3", history, settings, host);
    // Points 0, 1, -1, 2, -2, 3, then the residual at 3: seven evaluations of "( v)-(3)".
    int evaluations = 0;
    for (const auto& line : history.lines()) {
        if (line == "After Parenthesis : 3") ++evaluations;
    }
    EXPECT_EQ(evaluations, 7);
    const Lines tail(history.lines().end() - 7, history.lines().end());
    EXPECT_EQ(tail,
              (Lines{"After Parenthesis :  3", "After Parenthesis : 3", "After Parenthesis : 3-1*3",
                     "      Div/Mult    : 3-3", "      Add/Sub     : 0", "x =: 3", ""}));
    EXPECT_EQ(history.current(), history.count() - 2);
    EXPECT_EQ(history.line(0), "Eqn: x=3");
    EXPECT_EQ(history.line(1), "After Parenthesis :  0");
}

}  // namespace
}  // namespace curv
