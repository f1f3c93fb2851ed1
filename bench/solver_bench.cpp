// Root finder speed: x² = 2 from the guess 0 at the default accuracy uses every iteration
// (the root is never hit exactly), so this is the longest ordinary search from the calculator line.

#include <benchmark/benchmark.h>

#include "solver/Solver.h"

namespace {

class IdleHost : public curv::SolverHost {
public:
    void yieldToEvents() override {}
    bool stopFlag() const override { return false; }
    void DisableSolver() override {}
    void EnableSolver() override {}
    void setStatus(std::string_view) override {}
};

void BM_SolveSquareRootOfTwo(benchmark::State& state) {
    const curv::ModeSettings settings;
    IdleHost host;
    for (auto _ : state) {
        double guess = 0;
        auto result = curv::solver("x\xFD=2", guess, -1E+99, 1E+99, {settings}, host);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(guess);
    }
}
BENCHMARK(BM_SolveSquareRootOfTwo);

}  // namespace
