// The solver page's commands over a stand-in for the window: which commands are undo steps (Enter
// and "solve", with every change they make inside), which are not, and the page's own guard and
// "mode".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LineList.h"
#include "solver/ui/SolverPageController.h"
#include "solver/ui/SolverPageHost.h"

namespace curv {
namespace {

using Lines = std::vector<std::string>;

class FakeWindow : public SolverPageHost {
public:
    LineList& varList() override { return list; }
    std::string solverLineText() override { return line; }
    void setSolverLineText(std::string_view text) override {
        line = std::string(text);
        log.push_back(std::string(inStep         ? "in step: "
                                  : inShownValue ? "shown: "
                                                 : "") +
                      "line " + line);
    }
    void selectInSolverLine(int, int) override {}
    void focusSolverLine() override {}
    EvalContext evalContext() override { return EvalContext{settings}; }
    void showModeDialog() override { log.push_back("mode"); }
    void showRangeDialog() override { log.push_back("range"); }
    void graphOnGraphingPage(std::string_view GraphEqn) override {
        log.push_back(std::string(inStep ? "in step: " : "") + "graph " + std::string(GraphEqn));
    }
    void asOneStep(std::string_view name, const std::function<void()>& change) override {
        log.push_back("step " + std::string(name));
        inStep = true;
        change();
        inStep = false;
    }
    void asShownValue(const std::function<void()>& change) override {
        log.push_back("shown value");
        inShownValue = true;
        change();
        inShownValue = false;
    }

    void yieldToEvents() override {}
    bool stopFlag() const override { return stop; }
    void DisableSolver() override { stop = false; }
    void EnableSolver() override { stop = true; }
    void setStatus(std::string_view) override {}

    LineList list;
    std::string line;
    ModeSettings settings;
    Lines log;
    bool inStep = false;
    bool inShownValue = false;
    bool stop = true;
};

TEST(SolverController, EnterIsOneStepThatEmptiesTheLine) {
    FakeWindow w;
    w.list.assign({"EQN:", "eqn="}, 0);
    w.line = "a*b=6";
    SolverPageController page(w);
    page.enterLine();
    EXPECT_EQ(w.list.lines(), (Lines{"EQN:a*b=6", "a=", "b="}));
    EXPECT_EQ(w.log.front(), "step Enter");
    EXPECT_EQ(w.log.back(), "in step: line ");
}

TEST(SolverController, SolveIsOneStepThatShowsTheAnswer) {
    FakeWindow w;
    w.list.assign({"EQN:a*b=6", "a=2", "b="}, 2);
    SolverPageController page(w);
    page.clickPad(SolverPageController::SolveButton);
    EXPECT_EQ(w.list.line(2), "b=3");
    EXPECT_EQ(w.log, (Lines{"step Solve", "in step: line 3"}));
}

// A click on a variable line shows its value in the solver's line as a shown value, which the
// window's undo takes as one step with the clicks around it; the solve's own showing of the
// answer stays inside its step.
TEST(SolverController, ClickShowsTheValueAsAShownValue) {
    FakeWindow w;
    w.list.assign({"EQN:a*b=6", "a=2", "b="}, 1);
    SolverPageController page(w);
    page.clickVarList();
    EXPECT_EQ(w.line, "2");
    EXPECT_EQ(w.log, (Lines{"shown value", "shown: line 2"}));
    w.list.setCurrent(-1);
    w.log.clear();
    page.clickVarList();
    EXPECT_EQ(w.log, (Lines{"shown value"}));
    EXPECT_EQ(w.line, "2");
}

TEST(SolverController, GraphIsNoStep) {
    FakeWindow w;
    w.list.assign({"EQN:a*b=6", "a=2", "b="}, 2);
    SolverPageController page(w);
    page.clickPad(SolverPageController::GraphButton);
    ASSERT_EQ(w.log.size(), 1u);
    EXPECT_EQ(w.log[0].rfind("graph ", 0), 0u);
}

TEST(SolverController, NoCommandActsWithoutASelectedLine) {
    FakeWindow w;
    w.list.assign({"EQN:a*b=6", "a=2", "b="}, -1);
    SolverPageController page(w);
    for (int i = 0; i < 6; ++i)
        page.clickPad(i);
    EXPECT_TRUE(w.log.empty());
    w.list.setCurrent(1);
    page.clickPad(SolverPageController::ModeButton);
    page.clickPad(SolverPageController::RangeButton);
    EXPECT_EQ(w.log, (Lines{"mode", "range"}));
}

}  // namespace
}  // namespace curv
