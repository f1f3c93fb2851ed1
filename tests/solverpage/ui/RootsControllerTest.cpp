// The solver page's every-root and systems commands over a stand-in for the window.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/LineList.h"
#include "solver/VarList.h"
#include "solver/ui/SolverPageController.h"
#include "solver/ui/SolverPageHost.h"

namespace curv {
namespace {

using Lines = std::vector<std::string>;

// Lets the solver page's controller run without a window: the host answers its questions from
// preset fields and records what it is told. A test fills the list, sets the interval, the choice
// and the busy state, calls findRoots or solveSystem, and then reads the fields. A root search
// asks for the interval, reports the roots to the graph, shows them for a choice and at last
// writes the chosen one, so an empty record shows how far a command got.
class RootsWindow : public SolverPageHost {
public:
    LineList& varList() override { return list; }
    std::string solverLineText() override { return line; }
    void setSolverLineText(std::string_view text) override { line = std::string(text); }
    void selectInSolverLine(int, int) override {}
    void focusSolverLine() override {}
    EvalContext evalContext() override { return EvalContext{settings}; }
    void showModeDialog() override {}
    void showRangeDialog() override {}
    void graphOnGraphingPage(std::string_view) override {}
    // The change has to be run here, since the controller does its writing inside it; recording
    // the name alone would leave the list untouched.
    void asOneStep(std::string_view name, const std::function<void()>& change) override {
        steps.emplace_back(name);
        change();
    }
    // Runs the change without recording a step, so steps holds just the undoable ones.
    void asShownValue(const std::function<void()>& change) override { change(); }

    // The limits come in as the proposal and go out as the answer. An empty interval plays a
    // cancelled dialog and leaves them as they were.
    bool askRootInterval(double& From, double& To) override {
        proposed = {From, To};
        if (!interval) return false;
        From = interval->first;
        To = interval->second;
        return true;
    }
    // Returns an index into search.roots, or -1 for none. The search is copied so that a test can
    // look at it after findRoots has returned.
    int chooseRoot(std::string_view name, const RootSearch& search) override {
        shownName = std::string(name);
        shown = search;
        // Plays a list replaced while the roots are on show, so the line the search began with no
        // longer holds the same variable.
        if (rebuildWhileShown) ListVariables("q=r", list);
        return choice;
    }
    void rootsFound(std::string_view GraphEqn, const RootSearch& search) override {
        std::vector<double> xs;
        for (const FoundRoot& root : search.roots)
            xs.push_back(root.x);
        found.emplace_back(std::string(GraphEqn), xs);
        // An empty shownName means chooseRoot hasn't run yet. The name is never reset, so this
        // flag tells the order for the first search on a window only.
        foundBeforeChoice = shownName.empty();
    }

    // Busy is the opposite of stop: DisableSolver clears stop when work begins and EnableSolver
    // sets it at the end. A test that sets stop to false plays a search already running.
    bool busy() const override { return !stop; }
    void yieldToEvents() override {}
    bool stopFlag() const override { return stop; }
    void DisableSolver() override { stop = false; }
    void EnableSolver() override { stop = true; }
    void setStatus(std::string_view text) override { status = std::string(text); }

