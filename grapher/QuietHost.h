#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "grapher/GraphHost.h"
#include "solver/Solver.h"

namespace curv {

// A stand-in for the window when a search or a plot runs without one (the command line, the
// benchmarks): there are no events to yield to and no controls to lock, the status line is kept
// as text, and a stop is requested only through the flag it watches. That flag may be set from a
// signal handler, so it is a lock-free atomic; without one nothing ever stops a computation.
class QuietHost : public SolverHost, public GraphHost {
public:
    QuietHost() = default;
    explicit QuietHost(const std::atomic<bool>& stopRequest) : stopRequest_(&stopRequest) {}

    void yieldToEvents() override {}
    bool stopFlag() const override {
        return stopRequest_ && stopRequest_->load(std::memory_order_relaxed);
    }

    void DisableSolver() override { status_ = "Solving (ESC to abort), please wait..."; }
    void EnableSolver() override {}
    void enterGraphBusy() override {}
    void leaveGraphBusy() override {}
    void setStatus(std::string_view text) override { status_ = text; }

    const std::string& status() const { return status_; }  // code page 437

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    const std::atomic<bool>* stopRequest_ = nullptr;
    std::string status_;
};

}  // namespace curv
