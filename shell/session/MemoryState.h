#pragma once

// Between the window's state and the memory image: which texts a save stores as numbers, and in
// which order a load hands each value back to its control.

#include <array>
#include <string>
#include <vector>

#include "engine/ModeSettings.h"
#include "grapher/RangeBoxTexts.h"
#include "shell/session/MemoryImage.h"

namespace curv {

// What a save reads from the window: the controls' texts as they are at this moment.
struct MemoryState {
    std::string eqnList;    // InputLine(1), its line breaks as CR LF
    std::string calcInput;  // InputLine(0)
    std::vector<std::string> history;
    int historyIndex = -1;
    std::string solverInput;  // InputLine(2)
    std::vector<std::string> varList;
    int varListIndex = -1;
    bool radian = false;  // TrigMode(0) selected
    bool showWork = false;
    std::string eqnAcc{kStandardEqnAcc};
    std::string graphAcc{kStandardGraphAcc};
    bool showCoord = true;
    // The boxes as typed, which need not be the range in force on the graph.
    std::array<std::string, kRangeBoxCount> rangeBoxes = standardRangeTexts();
};

// The image of a state: every box and accuracy text read by the leading-number rule, the two
// accuracies rounded (halves to even) and clamped to the signed 16-bit range.
MemoryImage imageFromState(const MemoryState& state);

// Where a load puts what it read. Each call must act as the user's own edit of that control
// would: the equation list and the x and y boxes mark the graph dirty, selecting a variable line
// shows its value in InputLine(2).
class MemoryTarget {
public:
    virtual ~MemoryTarget() = default;
    virtual void setEquationList(const std::string& text) = 0;  // InputLine(1)
    virtual void setCalcInput(const std::string& text) = 0;     // InputLine(0)
    // Empties the history and appends the lines; nothing is selected.
    virtual void setHistory(const std::vector<std::string>& lines) = 0;
    virtual void setRadian(bool radian) = 0;  // selects TrigMode(0), else TrigMode(1)
    virtual void setShowWork(bool on) = 0;
    virtual void setEqnAccText(const std::string& text) = 0;
    virtual void setRangeBox(RangeBox box, const std::string& text) = 0;
    // The window in force on the graph, as the range dialog's OK sets it.
    virtual void setGraphRange(double xMin, double xMax, double yMin, double yMax) = 0;
    virtual void setAxisSpacing(float xScale, float yScale) = 0;  // XScale, YScale
    virtual void setGraphAccText(const std::string& text) = 0;
    virtual void setShowCoord(bool on) = 0;
    virtual void setSolverInput(const std::string& text) = 0;  // InputLine(2)
    // Empties VarList and appends the lines; nothing is selected.
    virtual void setVarList(const std::vector<std::string>& lines) = 0;
    virtual void selectHistory(int index) = 0;   // -1 clears the selection
    virtual void selectVariable(int index) = 0;  // -1 clears the selection
};

// Hands what a read found to the target, in this order: equation list; calculator input line
// and history; angle unit, "Show all work", Eqn accuracy, the three Θ boxes, the graph window,
// the y and x minimum and maximum boxes, the tick spacings with their boxes, Graphing accuracy,
// "Show coordinates"; then, for a file of a version above 0, the solver input line and variable
// list, the history selection and the variable selection. A stored index of 0 is not restored;
// an index beyond its list selects nothing. Parts the file did not hold are left alone, and so
// are range values that are not finite numbers (tick spacings: not finite in single precision).
// A foreign file (not a memory image) hands over nothing.
void applyMemoryImage(const LoadedMemoryImage& image, MemoryTarget& target);

}  // namespace curv
