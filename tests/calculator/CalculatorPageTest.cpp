// The calculator page's commands over a stand-in for the window: what Enter, "Clear", "Entry",
// "Del" and "mode" change, and which of those changes they hand to the undo, and as what.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/CalculatorPageController.h"
#include "calculator/CalculatorPageHost.h"

namespace curv {
namespace {

using Lines = std::vector<std::string>;

// A history change as the undo is told of it, and whether it came inside a step.
struct Recorded {
    // Index of the first line affected. Removed lines stood from here on and inserted ones take
    // their place, so with three lines in the history a pure append has position 3 and an empty
    // removed list.
    int position;
    Lines removed;
    Lines inserted;
    int currentBefore;
    // Not passed in by the controller but read from the history when the change is reported, so
    // the new selection must already be set by then.
    int currentAfter;
    bool inStep;
    bool operator==(const Recorded&) const = default;
};

// Plays both the page's window and the solver's host in one object, so status text from a
// calculation lands beside the recorded steps and history changes. Results are kept in public
// members that the tests fill beforehand and check afterwards.
class FakeWindow : public CalculatorPageHost, public SolverHost {
public:
    History& history() override { return history_; }
    const ModeSettings& settings() override { return settings_; }
    SolverHost& workHost() override { return *this; }

    std::string calculatorLineText() override { return calculatorLine; }
    void setCalculatorLineText(std::string_view text) override {
        calculatorLine = std::string(text);
        // Overwritten on each call, so it tells only whether the latest change of the line came
        // inside a step.
        lineChangedInStep = openStep != nullptr;
    }
    bool shownLineEmpty() override { return shownLine.empty(); }
    void setShownLineText(std::string_view text) override { shownLine = std::string(text); }
    // There is no caret here: inserted text goes to the end, as if the caret stood there.
    void insertInShownLine(std::string_view Text) override { shownLine += std::string(Text); }

    void asOneStep(std::string_view name, const std::function<void()>& change) override {
        steps.emplace_back(name);
        // The outer step is put back after the change, so a nested step does not make the rest of
        // the outer one count as outside.
        const char* outer = openStep;
        openStep = steps.back().c_str();
        change();
        openStep = outer;
    }
    void recordHistoryChange(int position, Lines removed, Lines inserted,
                             int currentBefore) override {
        recorded.push_back(Recorded{position, std::move(removed), std::move(inserted),
                                    currentBefore, history_.current(), openStep != nullptr});
    }
    void showModeDialog() override { ++modeDialogs; }

    void yieldToEvents() override {}
    // Constant, since DisableSolver and EnableSolver are empty here and no busy state is tracked.
    bool stopFlag() const override { return true; }
    void DisableSolver() override {}
    void EnableSolver() override {}
    void setStatus(std::string_view text) override { status = std::string(text); }

