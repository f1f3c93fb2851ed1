#pragma once

#include <vector>

#include "calculator/History.h"

namespace curv {

class CalculatorPageHost;

// "Del": removes the selected line; the line after it moves into its place and stays selected,
// or the new last line when the last one went. With nothing selected nothing happens.
void deleteSelectedLine(History& history);

// The calculator page's commands: Enter in InputLine(0), the key pad's "Clear", "Entry" and
// "Del", and the page's one shown button, "mode". The host keeps the history, the input lines,
// the busy state and the undo; this object only acts on them, and tells the undo what each
// command changed.
class CalculatorPageController {
public:
    // CalcPad indices; every button but "mode" is hidden and does nothing.
    enum Pad { ModeButton = 5 };

    explicit CalculatorPageController(CalculatorPageHost& host) : host_(host) {}

    // Logs the line in the history, evaluates or solves it, and empties the line: one step.
    void enterLine();
    // A first "Clear" empties the shown line; on an empty line it clears the history.
    void clear();
    // The selected history line's value goes in at the caret of the shown line.
    void entry();
    // "Del" acts only where the history is on view; the window disables it elsewhere.
    void deleteLine();
    void clickPad(int index);
    // Every root in [From, To] (the window passes the graph's x range) of the equation in x on
    // the calculator line, listed in the history like a solve's answer; the line is emptied: one
    // step. Nothing while a search or a plot runs. Gives the roots listed, ascending.
    std::vector<double> listRoots(double From, double To);

private:
    // After lines were appended to a history that had `count` lines, `current` selected.
    void finishAppend(const History& history, int count, int current);

    CalculatorPageHost& host_;
};

}  // namespace curv
