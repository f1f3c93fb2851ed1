#pragma once

// Joins the solver page's commands to the main window.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace curv {

class Calc;
class SolverPageController;
namespace ui {
class GraphingCommands;
}

// Where the solver page's "graph" and "range" go: the graphing page's commands in the program,
// stand-ins in tests. The window has switched to the graphing page when plot is called.
// xRange gives the graph window's x range, where every root is looked for by default (the
// standard -10 to 10 without it). markRoots gets the roots of every every-root search with the
// text "graph" plots for the searched variable, to mark them on the graph picture when it shows
// that text (an empty list takes the marks of the last search away); markLineRoots does the same
// for the calculator page's search with the line it searched.
struct SolverPageLinks {
    std::function<void(std::string_view GraphEqn)> plot;
    std::function<void()> showRange;
    std::function<std::pair<double, double>()> xRange;
    std::function<void(std::string_view GraphEqn, const std::vector<double>& roots)> markRoots;
    std::function<void(std::string_view line, const std::vector<double>& roots)> markLineRoots;
};

// Creates the solver page's commands over the window (owned by it) and routes the page's Enter,
// list clicks and buttons to them; adds the every-root and systems commands of the solver page
// and the every-root command of the calculator page (keys and context menus). Call once per
// window.
SolverPageController& attachSolverController(Calc& calc, SolverPageLinks links);
// As the program joins them: "graph" and "range" go to the graphing page's commands.
SolverPageController& attachSolverController(Calc& calc, ui::GraphingCommands& graphing);

// Runs `change` as one step of the window's undo named `name`: whatever it does to the variable
// list is undone and redone at once.
void varListStep(Calc& calc, std::string_view name, const std::function<void()>& change);

}  // namespace curv
