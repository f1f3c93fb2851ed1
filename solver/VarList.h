#pragma once

// The solver page without its widgets: the variable list `VarList` and what the page's Enter key
// and its "solve" and "graph" buttons do to it.
//
// The list is a line list with a current index (the same shape as the calculator history,
// `LineList`):
//   line 0       "EQN:" followed by the equation exactly as typed
//   lines 1..    one "name=value" line per variable of the equation, in order of first appearance
//   last         "eqn=" when the equation has no "=": a pseudo-variable standing for its value
// All text is code page 437.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/LineList.h"
#include "solver/Solver.h"

namespace curv {

// At most this many variable lines follow the equation line ("eqn=" may come as one more).
inline constexpr int kMaxVariableLines = 254;

// ---- Names in equation text -----------------------------------------------------------------

// Where one name stands in a text.
struct NameSpan {
    std::size_t pos = 0;
    std::size_t length = 0;
};

// Every name in the text, left to right. A name is a run of characters that are neither operators,
// brackets, blanks nor the glyphs √ ² ± π ≤ ≥; it never begins with a digit but may hold digits
// after its first character. Number literals (‹3.5›, ‹.5›, ‹2E5›, ‹1E-3›) are skipped whole, so
// their fraction or exponent never reads as a name. Function names and "e" are names here too;
// isVariableName tells them apart. Listing and substitution both use this one scan, so a name is
// always matched whole: a variable ‹s› is not found inside ‹sin› or ‹s2›.
std::vector<NameSpan> findNames(std::string_view text);

// False for the names that carry a meaning of their own: "e", "E" and the function names.
bool isVariableName(std::string_view name);

// ---- Lines of the list ------------------------------------------------------------------------

// A line splits at its first separator, a colon or "=", whichever comes first ("EQN:a=b" at the
// colon, "a=3:4" at the "="). A line with neither has no name and its whole text as value text.
struct VarLineParts {
    std::string_view name;       // text before the separator
    std::string_view valueText;  // text after it, untrimmed
    std::size_t prefixLength;    // name and separator: what a new value is written after
    bool hasSeparator;
};
VarLineParts splitVarLine(std::string_view line);

// The value of a line: the leading number of its value text (empty or non-numeric reads as 0).
double varLineValue(std::string_view line);

// ---- Commands -----------------------------------------------------------------------------------

// Rebuilds the list from an equation: "EQN:" + text, a line per variable, "eqn=" when the text has
// no "=". Selects line 1, or the equation line when no variable is listed. With more ")" than "("
// the list keeps only the equation line, nothing is selected and CalcError::Unbalanced is returned.
CalcError ListVariables(std::string_view text, LineList& list);

// Enter in the page's input line. With the equation line selected, or nothing selected, the typed
// text becomes the new equation. Otherwise the selected line gets the typed text as its value and
// the selection moves on to the next line (it stays on the last line). The caller empties the
// input line afterwards.
void EnterSolverLine(std::string_view typed, LineList& list);

// The index of the line that "solve" and "graph" work on, or -1 when they have nothing to do:
// nothing selected, only the equation line in the list, or a selected line without a name.
int solverTarget(const LineList& list);

// The equation for "solve" and "graph" with line `selected` chosen as the unknown: the equation
// line's text (with "=eqn" appended when it has no "="), the chosen name turned into "x" and every
// other listed name replaced by "(" + its value + ")", all in one pass over whole names. With the
// equation line chosen, the equation's own x is the unknown and a line named "x" is not used.
std::string BuildSolverEquation(const LineList& list, int selected);

// The text "graph" plots: "y=" + the built equation, read by the plotter as left minus right side
// over the chosen variable. Empty when "graph" has nothing to do.
std::string SolverGraphText(const LineList& list);

struct SolverPageSolve {
    bool ran = false;  // false: nothing to do (see solverTarget)
    int line = -1;     // the line that received the answer (or had its value cleared)
    CalcError error = CalcError::None;
};

// "solve": builds and prepares the equation, runs the root finder from the chosen line's value
// (0 for the equation line) between -1E+99 and +1E+99, then writes the answer after the line's
// "=" (number text form) or, when the search failed, clears the value and sets the status text.
// The line that received the answer is selected. With the equation line chosen, that line becomes
// its text up to and including its first "=" (nothing when it has none) followed by the answer (or
// by nothing when the search failed). When the list was rebuilt or the line renamed while the
// search yielded, the answer is dropped.
SolverPageSolve SolveSelected(LineList& list, const EvalContext& ctx, SolverHost& host);

}  // namespace curv
