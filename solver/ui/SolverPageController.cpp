#include "solver/ui/SolverPageController.h"

#include <cmath>

#include "solver/PageRoots.h"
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

namespace curv {

void SolverPageController::findRoots(double From, double To) {
    if (host_.busy()) return;
    const int k = solverTarget(host_.varList());
    if (k < 0) return;
    if (!host_.askRootInterval(From, To)) return;
    // A limit typed beyond the range of numbers (1E400) reads as an infinity: no interval.
    if (!std::isfinite(From) || !std::isfinite(To)) {
        host_.setStatus("Error: Number out of range");
        return;
    }

    const std::string equationLine = host_.varList().line(0);
    const std::string name =
        k == 0 ? std::string("x") : std::string(splitVarLine(host_.varList().line(k)).name);
    // What "graph" draws for this variable, taken before the search yields to other commands.
    const std::string graphText = SolverGraphText(host_.varList());
    const PageRoots found =
        FindRootsOfSelected(host_.varList(), From, To, host_.evalContext(), host_);
    host_.rootsFound(graphText, found.search);
    if (!found.ran) return;
    const int chosen = host_.chooseRoot(name, found.search);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= found.search.roots.size()) return;
    // The equation line has no value of its own to take a root; and the list may have been
    // rebuilt or the line renamed while the search yielded.
    LineList& list = host_.varList();
    if (k == 0 || list.line(0) != equationLine || k >= list.count() ||
        splitVarLine(list.line(k)).name != name)
        return;
    const double value = found.search.roots[static_cast<std::size_t>(chosen)].x;
    host_.asOneStep("Root", [this, k, value] {
        WriteValueToLine(host_.varList(), k, value);
        showSelectedValue();
    });
}

SystemResult SolverPageController::solveSystem(const std::vector<std::string>& equations,
                                               const std::vector<std::string>& unknowns,
                                               const std::vector<double>& start) {
    SystemResult result;
    if (host_.busy()) {
        result.outcome = SystemOutcome::Stopped;
        return result;
    }
    host_.DisableSolver();
    result = curv::solveSystem(equations, unknowns, start, listValues(host_.varList()),
                               host_.evalContext(), host_);
    if (result.outcome != SystemOutcome::Solved) {
        host_.setStatus(systemOutcomeText(result.outcome));
        host_.EnableSolver();
        return result;
    }
    host_.setStatus(result.residual != 0 ? "Warning: Left-Right=" + numberText(result.residual)
                                         : std::string("Done"));
    host_.EnableSolver();
    host_.asOneStep("System", [&] {
        LineList& list = host_.varList();
        int first = -1;
        for (std::size_t i = 0; i < unknowns.size(); ++i) {
            const int line = lineNamed(list, unknowns[i]);
            if (line > 0 && WriteValueToLine(list, line, result.values[i]) && first < 0)
                first = line;
        }
        if (first > 0) {
            list.setCurrent(first);
            showSelectedValue();
        }
    });
    return result;
}

}  // namespace curv
