#pragma once

// What the calculator page's commands need from the window they work in. The window implements
// it with a small adapter; tests can stand in for it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/History.h"
#include "engine/ModeSettings.h"
#include "solver/Solver.h"

namespace curv {

class CalculatorPageHost {
public:
    virtual ~CalculatorPageHost() = default;

    // TextWindow, the history.
    virtual History& history() = 0;
    virtual const ModeSettings& settings() = 0;
    // What a solve started from the calculator line runs under: busy state, stop, status line.
    virtual SolverHost& workHost() = 0;

    // InputLine(0), the calculator line (code page 437 text).
    virtual std::string calculatorLineText() = 0;
    virtual void setCalculatorLineText(std::string_view text) = 0;

    // The input line of the page on view, which the key pad serves: "Clear" and "Entry" act on
    // it whichever page that is.
    virtual bool shownLineEmpty() = 0;
    virtual void setShownLineText(std::string_view text) = 0;
    // AddInputLine: text in at the caret, the caret after it.
    virtual void insertInShownLine(std::string_view Text) = 0;

    // Undo. `change` runs as one step called `name`: the edits of the input lines it makes and
    // the history changes it records undo together.
    virtual void asOneStep(std::string_view name, const std::function<void()>& change) = 0;
    // A change of the history, made already: the lines `removed` at `position` became
    // `inserted`, and the selection, `currentBefore` before, is where the history has it now.
    // Inside asOneStep it belongs to that step, else it is a step of its own.
    virtual void recordHistoryChange(int position, std::vector<std::string> removed,
                                     std::vector<std::string> inserted, int currentBefore) = 0;

    virtual void showModeDialog() = 0;

    // True while a search, a plot or a print runs: the commands beside the page's buttons, which
    // the busy state does not disable, then do nothing.
    virtual bool busy() const { return false; }
};

}  // namespace curv
