#pragma once

#include <functional>
#include <utility>

namespace curv {

class Calc;
class SolverPageController;

// The commands beside the designed ones that find every root and solve systems, as actions with
// keys and in context menus:
//   solver page, Ctrl+R and the variable list's menu: every root of the selected variable
//   solver page, Ctrl+Shift+E and the variable list's menu: the system of equations dialog
//   calculator page, Ctrl+R: every root of the calculator line's equation in x
// Both every-root commands look in the graph's x range, as `xRange` gives it (the standard -10
// to 10 without it).
void attachRootCommands(Calc& calc, SolverPageController& solver,
                        std::function<std::pair<double, double>()> xRange);

}  // namespace curv
