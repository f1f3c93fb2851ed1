#pragma once

// Joins the grapher's picture, range dialog and command row to the main window's graphing page.

namespace curv {

class Calc;
namespace ui {
class GraphingCommands;
}

// Creates the graphing page's commands (owned by the window), puts the graph picture into page 1
// and routes the page's command buttons to them. Call once per window.
ui::GraphingCommands& attachGraphingCommands(Calc& calc);

// The commands attached to the window, or nullptr before attachGraphingCommands.
ui::GraphingCommands* graphingCommands(Calc& calc);

}  // namespace curv
