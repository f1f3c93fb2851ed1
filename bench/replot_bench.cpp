// Re-plot speed on the graph picture's image surface, as zooming and panning re-plot it: the
// standard set of curves at the picture's size (1x and at 200% scaling), each curve alone with
// its time against its evaluations times one EvaluateAt, and a re-plot after each step of a zoom.
//
// Each curve is timed at the standard "Graph accuracy" and at the finest (100).
//
// Frames of a large picture: a window filling a 1920x1080 screen, and the same window at 200%
// on a 3840x2160 screen (1920x1080 at a device pixel ratio of 2), each with
// - the standard set;
// - 10 and 50 curves at accuracy 100;
// - implicit curves with every branch drawn;
// - the standard set at accuracy 100 with its points of interest shown, found after the plot on
//   the curves it sampled, as the picture does after each view change.
// Frames are drawn as the window draws them, on as many threads as the curves allow, and timed
// by the clock on the wall.
//
// Goals: a re-plot of the whole set, and each frame, within 16 ms; a plot at most 1.3 times its
// evaluations.

#include <benchmark/benchmark.h>

#include <QImage>
#include <ctime>
#include <string>
#include <vector>

#include "grapher/Curves.h"
#include "grapher/GraphIt.h"
#include "grapher/GraphView.h"
#include "grapher/Picture.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/QuietHost.h"
#include "grapher/SingleText.h"
#include "grapher/paint/PainterSurfaces.h"

#include "bench/BenchSupport.h"
#include "bench/GuiBenchMain.h"

namespace {

using curv::bench::cpuSeconds;
using curv::bench::secondsPerEvaluation;

const std::string kStandardSet =
    "y=x^2\r\ny=\xFB(x)\r\ny=1/x\r\nx=y^2-3\r\nr=2\r\ny=sin(x), -5<x<5";

constexpr double kScreenPixelsPerTwip = 96.0 / 1440.0;

QImage picture(double ratio) {
    QImage image(QSize(441, 267) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

// The whole standard set re-plotted, as one view change re-plots it.
void standardSet(benchmark::State& state, double ratio) {
    curv::ModeSettings settings;
    const curv::EvalContext ctx{settings, nullptr};
    const curv::PlotRange range;
    curv::QuietHost host;
    QImage image = picture(ratio);
    for (auto _ : state) {
        curv::ui::ImageSurface surface(
            image, [] {}, kScreenPixelsPerTwip);
        curv::GraphEnvironment env{surface, range, ctx, host};
        benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, kStandardSet, env));
    }
}

// CPU seconds of a plot that draws the axes and no curve.
double emptyPlotSeconds() {
    static const double seconds = [] {
        curv::ModeSettings settings;
        const curv::EvalContext ctx{settings, nullptr};
        const curv::PlotRange range;
        curv::QuietHost host;
        QImage image = picture(1.0);
        constexpr int kRounds = 300;
        const double start = cpuSeconds();
        for (int i = 0; i < kRounds; ++i) {
            curv::ui::ImageSurface surface(
                image, [] {}, kScreenPixelsPerTwip);
            curv::GraphEnvironment env{surface, range, ctx, host};
            benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, "'", env));
            surface.finish();
        }
        return (cpuSeconds() - start) / kRounds;
    }();
    return seconds;
}

// One curve on the image surface, with its ratio to its evaluations.
void oneCurve(benchmark::State& state, const std::string& text, const std::string& bodyInX,
              const std::string& graphAcc) {
    curv::ModeSettings settings;
    settings.graphAcc = graphAcc;
    const curv::EvalContext ctx{settings, nullptr};
    const curv::PlotRange range;
    curv::QuietHost host;
    QImage image = picture(1.0);
    curv::GraphStats stats;
    double plotSeconds = 0.0;
    long long runs = 0;
    for (auto _ : state) {
        curv::ui::ImageSurface surface(
            image, [] {}, kScreenPixelsPerTwip);
        stats = curv::GraphStats{};
        curv::GraphEnvironment env{surface, range, ctx, host, &stats};
        const double start = cpuSeconds();
        benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, text, env));
        surface.finish();
        plotSeconds += cpuSeconds() - start;
        ++runs;
    }
    const double perEvaluation =
        secondsPerEvaluation(curv::PrepareEquation(bodyInX).text, ctx, 3000);
    const double perPlot = plotSeconds / static_cast<double>(runs);
    const double evaluations = static_cast<double>(stats.evaluations) * perEvaluation;
    state.counters["evaluations"] = static_cast<double>(stats.evaluations);
    state.counters["us_per_eval"] = perEvaluation * 1e6;
    state.counters["ratio"] = perPlot / evaluations;
    // What the curve adds to a plot of the axes alone, against its evaluations: the cost of
    // sampling and drawing each point, without the picture's clearing and axes.
    state.counters["curve_ratio"] = (perPlot - emptyPlotSeconds()) / evaluations;
}

