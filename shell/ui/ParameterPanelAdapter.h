#pragma once

// Joins the parameter panel to the main window: F6 and the variable list's context menu open it
// beside the window, the panel solves on the window's variable list and busy state, and it plots
// on the graphing page's picture when that shows the solver's graph.

namespace curv {

class Calc;
class ParameterPanel;
namespace ui {
class GraphingCommands;
}

// Creates the panel (hidden, owned by the window) and the command that opens it. Call once per
// window.
ParameterPanel& attachParameterPanel(Calc& calc, ui::GraphingCommands& graphing);

}  // namespace curv
