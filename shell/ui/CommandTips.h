#pragma once

// Tool tips of the window's commands, UTF-8: what each does, and the key that does the same where
// there is one. nullptr for the hidden buttons of the page rows.

namespace curv::tips {

const char* calcPad(int index);    // CalcPad(0..7)
const char* graphPad(int index);   // GraphPad(0..7)
const char* solverPad(int index);  // SolverPad(0..5)
const char* pageTab(int page);     // 0 calculator, 1 graphing, 2 solver
const char* inputLine(int page);   // InputLine(page)

inline constexpr const char* OpenMemory =
    "Open: loads a memory image (.mem): all three pages, "
    "the graph range and the mode settings";
inline constexpr const char* SaveMemory =
    "Save: writes the whole working state to a memory image (.mem)";
inline constexpr const char* StopCalc = "Stop: ends the running solve, plot or print\nKey: Esc";
inline constexpr const char* ExitProgram = "Exit: saves the state to CURVIM.MEM and ends";

}  // namespace curv::tips
