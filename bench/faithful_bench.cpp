// The faithful plot of one curve at the picture's 882 by 534 pixels, in the standard window, on
// the recording surface; each run reports its evaluations and the pixels drawn and left
// undecided. The goal is a second or less for each.

#include <benchmark/benchmark.h>

#include <string>

#include "grapher/GraphRangeModel.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/faithful/FaithfulPlot.h"

namespace {

void faithful(benchmark::State& state, const std::string& text, bool radian, const char* thetaMax) {
    curv::ModeSettings settings;
    settings.radian = radian;
    const curv::EvalContext ctx{settings, nullptr};
    curv::GraphRangeModel model;
    model.setText(curv::RangeBox::tMax, thetaMax);
    const curv::PlotRange& range = model.plotRange();
    curv::QuietHost host;
    curv::FaithfulResult result;
    for (auto _ : state) {
        curv::RecordingSurface surface;
        const curv::FaithfulEnvironment env{surface, range, ctx, host, 882, 534};
        result = curv::FaithfulGraphIt(curv::OutputDevice::Screen, text, env);
        benchmark::DoNotOptimize(result);
    }
    state.counters["evaluations"] = static_cast<double>(result.evaluations);
    state.counters["on"] = static_cast<double>(result.on);
    state.counters["undecided"] = static_cast<double>(result.undecided);
}

// Radians, so that the window holds six poles and the oscillation around 0.
BENCHMARK_CAPTURE(faithful, tan, "y=tan(x)", true, "360")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(faithful, sin_of_reciprocal, "y=sin(1/x)", true, "360")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(faithful, circle, "x\xFD+y\xFD=16", false, "360")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(faithful, spiral, "r=\xE9/36", false, "1080")->Unit(benchmark::kMillisecond);

}  // namespace