// A wheel zoom: ten steps in about a point, each re-plotted; time per step.
void zoomSteps(benchmark::State& state) {
    curv::ModeSettings settings;
    const curv::EvalContext ctx{settings, nullptr};
    curv::QuietHost host;
    QImage image = picture(1.0);
    for (auto _ : state) {
        curv::PlotRange range;
        curv::ViewBox box;
        for (int step = 0; step < 10; ++step) {
            box = *curv::ZoomAbout(box, 1.5, 0.5, 1.0 / 1.2);
            range.SetGraphRange(box.xMin, box.xMax, box.yMin, box.yMax);
            curv::ui::ImageSurface surface(
                image, [] {}, kScreenPixelsPerTwip);
            curv::GraphEnvironment env{surface, range, ctx, host};
            benchmark::DoNotOptimize(curv::GraphIt(curv::OutputDevice::Screen, kStandardSet, env));
        }
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

// A large picture: its size in device-independent pixels and its device pixel ratio.
struct Screen {
    const char* name;
    QSize size;
    double ratio;
};

constexpr Screen kScreens[] = {
    {"1920x1080", QSize(1920, 1080), 1.0},
    {"3840x2160", QSize(1920, 1080), 2.0},  // a 1920x1080 window at 200%
};

// n curves of five kinds (parabolas, waves, hyperbolas, sideways parabolas, roots), each kind
// shifted a little further with every round.
std::string manyCurves(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        const std::string r = std::to_string(i / 5 + 1);
        const std::string twice = std::to_string(2 * (i / 5 + 1));
        std::string line;
        switch (i % 5) {
            case 0:
                line = "y=x^2/" + twice + "-" + r;
                break;
            case 1:
                line = "y=" + r + "sin(" + std::to_string(30 * (i / 5 + 1)) + "x)";
                break;
            case 2:
                line = "y=" + r + "/x";
                break;
            case 3:
                line = "x=y^2/" + twice + "-" + r;
                break;
            default:
                line = "y=\xFB(" + r + "x+10)";
                break;
        }
        if (i > 0) text += "\r\n";
        text += line;
    }
    return text;
}

const std::string kImplicitSet = "x\xFD+y\xFD=16\r\nx^2/36+y^2/9=1\r\nx^2-y^2=4\r\ny^2=x^3-4x";

struct Frame {
    std::string text;
    std::string graphAcc;
    bool allImplicitBranches = false;
    bool points = false;  // points of interest shown
};

// One view change on a large picture: the plot and, with points shown, the points found anew.
void frame(benchmark::State& state, const Screen& screen, const Frame& f) {
    curv::Picture picture;
    picture.text = f.text;
    picture.settings.graphAcc = f.graphAcc;
    picture.options.allImplicitBranches = f.allImplicitBranches;
    const curv::EvalContext ctx{picture.settings, nullptr};
    const curv::GraphBounds w = picture.range.GetGraphRange();
    curv::QuietHost host;
    QImage image(screen.size * screen.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(screen.ratio);
    std::size_t found = 0;
    for (auto _ : state) {
        curv::ui::ImageSurface surface(
            image, [] {}, kScreenPixelsPerTwip);
        curv::CurveCollector curves;
        benchmark::DoNotOptimize(curv::DrawPicture(curv::OutputDevice::Screen, picture, surface,
                                                   host, curv::DrawExtras{.curves = &curves}));
        surface.finish();
        if (f.points) {
            found = curv::FindPointsOfInterest(curves.curves(),
                                               curv::ViewBox{w.xMin, w.xMax, w.yMin, w.yMax}, ctx)
                        .size();
        }
    }
    if (f.points) state.counters["points"] = static_cast<double>(found);
}

void registerFrames() {
    const std::pair<const char*, Frame> frames[] = {
        {"standard_set", {kStandardSet, std::string(curv::kStandardGraphAcc)}},
        {"10_curves_acc100", {manyCurves(10), "100"}},
        {"50_curves_acc100", {manyCurves(50), "100"}},
        {"implicit_all_branches", {kImplicitSet, std::string(curv::kStandardGraphAcc), true}},
        {"points_acc100", {kStandardSet, "100", false, true}},
    };
    for (const Screen& screen : kScreens) {
        for (const auto& [name, f] : frames) {
            benchmark::RegisterBenchmark((std::string("frame/") + screen.name + "/" + name).c_str(),
                                         [&screen, f](benchmark::State& s) { frame(s, screen, f); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

void registerAll() {
    benchmark::RegisterBenchmark("standard_set/1x", [](benchmark::State& s) {
        standardSet(s, 1.0);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("standard_set/2x", [](benchmark::State& s) {
        standardSet(s, 2.0);
    })->Unit(benchmark::kMillisecond);
    const std::pair<const char*, const char*> curves[][2] = {
        {{"y=x^2", "y=x^2"}, {"", "x^2"}},
        {{"y=sqrt(x)", "y=\xFB(x)"}, {"", "\xFB(x)"}},
        {{"y=1/x", "y=1/x"}, {"", "1/x"}},
        {{"x=y^2-3", "x=y^2-3"}, {"", "x^2-3"}},
        {{"r=2", "r=2"}, {"", "2"}},
        {{"y=sin(x),-5<x<5", "y=sin(x), -5<x<5"}, {"", "sin(x)"}},
    };
    // At the standard "Graph accuracy", and at 100, the finest, where a sample is a fraction of
    // a pixel from the next and the picture's clearing and axes weigh least.
    for (const std::string& acc : {std::string(curv::kStandardGraphAcc), std::string("100")}) {
        const std::string group = acc == "100" ? "curve_acc100/" : "curve/";
        for (const auto& c : curves) {
            const std::string text = c[0].second;
            const std::string body = c[1].second;
            benchmark::RegisterBenchmark(
                (group + c[0].first).c_str(),
                [text, body, acc](benchmark::State& s) { oneCurve(s, text, body, acc); })
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
        }
    }
    benchmark::RegisterBenchmark("zoom_10_steps", zoomSteps)->Unit(benchmark::kMillisecond);
    registerFrames();
}

}  // namespace

int main(int argc, char** argv) {
    return curv::bench::guiBenchMain(argc, argv, registerAll);
}
