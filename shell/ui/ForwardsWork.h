#pragma once

// A page's host whose searches run on the window's work host: the polling and busy-state part of
// the host interface, passed on as it is.

#include <cstdint>
#include <string_view>

#include "shell/ui/Calc.h"

namespace curv {

template <typename Host>
class ForwardsWork : public Host {
public:
    void yieldToEvents() override { calc_.workHost().yieldToEvents(); }
    bool stopFlag() const override { return calc_.stopFlag(); }
    void DisableSolver() override { calc_.workHost().DisableSolver(); }
    void EnableSolver() override { calc_.workHost().EnableSolver(); }
    void setStatus(std::string_view text) override { calc_.workHost().setStatus(text); }
    void plotProgress(double fraction) override { calc_.workHost().plotProgress(fraction); }
    void searchProgress(std::uint64_t done, std::uint64_t total) override {
        calc_.workHost().searchProgress(done, total);
    }

protected:
    explicit ForwardsWork(Calc& calc) : calc_(calc) {}

    Calc& calc_;
};

}  // namespace curv
