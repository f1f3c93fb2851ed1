#pragma once

// Tool tips of the window's tabs, input lines and buttons beside the pages, UTF-8: what each does,
// and the key that does the same where there is one. The pages' own commands have theirs in their
// tables (PageCommands.h).

namespace curv::tips {

const char* pageTab(int page);    // 0 calculator, 1 graphing, 2 solver
const char* inputLine(int page);  // InputLine(page)

inline constexpr const char* OpenMemory =
    "Open: loads a memory image (.mem): all three pages, "
    "the graph range and the mode settings";
inline constexpr const char* SaveMemory =
    "Save: writes the whole working state to a memory image (.mem)";
inline constexpr const char* StopCalc = "Stop: ends the running solve, plot or print\nKey: Esc";
inline constexpr const char* ExitProgram = "Exit: saves the state to CURVIM.MEM and ends";

}  // namespace curv::tips
