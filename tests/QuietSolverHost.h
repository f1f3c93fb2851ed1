#pragma once

// A solver host for runs nobody watches: it never stops a search and shows nothing.

#include <string_view>

#include "solver/Solver.h"

namespace curv::test {

class QuietSolverHost : public SolverHost {
public:
    void yieldToEvents() override {}
    bool stopFlag() const override { return false; }
    void DisableSolver() override {}
    void EnableSolver() override {}
    void setStatus(std::string_view) override {}
};

}  // namespace curv::test
