// Every root of the calculator line's equation, listed in the history.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calculator/CalculatorPageController.h"
#include "calculator/CalculatorPageHost.h"
#include "calculator/RootsLine.h"

namespace curv {
namespace {

using Lines = std::vector<std::string>;

// Plays both the page's host and the solver's host, with workHost handing back the object itself,
// so a test can read everything the controller did from one place. The calculator line and the
// shown line share the one string `line`, so either setter changes what the other getter reports.
class RootsWindow : public CalculatorPageHost, public SolverHost {
public:
    History& history() override { return history_; }
    const ModeSettings& settings() override { return settings_; }
    SolverHost& workHost() override { return *this; }
    std::string calculatorLineText() override { return line; }
    void setCalculatorLineText(std::string_view text) override { line = std::string(text); }
    bool shownLineEmpty() override { return line.empty(); }
    void setShownLineText(std::string_view text) override { line = std::string(text); }
    void insertInShownLine(std::string_view) override {}
    void asOneStep(std::string_view name, const std::function<void()>& change) override {
        steps.emplace_back(name);
        change();
    }
    // Keeps just the position and the inserted lines; the second and fourth arguments are dropped,
    // so no test here can check them.
    void recordHistoryChange(int position, Lines, Lines inserted, int) override {
        recorded.emplace_back(position, std::move(inserted));
    }
    void showModeDialog() override {}
    bool busy() const override { return running; }

    void yieldToEvents() override {}
    // The inverse of `running`, which starts out false: a search that reads this flag before
    // DisableSolver has been called is told to stop.
    bool stopFlag() const override { return !running; }
    // As the window's busy state: the stop flag is clear while a search runs.
    void DisableSolver() override {
        // Counted because `running` is false again after EnableSolver, so the flag alone could not
        // show afterwards that the busy state was entered, or how often.
        ++busyEntered;
        running = true;
    }
    void EnableSolver() override { running = false; }
    void setStatus(std::string_view text) override { status = std::string(text); }

