/*
 * Serves the calculator page's commands by passing each request on to the main window. One object
 * is both the host and the holder of the commands. Text goes either to the calculator page's own
 * line or to the line of the page on view, and history changes become undo steps.
 */
#include "shell/ui/CalculatorPageAdapter.h"

#include <QObject>

#include "calculator/CalculatorPageController.h"
#include "calculator/CalculatorPageHost.h"
#include "calculator/ui/InputLine.h"
#include "shell/ui/Calc.h"
#include "shell/ui/undo/EditSteps.h"
#include "shell/ui/undo/SessionUndo.h"

namespace curv {

namespace {

// The window as the calculator page's commands see it. A step is made on the page on view: the
// key pad serves every page, so "Clear" on the solver page is a step of that page.
class CalculatorPageAdapter : public QObject, public CalculatorPageHost {
public:
    // The window is the QObject parent and deletes this object, commands included. commands_ stays
    // declared after calc_, so that calc_ is set before the commands receive *this.
    explicit CalculatorPageAdapter(Calc& calc) : QObject(&calc), calc_(calc), commands_(*this) {}

    CalculatorPageController& commands() { return commands_; }

    History& history() override { return calc_.history(); }
    const ModeSettings& settings() override { return calc_.settings(); }
    SolverHost& workHost() override { return calc_.workHost(); }

    std::string calculatorLineText() override { return calc_.inputText(Calc::CalculatorPage); }
    void setCalculatorLineText(std::string_view text) override {
        calc_.setInputText(Calc::CalculatorPage, text);
    }

    bool shownLineEmpty() override { return calc_.inputLine(calc_.currentPage()).isEmpty(); }
    void setShownLineText(std::string_view text) override {
        calc_.setInputText(calc_.currentPage(), text);
    }
    void insertInShownLine(std::string_view Text) override { calc_.AddInputLine(Text); }

    void asOneStep(std::string_view name, const std::function<void()>& change) override {
        // The length is passed because a string_view need not end in a null.
        calc_.undo().step(calc_.currentPage(),
                          QString::fromUtf8(name.data(), static_cast<int>(name.size())), change);
    }
    void recordHistoryChange(int position, std::vector<std::string> removed,
                             std::vector<std::string> inserted, int currentBefore) override {
        SessionUndo& undo = calc_.undo();
        QUndoCommand* open = undo.openStep();
        // Inside an open step the new one becomes its child and is undone with it; only a step
        // without a parent is added by itself. The current line is read here as the one after the
        // change, so the history must already be changed.
        auto* step =
            new ListEditStep(calc_.history(), calc_.currentPage(), position, std::move(removed),
                             std::move(inserted), currentBefore, calc_.history().current(), open);
        if (!open) undo.addStep(step);
    }

    void showModeDialog() override { calc_.showModeDialog(); }
    bool busy() const override { return calc_.busy(); }

private:
    Calc& calc_;
    CalculatorPageController commands_;
};

}  // namespace

CalculatorPageController& attachCalculatorController(Calc& calc) {
    return (new CalculatorPageAdapter(calc))->commands();
}

}  // namespace curv
