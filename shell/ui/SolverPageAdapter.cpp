/*
 * Connects the solver page's commands to the main window through a host object and a set of
 * callbacks. The window's signals reach the controller, which calls back into the host for text,
 * dialogs, undo steps and graphs; what concerns the graphing page leaves through the callbacks,
 * and the host skips those left empty. One overload takes the callbacks as given, the other fills
 * them from the graphing commands and passes them to the first. Changes to the variable list are
 * recorded by comparing its lines before and after, a helper the parameter panel's host uses too.
 */
#include "shell/ui/SolverPageAdapter.h"

#include <QWidget>
#include <cstdint>

#include "calculator/ui/InputLine.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/ForwardsWork.h"
#include "shell/ui/RootCommands.h"
#include "shell/ui/undo/EditSteps.h"
#include "shell/ui/undo/SessionUndo.h"
#include "solver/ui/RootDialogs.h"
#include "solver/ui/SolverPageController.h"
#include "solver/ui/SolverPageHost.h"

namespace curv {

namespace {

// The window as the solver page's commands see it.
class SolverPageAdapter : public QObject, public ForwardsWork<SolverPageHost> {
public:
    SolverPageAdapter(Calc& calc, SolverPageLinks links)
        : QObject(&calc), ForwardsWork(calc), links_(std::move(links)) {}

    LineList& varList() override { return calc_.varList(); }
    std::string solverLineText() override { return calc_.inputText(Calc::SolverPage); }
    void setSolverLineText(std::string_view text) override {
        calc_.setInputText(Calc::SolverPage, text);
    }
    void selectInSolverLine(int start, int length) override {
        calc_.inputLine(Calc::SolverPage).setSelection(start, length);
    }
    void focusSolverLine() override { calc_.inputLineWidget(Calc::SolverPage)->setFocus(); }

    EvalContext evalContext() override { return calc_.evalContext(); }
    void showModeDialog() override { calc_.showModeDialog(); }
    void showRangeDialog() override {
        if (links_.showRange) links_.showRange();
    }
    void graphOnGraphingPage(std::string_view GraphEqn) override {
        // The page is switched even if no plot callback is set.
        calc_.setCurrentPage(Calc::GraphingPage);
        if (links_.plot) links_.plot(GraphEqn);
    }

    void asOneStep(std::string_view name, const std::function<void()>& change) override {
        varListStep(calc_, name, change);
    }

    void asShownValue(const std::function<void()>& change) override {
        SessionUndo& undo = calc_.undo();
        // While a step is being replayed the change is not run at all. Otherwise the recorder's
        // begin and end calls must enclose it, so that it is recorded as a shown value.
        if (undo.replayingStep()) return;
        LineRecorder* recorder = undo.recorder(Calc::SolverPage);
        recorder->beginShowValue();
        change();
        recorder->endShowValue();
    }

    bool busy() const override { return calc_.busy(); }
    bool askRootInterval(double& From, double& To) override {
        RootIntervalDialog dialog(From, To, &calc_);
        // From and To supply the dialog's starting limits and are overwritten only on acceptance,
        // so a cancelled dialog leaves the caller's values as they were.
        if (dialog.exec() != QDialog::Accepted) return false;
        From = dialog.from();
        To = dialog.to();
        return true;
    }
    int chooseRoot(std::string_view name, const RootSearch& search) override {
        RootListDialog dialog(name, search, &calc_);
        // -1 stands for a cancelled dialog, so callers must test for it before using the result as
        // a choice.
        return dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
    }
    void rootsFound(std::string_view GraphEqn, const RootSearch& search) override {
        if (!links_.markRoots) return;
        // Only the x of each root is handed on, in the order found. An empty search still makes
        // the call, which is what takes old marks away.
        std::vector<double> roots;
        roots.reserve(search.roots.size());
        for (const FoundRoot& root : search.roots)
            roots.push_back(root.x);
        links_.markRoots(GraphEqn, roots);
    }

private:
    SolverPageLinks links_;
};

}  // namespace

SolverPageController& attachSolverController(Calc& calc, SolverPageLinks links) {
    // These two callbacks are copied out before links is moved into the adapter; read afterwards,
    // they could no longer be relied on to hold anything.
    std::function<std::pair<double, double>()> xRange = links.xRange;
    auto markLineRoots = links.markLineRoots;
    auto* page = new SolverPageAdapter(calc, std::move(links));
    auto* commands = new SolverPageController(*page, page);
    QObject::connect(&calc, &Calc::solverLineEntered, commands, &SolverPageController::enterLine);
    QObject::connect(&calc, &Calc::varListClicked, commands, &SolverPageController::clickVarList);
    QObject::connect(&calc, &Calc::solverPadClicked, commands, &SolverPageController::clickPad);
    attachRootCommands(calc, *commands, std::move(xRange), std::move(markLineRoots));
    return *commands;
}

SolverPageController& attachSolverController(Calc& calc, ui::GraphingCommands& graphing) {
    // The lambdas fill the struct by position, so they must stay in the order of its fields: plot,
    // showRange, xRange, markRoots, markLineRoots. They capture by reference, so the window and
    // graphing commands must outlive them.
    return attachSolverController(
        calc, SolverPageLinks{
                  [&graphing](std::string_view text) { graphing.plotOnScreen(text); },
                  [&graphing] { graphing.showRange(); },
                  [&graphing] {
                      // Read afresh on each call, so a search gets the range as it is then.
                      const GraphBounds bounds = graphing.rangeModel().plotRange().GetGraphRange();
                      return std::pair<double, double>(bounds.xMin, bounds.xMax);
                  },
                  [&calc, &graphing](std::string_view GraphEqn, const std::vector<double>& roots) {
                      graphing.explorer().markRoots(PictureSource::SolverPage, GraphEqn,
                                                    calc.settings(), roots);
                  },
                  [&calc, &graphing](std::string_view line, const std::vector<double>& roots) {
                      // The line's equation drawn as the solver page draws one:
                      // "y=" and the equation, its left side minus its right side.
                      const std::size_t start = line.find_first_not_of(' ');
                      // Only leading spaces are dropped: "  x^2=4" becomes "y=x^2=4". A blank line
                      // gives just "y=", since substr would throw if handed npos.
                      const std::string_view equation =
                          start == std::string_view::npos ? std::string_view() : line.substr(start);
                      graphing.explorer().markRoots(std::nullopt, "y=" + std::string(equation),
                                                    calc.settings(), roots);
                  }});
}

void varListStep(Calc& calc, std::string_view name, const std::function<void()>& change) {
    LineList& list = calc.varList();
    // Lines and selection are copied before the change, as the list itself will hold only the new
    // state afterwards.
    const std::vector<std::string> before = list.lines();
    const int current = list.current();
    SessionUndo& undo = calc.undo();
    // The name's length is passed along because a string_view need not end in a null character.
    // The comparison runs inside the callback, after the change, while the step it writes to is
    // still open.
    undo.step(Calc::SolverPage, QString::fromUtf8(name.data(), static_cast<int>(name.size())), [&] {
        change();
        ListEditStep::between(list, Calc::SolverPage, before, current, undo.openStep());
    });
}

}  // namespace curv