    History history_;
    ModeSettings settings_;
    // Separate from shownLine: the Enter tests fill this one, "Clear" and "Entry" work on the
    // other.
    std::string calculatorLine;
    std::string shownLine;
    std::string status;
    std::vector<std::string> steps;
    std::vector<Recorded> recorded;
    // Null outside asOneStep; the checks use only whether it is null, not the name.
    const char* openStep = nullptr;
    bool lineChangedInStep = false;
    int modeDialogs = 0;
};

TEST(CalculatorPage, EnterIsOneStepThatHoldsOnlyTheNewLines) {
    FakeWindow w;
    w.history_.assign({"Eqn: 1", "Ans: 1", ""}, 1);
    w.calculatorLine = "2+3";
    CalculatorPageController page(w);
    page.enterLine();

    EXPECT_EQ(w.history_.lines(), (Lines{"Eqn: 1", "Ans: 1", "", "Eqn: 2+3", "Ans: 5", ""}));
    EXPECT_EQ(w.history_.current(), 4);
    EXPECT_EQ(w.steps, Lines{"Enter"});
    ASSERT_EQ(w.recorded.size(), 1u);
    // Old lines fill indexes 0 to 2, so the new block starts at 3 and its answer, now selected, is
    // at 4.
    EXPECT_EQ(w.recorded[0], (Recorded{3, {}, {"Eqn: 2+3", "Ans: 5", ""}, 1, 4, true}));
    // The line is emptied within the same step, so one undo gives it back with the history.
    EXPECT_EQ(w.calculatorLine, "");
    EXPECT_TRUE(w.lineChangedInStep);
    EXPECT_EQ(w.status, "Done");
}

TEST(CalculatorPage, EnterOfAnEquationInXSolvesUnderTheWindowsWorkHost) {
    FakeWindow w;
    w.calculatorLine = "2x=6";
    CalculatorPageController page(w);
    page.enterLine();
    // Stops the test here when nothing was recorded, as the next lines index the first record.
    ASSERT_EQ(w.recorded.size(), 1u);
    EXPECT_EQ(w.recorded[0].position, 0);
    EXPECT_EQ(w.recorded[0].inserted.front(), "Eqn: 2x=6");
    EXPECT_EQ(w.history_.line(w.history_.current()), "x =: 3");
}

struct ClearCase {
    // Becomes the suffix of the test's name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::string line;
    Lines history;
    int selected;
    std::string lineAfter;
    Lines historyAfter;
    std::vector<Recorded> recorded;
};

class Clear : public testing::TestWithParam<ClearCase> {};

TEST_P(Clear, EmptiesTheLineFirstThenTheHistory) {
    const ClearCase& c = GetParam();
    FakeWindow w;
    w.shownLine = c.line;
    w.history_.assign(c.history, c.selected);
    CalculatorPageController page(w);
    page.clear();
    EXPECT_EQ(w.shownLine, c.lineAfter);
    EXPECT_EQ(w.history_.lines(), c.historyAfter);
    EXPECT_EQ(w.recorded, c.recorded);
    EXPECT_TRUE(w.steps.empty());  // the line's own change is recorded by the line itself
}

// Text in the line shields the history: only the line is emptied and nothing is recorded. With the
// line empty, all three history lines go as one change from position 0 and the selection drops
// from 1 to -1. An empty history gives no record.
INSTANTIATE_TEST_SUITE_P(
    CalculatorPage, Clear,
    testing::Values(
        ClearCase{
            "LineWithText", "1+2", {"Eqn: 4", "Ans: 4", ""}, 1, "", {"Eqn: 4", "Ans: 4", ""}, {}},
        ClearCase{"EmptyLine",
                  "",
                  {"Eqn: 4", "Ans: 4", ""},
                  1,
                  "",
                  {},
                  {Recorded{0, {"Eqn: 4", "Ans: 4", ""}, {}, 1, -1, false}}},
        ClearCase{"NothingToClear", "", {}, -1, "", {}, {}}),
    [](const auto& info) { return info.param.name; });

struct DelCase {
    const char* name;
    int selected;
    Lines after;
    int selectedAfter;
    std::vector<Recorded> recorded;
};

class Del : public testing::TestWithParam<DelCase> {};

TEST_P(Del, RemovesTheSelectedLineAsAStepOfItsOwn) {
    const DelCase& c = GetParam();
    FakeWindow w;
    w.history_.assign({"a", "b", "c"}, c.selected);
    CalculatorPageController page(w);
    page.deleteLine();
    EXPECT_EQ(w.history_.lines(), c.after);
    EXPECT_EQ(w.history_.current(), c.selectedAfter);
    EXPECT_EQ(w.recorded, c.recorded);
}

// Removing "b" leaves the selection at index 1, now on "c"; removing the last line moves it back
// from 2 to 1. With nothing selected, nothing is removed or recorded.
INSTANTIATE_TEST_SUITE_P(
    CalculatorPage, Del,
    testing::Values(DelCase{"Middle", 1, {"a", "c"}, 1, {Recorded{1, {"b"}, {}, 1, 1, false}}},
                    DelCase{"Last", 2, {"a", "b"}, 1, {Recorded{2, {"c"}, {}, 2, 1, false}}},
                    DelCase{"NoneSelected", -1, {"a", "b", "c"}, -1, {}}),
    [](const auto& info) { return info.param.name; });

TEST(CalculatorPage, EntryPutsTheSelectedAnswerInAtTheCaret) {
    FakeWindow w;
    w.history_.assign({"Eqn: 6*7", "Ans: 42", ""}, 1);
    w.shownLine = "1+";
    CalculatorPageController page(w);
    page.entry();
    // Only the value after "Ans: " is inserted, and the history stays as it was.
    EXPECT_EQ(w.shownLine, "1+42");
    EXPECT_TRUE(w.recorded.empty());
}

TEST(CalculatorPage, OnlyModeOfTheButtonRowActs) {
    FakeWindow w;
    CalculatorPageController page(w);
    for (int i = 0; i < 8; ++i)
        page.clickPad(i);
    EXPECT_EQ(w.modeDialogs, 1);
    page.clickPad(CalculatorPageController::ModeButton);
    EXPECT_EQ(w.modeDialogs, 2);
}

}  // namespace
}  // namespace curv
