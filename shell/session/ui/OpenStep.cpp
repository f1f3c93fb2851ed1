/*
 * Makes opening a memory image undoable by holding the whole session as it was before and after
 * the load. Undo and redo both go through restore, which puts one of the two states back into the
 * controls, settings and graph range. The optional callback then receives a status text naming the
 * file.
 */
#include "shell/session/ui/OpenStep.h"

#include <QDir>

#include "shell/session/ui/WindowMemory.h"
#include "shell/ui/Calc.h"

namespace curv {

SessionState captureSession(const WindowMemory& memory, const GraphRangeModel& range,
                            const ModeSettings& settings) {
    return SessionState{memory.captureState(), range, settings};
}

OpenStep::OpenStep(Calc& calc, WindowMemory& memory, GraphRangeModel& range, SessionState before,
                   SessionState after, const QString& fileName,
                   std::function<void(const QString&)> afterApply)
    : DoneStep(-1, QStringLiteral("Open ") + fileName),
      calc_(calc),
      memory_(memory),
      range_(range),
      before_(std::move(before)),
      after_(std::move(after)),
      fileName_(fileName),
      afterApply_(std::move(afterApply)) {}

void OpenStep::restore(const SessionState& state) {
    const MemoryState& s = state.memory;
    MemoryTarget& target = memory_;
    target.setEquationList(s.eqnList);
    target.setCalcInput(s.calcInput);
    target.setHistory(s.history);
    // Follows setHistory, which leaves nothing selected; the variable list and its selection need
    // the same order.
    target.selectHistory(s.historyIndex);
    target.setVarList(s.varList);
    target.selectVariable(s.varListIndex);
    // Last: selecting a variable line may have shown its value in the line.
    target.setSolverInput(s.solverInput);
    // The settings are replaced first, so the dialog refresh on the next line shows the restored
    // values.
    calc_.settings() = state.settings;
    calc_.modeDialogShowSettings();
    range_ = state.range;
    // The range was assigned directly, not through the target's box edits, so the graph is marked
    // for redrawing here.
    calc_.setGraphDirty(true);
}

void OpenStep::applyUndo() {
    restore(before_);
    if (afterApply_)
        afterApply_(QStringLiteral("Undone: loading memory image from: ") +
                    QDir::toNativeSeparators(fileName_));
}

void OpenStep::applyRedo() {
    restore(after_);
    if (afterApply_)
        afterApply_(QStringLiteral("Loaded memory image from: ") +
                    QDir::toNativeSeparators(fileName_));
}

}  // namespace curv
