#pragma once

// The commands of each page's row of eight slots, one table per page: what the button says, where
// it sits, whether it is shown, its tool tip, what a screen reader calls it and says of it, and
// its shortcut. Each page makes one QAction per command from its table; the button shows and
// triggers that action.

#include <span>

namespace curv::pagecommands {

struct Command {
    const char* objectName;      // the button's; nullptr where the row has no such index
    const char* text;            // the caption
    int slot;                    // 1 (leftmost) to 8
    bool shown;                  // hidden buttons exist but are never shown
    const char* toolTip;         // UTF-8; nullptr for the hidden buttons
    const char* accessibleName;  // nullptr: the caption says it
    const char* description;     // what it does, for a screen reader
    const char* shortcut;        // a key sequence in portable text; "" for none
};

// CalcPad(0..7), GraphPad(0..7) and SolverPad(0..5), by index.
std::span<const Command> calculatorPage();
std::span<const Command> graphingPage();
std::span<const Command> solverPage();

// The window's own commands beside the pages (their slot is unused), in this order.
enum WindowCommand { OpenMemory, SaveMemory, StopCalc, Exit };
std::span<const Command> window();

}  // namespace curv::pagecommands
