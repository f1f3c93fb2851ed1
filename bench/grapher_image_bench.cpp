// Plot timings on the graph picture's image surface against the recording surface: the standard
// window at the default accuracy, axes on. The difference is what drawing with QPainter adds to
// a plot (the screen's repaints are not part of it: the picture is updated at the yields).

#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

#include "bench/GuiBenchMain.h"
#include "grapher/GraphIt.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/paint/PainterSurfaces.h"

namespace {

void plot(benchmark::State& state, const std::string& text, bool image) {
    curv::ModeSettings settings;
    settings.axesLabel = true;
    const curv::EvalContext ctx{settings, nullptr};
    const curv::PlotRange range;
    curv::QuietHost host;
    QImage picture(441, 267, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (image) {
            curv::ui::ImageSurface surface(picture, {}, 96.0 / 1440.0);
            curv::GraphEnvironment env{surface, range, ctx, host};
            benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, text, env));
        } else {
            curv::RecordingSurface surface;
            curv::GraphEnvironment env{surface, range, ctx, host};
            benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, text, env));
        }
    }
}

void registerPlots() {
    const std::pair<const char*, const char*> plots[] = {
        {"y=x^2", "y=x^2"}, {"y=sqrt(x)", "y=\xFB(x)"},
        {"y=1/x", "y=1/x"}, {"x=y^2-3", "x=y^2-3"},
        {"r=2", "r=2"},     {"implicit x2+y2=16", "x\xFD+y\xFD=16"},
        {"axes only", "'"},
    };
    for (const auto& [name, text] : plots) {
        const std::string eqn = text;
        benchmark::RegisterBenchmark((std::string("recording/") + name).c_str(),
                                     [eqn](benchmark::State& s) { plot(s, eqn, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("image/") + name).c_str(),
                                     [eqn](benchmark::State& s) { plot(s, eqn, true); })
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return curv::bench::guiBenchMain(argc, argv, registerPlots);
}
