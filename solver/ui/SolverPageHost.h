#pragma once

// What the solver page's commands need from the window they work in. The window implements it
// with a small adapter; tests can stand in for it.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/LineList.h"
#include "solver/AllRoots.h"
#include "solver/Solver.h"

namespace curv {

class SolverPageHost : public SolverHost {
public:
    // VarList, the page's variable list.
    virtual LineList& varList() = 0;

    // InputLine(2), the page's input line (code page 437 text).
    virtual std::string solverLineText() = 0;
    virtual void setSolverLineText(std::string_view text) = 0;
    virtual void selectInSolverLine(int start, int length) = 0;
    virtual void focusSolverLine() = 0;

    // Settings and the "Show all work" sink, as an evaluation needs them.
    virtual EvalContext evalContext() = 0;
    virtual void showModeDialog() = 0;
    virtual void showRangeDialog() = 0;
    // "graph": switches to the graphing page and plots GraphEqn there on the graph picture, as
    // the graphing page's own "graph" does when it must redraw.
    virtual void graphOnGraphingPage(std::string_view GraphEqn) = 0;

    // Undo. `change` runs as one step called `name`: the edits of the input line it makes and
    // its changes of the variable list undo together.
    virtual void asOneStep(std::string_view name, const std::function<void()>& change) = 0;
    // `change` shows a list line's value in the solver's line, as a click on the line does: a run
    // of such changes undoes as one step. Nothing happens while a step is undone or redone, which
    // puts the solver's line back itself.
    virtual void asShownValue(const std::function<void()>& change) = 0;

    // True while a search, a plot or a print runs: the commands beside the page's buttons, which
    // the busy state does not disable, then do nothing.
    virtual bool busy() const { return false; }

    // ---- every root in an interval ----
    // Asks for the interval, FROM and TO holding the proposal (the graph's x range) on the way
    // in and the user's choice on the way out; false: cancelled. The window asks with a dialog.
    virtual bool askRootInterval(double& /*From*/, double& /*To*/) { return false; }
    // Lists the roots found for the variable `name` where the user can read and copy them;
    // gives the index of the root the user chose to write into the variable's line, or -1.
    virtual int chooseRoot(std::string_view /*name*/, const RootSearch& /*search*/) { return -1; }
    // The roots a search found (none when it could not run), for the graph: GraphEqn is the text
    // the page's "graph" plots for the searched variable. The window marks them on the graph
    // picture when it shows that text, and takes away the marks of an earlier search.
    virtual void rootsFound(std::string_view /*GraphEqn*/, const RootSearch& /*search*/) {}
};

}  // namespace curv