    LineList list;
    std::string line;
    ModeSettings settings;
    Lines steps;
    std::string status;
    bool stop = true;
    std::optional<std::pair<double, double>> interval;
    std::pair<double, double> proposed;
    std::string shownName;
    RootSearch shown;
    int choice = -1;
    bool rebuildWhileShown = false;
    // Each rootsFound: the graph's text and the roots.
    std::vector<std::pair<std::string, std::vector<double>>> found;
    bool foundBeforeChoice = false;
};

TEST(SolverRoots, ChosenRootIsWrittenAsOneStep) {
    RootsWindow w;
    w.list.assign({"EQN:a*t^2=b", "a=2", "t=", "b=8"}, 2);
    w.interval = std::pair{-5.0, 5.0};
    // 2*t^2 = 8 has the roots -2 and 2 in that order, so index 1 picks 2.
    w.choice = 1;
    SolverPageController page(w);
    page.findRoots(-10, 10);
    EXPECT_EQ(w.proposed, (std::pair{-10.0, 10.0}));
    EXPECT_EQ(w.shownName, "t");
    ASSERT_EQ(w.shown.roots.size(), 2u);
    EXPECT_NEAR(w.shown.roots[0].x, -2, 1e-13);
    EXPECT_EQ(w.list.line(2), "t=2");
    EXPECT_EQ(w.list.current(), 2);
    EXPECT_EQ(w.line, "2");  // the input line shows the value written
    EXPECT_EQ(w.steps, Lines{"Root"});
    EXPECT_EQ(w.status, "Done");
}

TEST(SolverRoots, TheIntervalAskedForIsSearched) {
    RootsWindow w;
    // In radians the roots are multiples of pi. From 1 to 7 takes in just pi and 2*pi, while the
    // proposed -10 to 10 would give seven, from -3*pi to 3*pi.
    w.settings.radian = true;
    w.list.assign({"EQN:sin(t)=0", "t="}, 1);
    w.interval = std::pair{1.0, 7.0};
    SolverPageController page(w);
    page.findRoots(-10, 10);
    ASSERT_EQ(w.shown.roots.size(), 2u);
    EXPECT_NEAR(w.shown.roots[0].x, std::numbers::pi, 1e-13);
    EXPECT_NEAR(w.shown.roots[1].x, 2 * std::numbers::pi, 1e-13);
}

// A limit typed beyond the range of numbers (1E400) reads as an infinity: nothing is searched,
// and the status says the number is out of range instead of "No roots found".
TEST(SolverRoots, LimitBeyondTheNumbersIsNoSearch) {
    for (const auto& limits : {std::pair{std::numeric_limits<double>::infinity(), 10.0},
                               std::pair{-10.0, -std::numeric_limits<double>::infinity()}}) {
        RootsWindow w;
        w.list.assign({"EQN:x^2=4", "x="}, 1);
        w.interval = limits;
        // Were the search to run, this choice would write a root, so the unchanged line means
        // something.
        w.choice = 0;
        SolverPageController page(w);
        page.findRoots(-10, 10);
        EXPECT_EQ(w.status, "Error: Number out of range");
        EXPECT_EQ(w.shownName, "");
        EXPECT_EQ(w.list.line(1), "x=");
    }
}

// One way for a search to end without writing. The name becomes part of the test's name, which
// GoogleTest limits to letters, digits and underscores.
struct NothingWrittenCase {
    const char* name;
    bool cancelInterval;
    int choice;
    bool running;
    bool rebuild;
};

class SolverRootsNothingWritten : public testing::TestWithParam<NothingWrittenCase> {};

TEST_P(SolverRootsNothingWritten, ListStaysAsItWas) {
    const NothingWrittenCase& c = GetParam();
    RootsWindow w;
    w.list.assign({"EQN:x^2=4", "x="}, 1);
    if (!c.cancelInterval) w.interval = std::pair{-10.0, 10.0};
    w.choice = c.choice;
    w.stop = !c.running;
    w.rebuildWhileShown = c.rebuild;
    const Lines before = c.rebuild ? Lines{"EQN:q=r", "q=", "r="} : w.list.lines();
    SolverPageController page(w);
    page.findRoots(-10, 10);
    EXPECT_EQ(w.list.lines(), before);
    EXPECT_TRUE(w.steps.empty());
}

// The equation has two roots, so 5 is past the end. The running and rebuilt cases choose a valid
// root, 0, so that nothing but the state of the page holds the write back.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolverRootsNothingWritten,
    testing::Values(NothingWrittenCase{"IntervalCancelled", true, 0, false, false},
                    NothingWrittenCase{"NoneChosen", false, -1, false, false},
                    NothingWrittenCase{"ChoiceOutOfRange", false, 5, false, false},
                    NothingWrittenCase{"WhileSearchRuns", false, 0, true, false},
                    NothingWrittenCase{"ListRebuiltMeanwhile", false, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolverRoots, TheGraphHearsTheRootsWithTheTextItsGraphWouldPlot) {
    RootsWindow w;
    w.list.assign({"EQN:a*t^2=b", "a=2", "t=", "b=8"}, 2);
    const std::string graphText = SolverGraphText(w.list);
    // The searched t becomes x, and the held a and b are replaced by their values in parentheses.
    EXPECT_EQ(graphText, "y=(2)*x^2=(8)");
    w.interval = std::pair{-5.0, 5.0};
    w.choice = 1;
    SolverPageController page(w);
    page.findRoots(-10, 10);
    ASSERT_EQ(w.found.size(), 1u);
    EXPECT_EQ(w.found[0].first, graphText);
    ASSERT_EQ(w.found[0].second.size(), 2u);
    EXPECT_NEAR(w.found[0].second[0], -2, 1e-12);
    EXPECT_NEAR(w.found[0].second[1], 2, 1e-12);
    // Told as soon as the search ends, while the list of roots is still to be shown.
    EXPECT_TRUE(w.foundBeforeChoice);

    // A search with nothing in its interval is told too: the marks of the last one go.
    w.interval = std::pair{3.0, 9.0};
    // The roots -2 and 2 both lie outside 3 to 9, so the report comes with an empty list.
    page.findRoots(-10, 10);
    ASSERT_EQ(w.found.size(), 2u);
    EXPECT_TRUE(w.found[1].second.empty());
}

TEST(SolverRoots, NoSearchNothingToldToTheGraph) {
    for (const bool running : {false, true}) {
        RootsWindow w;
        w.list.assign({"EQN:x^2=4", "x="}, 1);
        // Two ways to have no search: idle with the interval cancelled, or busy with an interval
        // ready to be given.
        if (running) w.interval = std::pair{-10.0, 10.0};  // cancelled when not running
        w.stop = !running;
        SolverPageController page(w);
        page.findRoots(-10, 10);
        EXPECT_TRUE(w.found.empty()) << (running ? "while a search runs" : "interval cancelled");
    }
}

TEST(SolverRoots, EquationLineRootsAreShownNotWritten) {
    RootsWindow w;
    // Index 0 selects the equation itself, so there is no variable line to take a root. The roots
    // of x are shown, and the choice of the first one changes nothing.
    w.list.assign({"EQN:x^2=4", "x="}, 0);
    w.interval = std::pair{-10.0, 10.0};
    w.choice = 0;
    SolverPageController page(w);
    page.findRoots(-10, 10);
    EXPECT_EQ(w.shownName, "x");
    EXPECT_EQ(w.shown.roots.size(), 2u);
    EXPECT_EQ(w.list.line(0), "EQN:x^2=4");
    EXPECT_TRUE(w.steps.empty());
}

TEST(SolverSystem, SolvedValuesGoIntoTheirLinesAsOneStep) {
    RootsWindow w;
    w.list.assign({"EQN:a*u+v=7", "a=3", "u=", "v="}, 1);
    SolverPageController page(w);
    // a is not among the unknowns, so its 3 comes from the list: 3u + v = 7 and u - v = 1 add up
    // to 4u = 8, giving u = 2 and v = 1. The zeros are the starting values.
    const SystemResult r = page.solveSystem({"a*u+v=7", "u-v=1"}, {"u", "v"}, {0, 0});
    EXPECT_EQ(r.outcome, SystemOutcome::Solved);
    EXPECT_EQ(w.list.lines(), (Lines{"EQN:a*u+v=7", "a=3", "u=2", "v=1"}));
    // The selection moves from a to u, the first unknown.
    EXPECT_EQ(w.list.current(), 2);
    EXPECT_EQ(w.steps, Lines{"System"});
    EXPECT_EQ(w.status, "Done");
    EXPECT_TRUE(w.stop);  // the busy state was left
}

TEST(SolverSystem, FailureWritesNothingAndSaysWhy) {
    RootsWindow w;
    w.list.assign({"EQN:x+y=1", "x=", "y="}, 1);
    SolverPageController page(w);
    // The same left side can't equal both 1 and 2, so no pair of values solves the system.
    const SystemResult r = page.solveSystem({"x+y=1", "x+y=2"}, {"x", "y"}, {0, 0});
    EXPECT_EQ(r.outcome, SystemOutcome::Inconsistent);
    EXPECT_EQ(w.list.lines(), (Lines{"EQN:x+y=1", "x=", "y="}));
    EXPECT_TRUE(w.steps.empty());
    EXPECT_EQ(w.status, "System Error: Inconsistent equations");
}

TEST(SolverSystem, NotWhileASearchRuns) {
    RootsWindow w;
    w.list.assign({"EQN:x=1", "x="}, 1);
    w.stop = false;
    SolverPageController page(w);
    // The equation alone would give x = 1 at once; the cleared stop flag is what makes the outcome
    // Stopped and leaves the line blank.
    EXPECT_EQ(page.solveSystem({"x=1"}, {"x"}, {0}).outcome, SystemOutcome::Stopped);
    EXPECT_EQ(w.list.line(1), "x=");
}

}  // namespace
}  // namespace curv
