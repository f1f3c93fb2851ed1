#include "shell/ui/CommandTips.h"

#include <array>
#include <cstddef>

namespace curv::tips {

namespace {

constexpr const char* kMode =
    "mode: opens Mode Settings: degrees or radians, Show all work, the "
    "solver's and the plot's accuracy, the look of graphs";
constexpr const char* kRange =
    "range: opens Graphing Range: the x and y window, the spacing of "
    "the axis ticks and the \u0398 range of polar curves";

constexpr std::array<const char*, 8> kCalcPad = {
    nullptr, nullptr, nullptr, nullptr, nullptr, kMode, nullptr, nullptr,
};

constexpr std::array<const char*, 8> kGraphPad = {
    "function: back to the equation list",
    kMode,
    nullptr,
    kRange,
    nullptr,
    nullptr,
    "print: prints the graph on a landscape page\nKey: Esc stops it",
    "graph: draws the equations of the list, or shows the last graph when nothing changed; "
    "pressed again, draws anew\nKey: Esc stops a long plot",
};

constexpr std::array<const char*, 6> kSolverPad = {
    "graph: plots left minus right over the selected variable, the others at their values; "
    "where the curve crosses 0, the equation holds\nKey: Esc stops a long plot",
    "solve: solves the equation for the selected variable, the others at their values, and "
    "writes the answer into its line\nKey: Esc stops a long search",
    kMode,
    kRange,
    nullptr,
    nullptr,
};

constexpr std::array<const char*, 3> kTabs = {
    "Calculator: work out expressions and solve equations in x, with a history of answers",
    "Graphing: a list of equations to plot, one a line, and the graph",
    "Solver: solve a formula for any one of its variables",
};

constexpr std::array<const char*, 3> kInputLines = {
    "Type an expression, or an equation in x to solve, and press Enter.\n"
    "On an empty line * + / = ^ start from the selected answer. F1: the notation",
    "One equation a line: y=\u2026, x=\u2026, r=\u2026 (polar) or an equation in x and y; "
    "a restriction after a comma, ' starts a comment.\nF1: the notation",
    "With EQN: selected, type an equation and press Enter; with a variable selected, type its "
    "value.\nUp and Down move the selection. F1: the notation",
};

template <std::size_t N>
const char* at(const std::array<const char*, N>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return nullptr;
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

const char* calcPad(int index) {
    return at(kCalcPad, index);
}
const char* graphPad(int index) {
    return at(kGraphPad, index);
}
const char* solverPad(int index) {
    return at(kSolverPad, index);
}
const char* pageTab(int page) {
    return at(kTabs, page);
}
const char* inputLine(int page) {
    return at(kInputLines, page);
}

}  // namespace curv::tips
