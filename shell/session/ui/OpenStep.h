#pragma once

#include <QString>
#include <functional>

#include "engine/ModeSettings.h"
#include "grapher/GraphRangeModel.h"
#include "shell/session/MemoryState.h"
#include "shell/ui/undo/EditSteps.h"

namespace curv {

class Calc;
class WindowMemory;

// The session as a memory image sees it (the pages, the settings, the range boxes as typed),
// with the graph window and tick spacings in force, which the image only holds as box texts.
struct SessionState {
    MemoryState memory;
    GraphRangeModel range;
    ModeSettings settings;
};

SessionState captureSession(const WindowMemory& memory, const GraphRangeModel& range,
                            const ModeSettings& settings);

// Loading a memory image (Open) as an undo step: undo brings back the session as it was before,
// redo the session the image gave. Both go through the window's memory target, as a load does.
class OpenStep : public DoneStep {
public:
    // afterApply runs after each undo and redo with the status text to show.
    OpenStep(Calc& calc, WindowMemory& memory, GraphRangeModel& range, SessionState before,
             SessionState after, const QString& fileName,
             std::function<void(const QString& status)> afterApply);

protected:
    void applyRedo() override;
    void applyUndo() override;

private:
    void restore(const SessionState& state);

    Calc& calc_;
    WindowMemory& memory_;
    GraphRangeModel& range_;
    SessionState before_;
    SessionState after_;
    QString fileName_;
    std::function<void(const QString&)> afterApply_;
};

}  // namespace curv
