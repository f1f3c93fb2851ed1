// What the graph's instruments cost: one slope (as the trace's read-out takes it at every step),
// one signed area (smooth, and with steep ends), and a picture drawn with and without its
// derivative curves.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "grapher/Area.h"
#include "grapher/Picture.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/Slope.h"

namespace {

// Gets a curve by drawing a one-line picture and collecting the samples the plot makes, so slopes
// and areas are timed on points a real drawing yields.
curv::Curve plotted(const std::string& text) {
    curv::Picture picture;
    picture.text = text;
    curv::RecordingSurface surface;
    curv::QuietHost host;
    curv::CurveCollector collector;
    curv::DrawPicture(curv::OutputDevice::Screen, picture, surface, host,
                      curv::DrawExtras{.curves = &collector});
    // The checked at(0) throws if the text drew no curve, so a mistyped equation cannot go on to
    // be timed.
    return collector.take().at(0);
}

void BM_SlopeAtTracedPoint(benchmark::State& state) {
    const curv::ModeSettings settings;
    const curv::EvalContext eval{settings};
    const curv::Curve curve = plotted("y=x^3/8-x+sin(20x)");
    std::size_t i = 0;
    for (auto _ : state) {
        // Steps to the next sample each iteration and wraps at the end, so the time averages over
        // the curve instead of one spot.
        const curv::CurvePoint& p = curve.points[i++ % curve.points.size()];
        benchmark::DoNotOptimize(curv::SlopeAt(curve, p, eval));
    }
}
BENCHMARK(BM_SlopeAtTracedPoint);

void area(benchmark::State& state, const std::string& text, double from, double to) {
    const curv::ModeSettings settings;
    const curv::EvalContext eval{settings};
    // Plotted before the loop, so only the integration is timed.
    const curv::Curve curve = plotted(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(curv::SignedArea(curve, from, to, eval));
}
BENCHMARK_CAPTURE(area, Cubic, std::string("y=x^3/8-x"), -3.5, 3.0);
BENCHMARK_CAPTURE(area, HalfCircle, std::string("y=\xFB(4-x\xFD)"), -2.0, 2.0);
// The corner at x=0 lies inside the interval; the exact area is 0.5+2=2.5.
BENCHMARK_CAPTURE(area, CornerInside, std::string("y=abs(x)"), -1.0, 2.0);

void picture(benchmark::State& state, bool derivatives) {
    curv::Picture p;
    p.text = "y=x^3/8-x\r\ny=2sin(40x)";
    p.options.derivativeCurves = derivatives;
    curv::QuietHost host;
    for (auto _ : state) {
        // A fresh surface each iteration keeps recorded operations from piling up across runs; its
        // construction is part of the time.
        curv::RecordingSurface surface;
        benchmark::DoNotOptimize(curv::DrawPicture(curv::OutputDevice::Screen, p, surface, host));
    }
}
BENCHMARK_CAPTURE(picture, Plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(picture, WithDerivatives, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
