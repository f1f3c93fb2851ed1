#pragma once

#include <QString>
#include <map>

#include "shell/session/MemoryState.h"
#include "shell/session/ui/MemoryFile.h"

namespace curv {

class Calc;
class GraphRangeModel;

// SaveMemory and LoadMemory on the main window: the state of the three pages, five mode settings
// and the Graphing Range dialog's boxes go to and come from a memory image file. A load hands
// every value to its control as the user's own edit would, so the window's change handling runs:
// the equation list and the range boxes mark the graph dirty, a selected variable line fills the
// solver's input line.
//
// A file that exists but was not loaded (unreadable, or no memory image) is remembered by the
// file it stands for, with the name it will be kept under; the next save of that file first moves
// it there, so no file the program did not read is ever overwritten.
class WindowMemory : public MemoryTarget {
public:
    WindowMemory(Calc& calc, GraphRangeModel& range);

    MemoryState captureState() const;
    MemoryFileSave SaveMemory(const QString& FileName);
    // Nothing is applied unless the whole file could be read. A file that was not loaded gets
    // its keepAs name here.
    MemoryFileLoad LoadMemory(const QString& FileName);
    // The save before the program ends: when the image cannot hold the whole history, all of it
    // goes into a text file beside the image first (historyKeptIn, or historyNotKept on failure).
    MemoryFileSave saveAtEnd(const QString& FileName);
    // How the file a name stands for is now against what this window last read from it or wrote
    // to it (Unknown for a file it never did).
    DiskChange changeOnDisk(const QString& FileName) const;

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
    void markGraphDirtyIf(bool changed);
    MemoryFileSave saveState(const QString& fileName, const MemoryState& state);

    struct PendingKeep {
        KeepReason reason;
        QString keepAs;
    };

    Calc& calc_;
    GraphRangeModel& range_;
    std::map<QString, PendingKeep> pendingKeeps_;  // by the file a name stands for
    // Each file as this window last read or wrote it, by the file a name stands for.
    std::map<QString, FileFingerprint> known_;
};

}  // namespace curv
