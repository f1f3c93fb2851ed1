/*
 * Connects the graphing commands to the main window in both directions. The commands reach the
 * window through an adapter that forwards to it or to its work host, which handles stop requests,
 * progress and the busy state. In return, pad clicks from the window go to the commands, and a
 * value offered by the graph explorer is written into another page's input line.
 */
#include "shell/ui/GraphPageAdapter.h"

#include <QWidget>

#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphPageHost.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"

namespace curv {

namespace {

// The window as the graphing page's commands see it.
class GraphPageAdapter : public QObject, public ui::GraphPageHost {
public:
    explicit GraphPageAdapter(Calc& calc) : QObject(&calc), calc_(calc) {}

    // Reads the page on view rather than a fixed one, so the result depends on the page from which
    // a command is started.
    std::string graphText() override { return calc_.inputText(calc_.currentPage()); }
    EvalContext evalContext() override { return calc_.evalContext(); }
    void setKeyPadEnabled(bool enabled) override {
        if (enabled) {
            calc_.ButtonPadEnable();
        } else {
            calc_.ButtonPadDisable();
        }
    }
    void setGraphShown(bool shown) override {
        calc_.setGraphShown(shown);
        // Hiding the picture gives the keyboard back to the equation list, so typing can go on
        // there.
        if (!shown) calc_.inputLineWidget(Calc::GraphingPage)->setFocus();
    }
    bool graphShown() const override { return calc_.graphShown(); }
    bool graphDirty() const override { return calc_.graphDirty(); }
    void setGraphDirty(bool dirty) override { calc_.setGraphDirty(dirty); }
    void showModeDialog() override { calc_.showModeDialog(); }
    void requestStop() override { calc_.workHost().requestStop(); }
    void showStatus(const QString& text) override { calc_.showStatus(text); }
    QWidget* dialogParent() override { return &calc_; }

    void yieldToEvents() override { calc_.workHost().yieldToEvents(); }
    void plotProgress(double fraction) override { calc_.workHost().plotProgress(fraction); }
    bool stopFlag() const override { return calc_.stopFlag(); }
    void enterGraphBusy() override { calc_.workHost().enterGraphBusy(); }
    void leaveGraphBusy() override { calc_.workHost().leaveGraphBusy(); }
    void setStatus(std::string_view text) override { calc_.workHost().setStatus(text); }

private:
    Calc& calc_;
};

// Enter on a traced point: its x goes to the calculator line at the caret, or into the solver
// page's line, where Enter makes it the selected variable's value, the guess of the next solve.
void offerTracedValue(Calc& calc, double x, ui::GraphExplorer::Offer target) {
    const std::string value = numberText(x);
    if (target == ui::GraphExplorer::Offer::CalculatorLine) {
        // The page is switched first because AddInputLine takes no page argument: it serves the
        // line on view.
        calc.setCurrentPage(Calc::CalculatorPage);
        calc.AddInputLine(value);
    } else {
        calc.setCurrentPage(Calc::SolverPage);
        calc.setInputText(Calc::SolverPage, value);
    }
    // By now the current page is the target page, so one call covers both cases.
    calc.inputLineWidget(calc.currentPage())->setFocus();
}

}  // namespace

ui::GraphingCommands& attachGraphingCommands(Calc& calc) {
    // The window owns the adapter and the adapter owns the commands, so neither is deleted by
    // hand. The adapter is passed twice, as host and as parent.
    auto* page = new GraphPageAdapter(calc);
    auto* commands = new ui::GraphingCommands(*page, page);
    calc.setGraphWidget(commands->graphWindow());
    QObject::connect(&calc, &Calc::graphPadClicked, commands, &ui::GraphingCommands::clickGraphPad);
    // The window is the connection's context object, so the connection ends with it and the
    // captured reference is not used afterwards.
    QObject::connect(
        &commands->explorer(), &ui::GraphExplorer::valueOffered, &calc,
        [&calc](double x, ui::GraphExplorer::Offer target) { offerTracedValue(calc, x, target); });
    return *commands;
}

ui::GraphingCommands* graphingCommands(Calc& calc) {
    // The commands are a grandchild of the window, below the adapter; findChild searches
    // recursively by default and so still finds them.
    return calc.findChild<ui::GraphingCommands*>();
}

}  // namespace curv
