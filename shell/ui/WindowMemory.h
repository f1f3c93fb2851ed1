#pragma once

#include <QString>

#include "shell/MemoryState.h"
#include "shell/ui/MemoryFile.h"

namespace curv {

class Calc;
class GraphRangeModel;

// SaveMemory and LoadMemory on the main window: the state of the three pages, five mode settings
// and the Graphing Range dialog's boxes go to and come from a memory image file. A load hands
// every value to its control as the user's own edit would, so the window's change handling runs:
// the equation list and the range boxes mark the graph dirty, a selected variable line fills the
// solver's input line.
class WindowMemory : public MemoryTarget {
public:
    WindowMemory(Calc& calc, GraphRangeModel& range);

    MemoryState captureState() const;
    MemoryFileSave SaveMemory(const QString& FileName);
    // Nothing is applied unless the whole file could be read.
    MemoryFileLoad LoadMemory(const QString& FileName);

    void setEquationList(const std::string& text) override;
    void setCalcInput(const std::string& text) override;
    void setHistory(const std::vector<std::string>& lines) override;
    void setRadian(bool radian) override;
    void setShowWork(bool on) override;
    void setEqnAccText(const std::string& text) override;
    void setRangeBox(RangeBox box, const std::string& text) override;
    void setGraphRange(double xMin, double xMax, double yMin, double yMax) override;
    void setAxisSpacing(float xScale, float yScale) override;
    void setGraphAccText(const std::string& text) override;
    void setShowCoord(bool on) override;
    void setSolverInput(const std::string& text) override;
    void setVarList(const std::vector<std::string>& lines) override;
    void selectHistory(int index) override;
    void selectVariable(int index) override;

private:
    void settingsChanged();

    Calc& calc_;
    GraphRangeModel& range_;
};

}  // namespace curv
