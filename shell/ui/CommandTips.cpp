/*
 * Looks up fixed tool tip texts by page number and gives nullptr for a number outside the table.
 */
#include "shell/ui/CommandTips.h"

#include <array>
#include <cstddef>

namespace curv::tips {

namespace {

constexpr std::array<const char*, 3> kTabs = {
    "Calculator: work out expressions and solve equations in x, with a history of answers",
    "Graphing: a list of equations to plot, one a line, and the graph",
    "Solver: solve a formula for any one of its variables",
};

// Adjacent literals join into one text, so only the commas after whole tips separate the three
// entries. A comma lost there would merge two tips and leave the last entry null.
constexpr std::array<const char*, 3> kInputLines = {
    "Type an expression, or an equation in x to solve, and press Enter.\n"
    "On an empty line * + / = ^ start from the selected answer. F1: the notation\n"
    "Ctrl+R: every root of the equation in x in the graph's x range",
    "One equation a line: y=\u2026, x=\u2026, r=\u2026 (polar) or an equation in x and y; "
    "a restriction after a comma, ' starts a comment.\nF1: the notation",
    "With EQN: selected, type an equation and press Enter; with a variable selected, type its "
    "value.\nUp and Down move the selection. F1: the notation\n"
    "Ctrl+R: every root of the selected variable; Ctrl+Shift+E: a system of equations",
};

template <std::size_t N>
const char* at(const std::array<const char*, N>& table, int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // entries, 2 is the last valid index and 3 gives nullptr.
    if (index < 0 || static_cast<std::size_t>(index) >= N) return nullptr;
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

const char* pageTab(int page) {
    return at(kTabs, page);
}
const char* inputLine(int page) {
    return at(kInputLines, page);
}

}  // namespace curv::tips
