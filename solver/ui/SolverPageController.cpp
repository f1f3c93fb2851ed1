#include "solver/ui/SolverPageController.h"

#include <QLabel>

#include "calculator/ui/InputLine.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"

#include "shell/ui/Calc.h"
#include "solver/VarList.h"

namespace curv {

namespace {
enum PadButton { GraphButton = 0, SolveButton = 1, ModeButton = 2, RangeButton = 3 };
constexpr int kSolverLine = Calc::SolverPage;
}  // namespace

SolverPageController::SolverPageController(Calc& calc) : QObject(&calc), calc_(calc) {
    connect(&calc, &Calc::solverLineEntered, this, &SolverPageController::enterLine);
    connect(&calc, &Calc::varListClicked, this, &SolverPageController::showSelectedValue);
    connect(&calc, &Calc::solverPadClicked, this, &SolverPageController::clickPad);
}

void SolverPageController::enterLine() {
    EnterSolverLine(calc_.inputText(kSolverLine), calc_.varList());
    // The new selection has shown its value; the line is emptied for the next entry all the same.
    calc_.setInputText(kSolverLine, "");
}

void SolverPageController::showSelectedValue() {
    const History& list = calc_.varList();
    if (list.current() < 0) return;
    const std::string_view value = splitVarLine(list.line(list.current())).valueText;
    InputLine& line = calc_.inputLine(kSolverLine);
    line.setText(value);
    // Wholly selected, so that typing replaces it.
    line.setSelection(0, static_cast<int>(value.size()));
}

void SolverPageController::clickPad(int index) {
    if (calc_.varList().current() < 0) return;
    switch (index) {
        case GraphButton:
            graph();
            break;
        case SolveButton:
            solve();
            break;
        case ModeButton:
            calc_.showModeDialog();
            break;
        case RangeButton:
            if (showRange_) {
                showRange_();
            } else if (auto* graphing = calc_.findChild<ui::GraphingCommands*>()) {
                graphing->showRange();
            }
            break;
        default:  // "trace" is hidden and does nothing
            break;
    }
}

void SolverPageController::solve() {
    const SolverPageSolve outcome = SolveSelected(calc_.varList(), calc_.evalContext(), calc_);
    // The selection was set again, whether or not it moved: the input line shows the new value.
    if (outcome.ran) showSelectedValue();
    calc_.inputLineWidget(kSolverLine)->setFocus();
}

void SolverPageController::graph() {
    const std::string text = SolverGraphText(calc_.varList());
    if (text.empty()) {
        calc_.inputLineWidget(kSolverLine)->setFocus();
        return;
    }
    calc_.setCurrentPage(Calc::GraphingPage);
    calc_.ButtonPadDisable();
    calc_.setGraphShown(true);
    // This plot stays in the picture until the graphing page's own equations change.
    calc_.setGraphDirty(false);
    calc_.setStatus("Graphing (ESC to abort), please wait...");
    if (plot_) {
        plot_(text);
    } else if (auto* graphing = calc_.findChild<ui::GraphingCommands*>()) {
        graphing->plotOnScreen(text);
    }
}

}  // namespace curv
