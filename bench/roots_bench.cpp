// Every root in an interval and a system of equations. Goal: the 637 roots of sin(x)=0 over
// [-1000, 1000] in radians in 50 ms or less.

#include <benchmark/benchmark.h>

#include "grapher/QuietHost.h"
#include "solver/AllRoots.h"
#include "solver/EquationSystem.h"

namespace {

void BM_EveryRootOfSine(benchmark::State& state) {
    curv::ModeSettings settings;
    settings.radian = true;
    curv::QuietHost quiet;
    curv::SolverHost& host = quiet;
    std::size_t roots = 0;
    for (auto _ : state) {
        const curv::RootSearch search =
            curv::findAllRoots("sin(x)=0", -1000, 1000, {settings}, host);
        roots = search.roots.size();
        benchmark::DoNotOptimize(roots);
    }
    state.counters["roots"] = static_cast<double>(roots);
}
BENCHMARK(BM_EveryRootOfSine)->Unit(benchmark::kMillisecond);

// A cubic, a double root and a pole in degrees: the sign changes, a minimum of |f| and a
// rejected crossing each cost their refinement.
void BM_EveryRootMixed(benchmark::State& state) {
    const curv::ModeSettings settings;
    curv::QuietHost quiet;
    curv::SolverHost& host = quiet;
    for (auto _ : state) {
        auto cubic = curv::findAllRoots("x^3-6x^2+11x-6=0", -10, 10, {settings}, host);
        auto touching = curv::findAllRoots("(3x-1)^2=0", -10, 10, {settings}, host);
        auto tangent = curv::findAllRoots("tan(x)=0", -200, 200, {settings}, host);
        benchmark::DoNotOptimize(cubic);
        benchmark::DoNotOptimize(touching);
        benchmark::DoNotOptimize(tangent);
    }
}
BENCHMARK(BM_EveryRootMixed)->Unit(benchmark::kMillisecond);

void BM_SystemOfThree(benchmark::State& state) {
    const curv::ModeSettings settings;
    curv::QuietHost quiet;
    curv::SolverHost& host = quiet;
    const std::vector<std::string> equations{"x+y+z=6", "x*y*z=6", "x^2+y^2+z^2=14"};
    const std::vector<std::string> unknowns{"x", "y", "z"};
    for (auto _ : state) {
        auto result = curv::solveSystem(equations, unknowns, {0.5, 2.2, 3.5}, {}, {settings}, host);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SystemOfThree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
