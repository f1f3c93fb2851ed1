#include "solver/ui/SolverPageController.h"

#include "solver/VarList.h"
#include "solver/ui/SolverPageHost.h"

namespace curv {

SolverPageController::SolverPageController(SolverPageHost& host, QObject* parent)
    : QObject(parent), host_(host) {}

void SolverPageController::enterLine() {
    // A new equation rebuilds the list and a value replaces a line: one step with the line's own
    // changes.
    host_.asOneStep("Enter", [this] {
        EnterSolverLine(host_.solverLineText(), host_.varList());
        // The new selection has shown its value; the line is emptied for the next entry all the
        // same.
        host_.setSolverLineText("");
    });
}

void SolverPageController::showSelectedValue() {
    const LineList& list = host_.varList();
    if (list.current() < 0) return;
    const std::string_view value = splitVarLine(list.line(list.current())).valueText;
    host_.setSolverLineText(value);
    // Wholly selected, so that typing replaces it.
    host_.selectInSolverLine(0, static_cast<int>(value.size()));
}

void SolverPageController::clickVarList() {
    host_.asShownValue([this] { showSelectedValue(); });
}

void SolverPageController::clickPad(int index) {
    if (host_.varList().current() < 0) return;
    switch (index) {
        case GraphButton:
            graph();
            break;
        case SolveButton:
            solve();
            break;
        case ModeButton:
            host_.showModeDialog();
            break;
        case RangeButton:
            host_.showRangeDialog();
            break;
        default:  // "trace" is hidden and does nothing
            break;
    }
}

void SolverPageController::solve() {
    // "solve" writes its answer over the selected line's value: a step, with the line shown.
    host_.asOneStep("Solve", [this] {
        const SolverPageSolve outcome = SolveSelected(host_.varList(), host_.evalContext(), host_);
        // The selection was set again, whether or not it moved: the input line shows the new
        // value.
        if (outcome.ran) showSelectedValue();
        host_.focusSolverLine();
    });
}

void SolverPageController::graph() {
    const std::string text = SolverGraphText(host_.varList());
    if (text.empty()) {
        host_.focusSolverLine();
        return;
    }
    host_.graphOnGraphingPage(text);
}

}  // namespace curv
