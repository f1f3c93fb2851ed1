#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "solver/EquationSystem.h"

namespace curv {

class SolverPageHost;

// The solver page's commands: Enter in InputLine(2), the selection of the variable list (the
// selected line's value goes into the input line, wholly selected) and the page's buttons
// "graph", "solve", "mode" and "range". The host keeps the list, the input line, the busy state,
// the stop request and the undo; this object only acts on them, and tells the undo which of its
// commands are steps (Enter and "solve").
class SolverPageController : public QObject {
    Q_OBJECT
public:
    enum Pad { GraphButton = 0, SolveButton = 1, ModeButton = 2, RangeButton = 3 };

    explicit SolverPageController(SolverPageHost& host, QObject* parent = nullptr);

    void enterLine();
    void showSelectedValue();
    // A click on the variable list, or its selection set: the selected line's value is shown.
    void clickVarList();
    // With no line of the variable list selected no command of the page acts.
    void clickPad(int index);
    void solve();
    void graph();

    // Every root of the equation for the selected variable: asks for the interval (proposing
    // [From, To], the graph's x range), searches it, lists the roots, and writes the one chosen
    // into the variable's line as one step. Nothing while a search or plot runs.
    void findRoots(double From, double To);

    // Solves the equations together for the unknowns from the start values, every other name
    // held at its line's value, and on success writes each unknown's value into its line, as one
    // step. The status line tells the outcome ("Done", the residual, or why nothing was written).
    SystemResult solveSystem(const std::vector<std::string>& equations,
                             const std::vector<std::string>& unknowns,
                             const std::vector<double>& start);

private:
    SolverPageHost& host_;
};

}  // namespace curv
