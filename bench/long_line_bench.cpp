// Lines near the longest a line can hold (32,767 characters): solving one from the calculator
// line, plotting one, and plotting a long implicit equation. Each must cost time about linear in
// its length; the goals (processor time per run) are printed after the benchmark output.

#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "grapher/GraphIt.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "solver/Solver.h"

namespace {

// "x+x+…+x" with n x's.
std::string sumOfX(std::size_t n) {
    std::string out;
    out.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += '+';
        out += 'x';
    }
    return out;
}

// What the calculator line does with an equation in x: prepare, solve from 0 over the whole range,
// evaluate once more at the answer.
void solveLine(benchmark::State& state, std::size_t xs) {
    const std::string line = sumOfX(xs) + "=1";
    const curv::ModeSettings settings;
    const curv::EvalContext ctx{settings, nullptr};
    curv::QuietHost host;
    for (auto _ : state) {
        const curv::Prepared prepared = curv::PrepareEquation(line);
        double guess = 0;
        const curv::SolveResult result =
            curv::solver(prepared.text, guess, -1E+99, 1E+99, ctx, host);
        const curv::Evaluation residual =
            curv::EvaluateAt(prepared.text, result.answer.value_or(0.0), ctx);
        benchmark::DoNotOptimize(residual);
    }
    state.counters["characters"] = static_cast<double>(line.size());
}

void plotLine(benchmark::State& state, std::string text) {
    curv::ModeSettings settings;
    const curv::EvalContext ctx{settings, nullptr};
    curv::PlotRange range;
    curv::QuietHost host;
    for (auto _ : state) {
        curv::RecordingSurface surface;
        curv::GraphEnvironment env{surface, range, ctx, host, nullptr};
        benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, text, env));
    }
    state.counters["characters"] = static_cast<double>(text.size());
}

// "x^2+y^2=25+0*y+0*y…+0", 24,012 characters.
std::string longImplicit() {
    std::string out = "x^2+y^2=25";
    for (int i = 0; i < 6000; ++i)
        out += "+0*y";
    return out + "+0";
}

struct Goal {
    const char* name;
    double seconds;
};
const Goal kGoals[] = {
    {"SolveLine/16383_x", 0.25},
    {"SolveLine/10001_x", 0.15},
    {"PlotLine/y_sum_of_16383_x", 0.5},
    {"PlotLine/implicit_6001_y", 3.0},
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("SolveLine/16383_x", solveLine, 16383)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SolveLine/10001_x", solveLine, 10001)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlotLine/y_sum_of_16383_x", plotLine, "y=" + sumOfX(16383))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlotLine/implicit_6001_y", plotLine, longImplicit())
        ->Unit(benchmark::kMillisecond);
    curv::bench::CpuTimeReporter reporter(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fprintf(reporter.tableStream(), "\n%-30s %12s %10s\n", "input", "cpu s", "goal s");
    for (const Goal& g : kGoals) {
        const auto it = reporter.seconds.find(g.name);
        if (it == reporter.seconds.end()) continue;
        std::fprintf(reporter.tableStream(), "%-30s %12.3f %10.2f %s\n", g.name, it->second,
                     g.seconds, it->second <= g.seconds ? "ok" : "OVER");
    }
    return 0;
}
