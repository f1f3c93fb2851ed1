// Root finder speed: x² = 2 from the guess 0 at the default accuracy uses every iteration
// (the root is never hit exactly), so this is the longest ordinary search from the calculator line.

#include <benchmark/benchmark.h>

#include "grapher/QuietHost.h"
#include "solver/Solver.h"

namespace {

void BM_SolveSquareRootOfTwo(benchmark::State& state) {
    const curv::ModeSettings settings;
    curv::QuietHost host;
    for (auto _ : state) {
        auto result = curv::solver("x\xFD=2", 0, -1E+99, 1E+99, {settings}, host);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SolveSquareRootOfTwo);

}  // namespace
