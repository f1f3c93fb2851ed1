#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "grapher/GraphHost.h"
#include "shell/BusyState.h"
#include "solver/Solver.h"

namespace curv {

class WorkProgress;

// The window as the host of every search and plot it runs, whichever page starts it: the busy
// state with its stop flag, the status line, the progress shown beside it, and the event loop
// the work yields to.
class WorkHost final : public SolverHost, public GraphHost {
public:
    // status shows code page 437 text on the status line and repaints it at once.
    WorkHost(BusyState& busy, WorkProgress& progress, std::function<void(std::string_view)> status);

    void yieldToEvents() override;
    bool stopFlag() const override { return busy_.stopFlag(); }
    void DisableSolver() override { busy_.enter(BusyState::Kind::Search); }
    void EnableSolver() override { busy_.leave(); }
    void enterGraphBusy() override { busy_.enter(BusyState::Kind::Plot); }
    void leaveGraphBusy() override { busy_.leave(); }
    void setStatus(std::string_view text) override { status_(text); }
    void plotProgress(double fraction) override;
    // The Stop button's request: the running work gives up at its next poll.
    void requestStop() { busy_.requestStop(); }
    void searchProgress(std::uint64_t done, std::uint64_t total) override;

private:
    BusyState& busy_;
    WorkProgress& progress_;
    std::function<void(std::string_view)> status_;
};

}  // namespace curv
