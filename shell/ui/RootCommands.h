#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace curv {

class Calc;
class SolverPageController;

// The commands beside the designed ones that find every root and solve systems, as actions with
// keys and in context menus:
//   solver page, Ctrl+R and the variable list's menu: every root of the selected variable
//   solver page, Ctrl+Shift+E and the variable list's menu: the system of equations dialog
//   calculator page, Ctrl+R: every root of the calculator line's equation in x
// Both every-root commands look in the graph's x range, as `xRange` gives it (the standard -10
// to 10 without it). The calculator page's roots go to `markLineRoots` with the line that was
// searched, to be marked on the graph picture when it shows that equation.
void attachRootCommands(Calc& calc, SolverPageController& solver,
                        std::function<std::pair<double, double>()> xRange,
                        std::function<void(std::string_view line, const std::vector<double>& roots)>
                            markLineRoots = {});

}  // namespace curv
