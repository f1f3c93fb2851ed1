// Plot timings on the recording surface: the standard window at the default accuracy, then
// hostile settings. Each plot
// reports its evaluations and how its time compares with that many evaluations of its body
// (ratio 1.0: the plot costs nothing beyond its evaluations).

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "grapher/GraphIt.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/SingleText.h"

#include "bench/BenchSupport.h"

namespace {

using curv::bench::cpuSeconds;
using curv::bench::secondsPerEvaluation;

void plot(benchmark::State& state, std::string text, std::string bodyInX) {
    curv::ModeSettings settings;
    curv::EvalContext ctx{settings, nullptr};
    curv::PlotRange range;
    curv::QuietHost host;
    curv::GraphStats stats;
    double plotSeconds = 0.0;
    long long runs = 0;
    for (auto _ : state) {
        curv::RecordingSurface surface;
        stats = curv::GraphStats{};
        curv::GraphEnvironment env{surface, range, ctx, host, &stats};
        const double start = cpuSeconds();
        benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, text, env));
        plotSeconds += cpuSeconds() - start;
        ++runs;
    }
    const std::string body = curv::PrepareEquation(bodyInX).text;
    const double perEvaluation = secondsPerEvaluation(body, ctx, 2000);
    const double perPlot = plotSeconds / static_cast<double>(runs);
    state.counters["samples"] = static_cast<double>(stats.samples);
    state.counters["evaluations"] = static_cast<double>(stats.evaluations);
    state.counters["solverCalls"] = static_cast<double>(stats.solverCalls);
    state.counters["us_per_eval"] = perEvaluation * 1e6;
    if (stats.evaluations > 0) {
        state.counters["ratio"] =
            perPlot / (static_cast<double>(stats.evaluations) * perEvaluation);
    } else {
        // Root searches evaluate inside the solver; compare with the most a search may cost
        // at the default equation accuracy (2 x 76 + 2 evaluations).
        state.counters["ratio_vs_max_search"] =
            perPlot / (static_cast<double>(stats.solverCalls) * 154.0 * perEvaluation);
    }
}

// The body of each plot written in x, so EvaluateAt can time one evaluation of it.
BENCHMARK_CAPTURE(plot, y_x2, std::string("y=x^2"), std::string("x^2"))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(plot, y_root_x, std::string("y=\xFB(x)"), std::string("\xFB(x)"))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(plot, y_1_over_x, std::string("y=1/x"), std::string("1/x"))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(plot, x_y2_minus_3, std::string("x=y^2-3"), std::string("x^2-3"))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(plot, r_2, std::string("r=2"), std::string("2"))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(plot, circle_implicit, std::string("x\xFD+y\xFD=16"),
                  std::string("x\xFD+(2)\xFD=16"))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(plot, y_sin_restricted, std::string("y=sin(x), -5<x<5"), std::string("sin(x)"))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Hostile settings: every plot must end within 2 s (and 100 MB), a restriction far beyond the
// window within 0.1 s. Each reports its samples and evaluations; the limits of one picture are
// 100,000 curve operations and 1,000,000 evaluations.
struct Hostile {
    std::string text;
    std::string thetaMax = "360";
    std::string thetaStep = "1";
    std::string graphAcc = "55";
    std::string eqnAcc = "75";
};

void hostile(benchmark::State& state, const Hostile& h) {
    curv::ModeSettings settings;
    settings.graphAcc = h.graphAcc;
    settings.eqnAcc = h.eqnAcc;
    curv::EvalContext ctx{settings, nullptr};
    curv::GraphRangeModel range;
    range.setText(curv::RangeBox::tMax, h.thetaMax);
    range.setText(curv::RangeBox::tStep, h.thetaStep);
    curv::QuietHost host;
    curv::GraphStats stats;
    std::size_t operations = 0;
    for (auto _ : state) {
        curv::RecordingSurface surface;
        stats = curv::GraphStats{};
        curv::GraphEnvironment env{surface, range.plotRange(), ctx, host, &stats};
        benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, h.text, env));
        operations = surface.ops().size();
    }
    state.counters["samples"] = static_cast<double>(stats.samples);
    state.counters["evaluations"] = static_cast<double>(stats.evaluations);
    state.counters["operations"] = static_cast<double>(operations);
}

BENCHMARK_CAPTURE(hostile, far_restriction, Hostile{"y=x/2, x<1E50"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(hostile, far_start, Hostile{"y=x/2, x>-1E6"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(hostile, theta_step_1e_30, Hostile{"r=\xE9", "360", "1E-30"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(hostile, theta_range_1e30, Hostile{"r=1", "1E30", "1"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(hostile, accuracy_100_99, Hostile{"y=x", "360", "1", "100.99"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(hostile, endless_root_searches,
                  Hostile{"\xFB(2.55-x)+0y=-1, x<1E99", "360", "1", "100", "1E18"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