    History history_;
    ModeSettings settings_;
    std::string line;
    std::string status;
    Lines steps;
    std::vector<std::pair<int, Lines>> recorded;
    bool running = false;
    int busyEntered = 0;
};

TEST(CalculatorRoots, ListsEveryRootOfTheLineInTheGraphRange) {
    RootsWindow w;
    w.history_.assign({"Eqn: 1", "Ans: 1", ""}, 1);
    // Byte FD is the superscript two of code page 437, so the line reads x²=2.
    w.line = "x\xFD=2";
    const std::vector<double> roots = CalculatorPageController(w).listRoots(-10, 10);
    ASSERT_EQ(roots.size(), 2u);  // as listed, for the graph to mark
    // The returned doubles are held to 1e-15, finer than the 14 decimals of the history text
    // checked below.
    EXPECT_NEAR(roots[0], -std::numbers::sqrt2, 1e-15);
    EXPECT_NEAR(roots[1], std::numbers::sqrt2, 1e-15);
    EXPECT_EQ(w.history_.lines(), (Lines{"Eqn: 1", "Ans: 1", "", "Eqn: x\xFD=2",
                                         "x =: -1.41421356237309", "x =: 1.41421356237309", ""}));
    // Three lines were there already, so the four new ones go in at index 3: the equation at 3,
    // the roots at 4 and 5, the blank at 6. The selection ends on the last root, 5.
    EXPECT_EQ(w.history_.current(), 5);
    EXPECT_EQ(w.steps, Lines{"Roots"});
    ASSERT_EQ(w.recorded.size(), 1u);
    EXPECT_EQ(w.recorded[0].first, 3);
    EXPECT_EQ(w.recorded[0].second.size(), 4u);
    EXPECT_EQ(w.line, "");
    EXPECT_EQ(w.status, "Done");
    EXPECT_EQ(w.busyEntered, 1);
}

TEST(CalculatorRoots, TheRangeBoundsTheSearch) {
    RootsWindow w;
    w.settings_.radian = true;
    w.line = "sin(x)=0";
    // In radians sin(x) is zero at 0, π ≈ 3.14 and 2π ≈ 6.28 within 0 to 7, while 3π ≈ 9.42 lies
    // outside. The root on the lower bound itself counts. Equation, three roots and a blank make
    // five lines.
    CalculatorPageController(w).listRoots(0, 7);
    ASSERT_EQ(w.history_.count(), 5);
    EXPECT_EQ(w.history_.line(1), "x =: 0");
    EXPECT_NEAR(leadingNumber(History::valueOf(w.history_.line(2))), std::numbers::pi, 1e-13);
    EXPECT_NEAR(leadingNumber(History::valueOf(w.history_.line(3))), 2 * std::numbers::pi, 1e-13);
}

TEST(CalculatorRoots, NoneFoundSelectsTheEquation) {
    RootsWindow w;
    w.line = "x\xFD+1=0";
    EXPECT_TRUE(CalculatorPageController(w).listRoots(-10, 10).empty());
    EXPECT_EQ(w.history_.lines(), (Lines{"Eqn: x\xFD+1=0", ""}));
    // With no root line to select, the selection stays on the equation, index 0, and not on the
    // blank after it.
    EXPECT_EQ(w.history_.current(), 0);
    EXPECT_EQ(w.status, "No roots found");
}

struct NotEquationCase {
    const char* name;
    std::string line;
};

class CalculatorRootsRefused : public testing::TestWithParam<NotEquationCase> {};

TEST_P(CalculatorRootsRefused, LogsNothing) {
    RootsWindow w;
    w.line = GetParam().line;
    EXPECT_TRUE(CalculatorPageController(w).listRoots(-10, 10).empty());
    EXPECT_EQ(w.history_.count(), 0);
    EXPECT_TRUE(w.recorded.empty());
    EXPECT_EQ(w.line, GetParam().line);  // kept, to be mended
    EXPECT_EQ(w.status, kNoEquationInX);
}

// The name of each case becomes part of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, CalculatorRootsRefused,
                         testing::Values(NotEquationCase{"NoEquals", "2x+1"},
                                         NotEquationCase{"NoX", "y=3"},
                                         NotEquationCase{"Unbalanced", "x)=3"},
                                         NotEquationCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalculatorRoots, NothingWhileASearchRuns) {
    RootsWindow w;
    // Set by hand, so that busy() is already true when the page is asked. The line is a good
    // equation, which leaves the busy state as the reason for the empty result.
    w.running = true;
    w.line = "x=1";
    EXPECT_TRUE(CalculatorPageController(w).listRoots(-10, 10).empty());
    EXPECT_TRUE(w.steps.empty());
    EXPECT_EQ(w.history_.count(), 0);
}

TEST(CalculatorRoots, ShowWorkTracesBeforeTheRoots) {
    RootsWindow w;
    w.settings_.showWork = true;
    // Between samples: the iterates that close in on it are traced.
    w.line = "3x=1";
    ASSERT_TRUE(ListRootsOfLine(w.line, -10, 10, w.history_, w.settings_, w));
    // Without working lines the history would hold exactly three: the equation, one root and the
    // blank. More than three shows that something was traced.
    ASSERT_GT(w.history_.count(), 3);
    EXPECT_EQ(w.history_.line(0), "Eqn: 3x=1");
    // The last line is the blank, so the root is the one before it, at count - 2.
    const std::string& last = w.history_.line(w.history_.count() - 2);
    ASSERT_EQ(last.rfind("x =: ", 0), 0u);
    EXPECT_NEAR(leadingNumber(History::valueOf(last)), 1.0 / 3, 1e-14);
    EXPECT_NE(w.history_.line(1).find(':'), std::string::npos);
    EXPECT_EQ(w.history_.line(1).rfind("x =: ", 0), std::string::npos);
}

}  // namespace
}  // namespace curv
