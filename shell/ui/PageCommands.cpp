/*
 * Describes the command buttons as constant tables, one for each page and one for the window, and
 * hands them out as spans. Position in a table is the button's index, while the slot field says
 * where it sits in the row, so the two orders are independent. Hidden commands stay in the tables
 * to keep the indexes of the others unchanged.
 */
#include "shell/ui/PageCommands.h"

#include <array>

namespace curv::pagecommands {

namespace {

// Shared by the mode commands of all three pages, so a change of wording here shows on each of
// them.
constexpr const char* kMode =
    "mode: opens Mode Settings: degrees or radians, Show all work, the "
    "solver's and the plot's accuracy, the look of graphs";
// Shared by the graphing and solver pages; the calculator row has no range command.
constexpr const char* kRange =
    "range: opens Graphing Range: the x and y window, the spacing of "
    "the axis ticks and the \u0398 range of polar curves";

// Only "mode" is shown; the others keep their places in the row.
constexpr std::array<Command, 8> kCalculator = {{
    {"CalcPad0", "calculus", 5, false, nullptr, nullptr, "Calculus functions (not available)", ""},
    {"CalcPad1", "math", 6, false, nullptr, nullptr, "Math functions (not available)", ""},
    {"CalcPad2", "constant", 1, false, nullptr, nullptr, "Constants (not available)", ""},
    {"CalcPad3", "convert", 3, false, nullptr, nullptr, "Unit conversion (not available)", ""},
    {"CalcPad4", "boolean", 4, false, nullptr, nullptr, "Boolean operations (not available)", ""},
    {"CalcPad5", "mode", 2, true, kMode, "Mode settings", "Show the Mode Settings dialog", ""},
    {"CalcPad6", "print", 7, false, nullptr, nullptr, "Print (not available)", ""},
    {"CalcPad7", "catalog", 8, false, nullptr, nullptr, "Function catalog (not available)", ""},
}};

// The slots run 1 to 8 without a repeat, but not in index order: trace has index 2 and slot 4,
// range has index 3 and slot 3. Moving a button means changing its slot; moving its row in the
// table would change its index instead. The hidden commands have no tool tip.
constexpr std::array<Command, 8> kGraphing = {{
    {"GraphPad0", "function", 1, true, "function: back to the equation list", "Function list",
     "Show the equation list again", ""},
    {"GraphPad1", "mode", 2, true, kMode, "Mode settings", "Show the Mode Settings dialog", ""},
    {"GraphPad2", "trace", 4, false, nullptr, nullptr, "Trace (not available)", ""},
    {"GraphPad3", "range", 3, true, kRange, "Graph range", "Show the Graphing Range dialog", ""},
    {"GraphPad4", "eval", 5, false, nullptr, nullptr, "Evaluate (not available)", ""},
    {"GraphPad5", "math", 6, false, nullptr, nullptr, "Math (not available)", ""},
    {"GraphPad6", "print", 7, true,
     "print: prints the graph on a landscape page\nKey: Esc stops it", "Print graph",
     "Print the graph on the default printer", ""},
    {"GraphPad7", "graph", 8, true,
     "graph: draws the equations of the list, or shows the last graph when nothing changed; "
     "pressed again, draws anew\nKey: Esc stops a long plot",
     "Graph", "Show the graph of the equation list, plotting it when needed", ""},
}};

// The row has no index 4.
constexpr std::array<Command, 6> kSolver = {{
    {"SolverPad0", "graph", 8, true,
     "graph: plots left minus right over the selected variable, the others at their values; "
     "where the curve crosses 0, the equation holds\nKey: Esc stops a long plot",
     "Graph equation", "Graph the equation over the selected variable", ""},
    {"SolverPad1", "solve", 1, true,
     "solve: solves the equation for the selected variable, the others at their values, and "
     "writes the answer into its line\nKey: Esc stops a long search",
     "Solve", "Solve the equation for the selected variable", ""},
    {"SolverPad2", "mode", 2, true, kMode, "Mode settings", "Show the Mode Settings dialog", ""},
    {"SolverPad3", "range", 3, true, kRange, "Graph range", "Show the Graphing Range dialog", ""},
    {nullptr, "", 0, false, nullptr, nullptr, nullptr, ""},
    {"SolverPad5", "trace", 4, false, nullptr, nullptr, "Trace (not available)", ""},
}};

// The rows must stay in the order of the WindowCommand enum, which serves as the index: StopCalc
// is 2 and has to find the third row. Slot 0 lies outside the 1 to 8 of a page row, as these
// buttons do not sit in one.
constexpr std::array<Command, 4> kWindow = {{
    {"OpenMemory", "Open", 0, true,
     "Open: loads a memory image (.mem): all three pages, the graph range and the mode settings",
     nullptr, "Open a memory image file", ""},
    {"SaveMemory", "Save", 0, true, "Save: writes the whole working state to a memory image (.mem)",
     nullptr, "Save the session as a memory image file", ""},
    // Escape stops too, through the window's key preview: it reaches the focused control
    // whenever nothing runs, which a shortcut would not let it do.
    {"StopCalc", "Stop", 0, true, "Stop: ends the running solve, plot or print\nKey: Esc", nullptr,
     "Stop the running computation (also Escape)", ""},
    {"Exit", "Exit", 0, true, "Exit: saves the state to CURVIM.MEM and ends", nullptr,
     "Save the session to CURVIM.MEM and quit", ""},
}};

}  // namespace

// A view of a table with static storage, so the span and the strings in it remain valid for the
// whole run and nobody has to free them.
std::span<const Command> window() {
    return kWindow;
}

// Eight entries, and the index equals the digit in the object name: entry 5 is CalcPad5, the mode
// command, placed in slot 2.
std::span<const Command> calculatorPage() {
    return kCalculator;
}
// Eight entries, of which 2, 4 and 5 are hidden, so a caller that builds visible buttons has to
// look at the shown flag.
std::span<const Command> graphingPage() {
    return kGraphing;
}
// Six entries, with a placeholder at index 4 that keeps SolverPad5 at index 5. Its object name and
// description are nullptr, so a loop over the table has to test for that before using them. No
// command here takes slots 5 to 7.
std::span<const Command> solverPage() {
    return kSolver;
}

}  // namespace curv::pagecommands
