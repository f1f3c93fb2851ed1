// One update of a live parameter, as a slider move makes it: the held value written into its
// line, the unknown solved again from its last root, the sensitivities of every held variable
// at the new solution, and the solver's graph plotted again on a picture filling a 1920x1080
// screen with the default settings. Each part is timed alone too.
//
// Goal: one whole update within 16 ms, so a slider keeps up with a 60 Hz screen.

#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <string>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "engine/LineList.h"
#include "grapher/Picture.h"
#include "grapher/QuietHost.h"
#include "grapher/paint/PainterSurfaces.h"
#include "solver/Sensitivity.h"
#include "solver/Sweep.h"
#include "solver/VarList.h"

namespace {

constexpr double kScreenPixelsPerTwip = 96.0 / 1440.0;

struct Case {
    const char* name;
    std::string equation;
    std::vector<std::pair<std::string, std::string>> values;
    std::string unknown;
    std::string held;
    double from;  // the held value moves from here by `step` each update, and back
    double step;
};

// The ideal gas law, whose roots the decimal walk hits exactly, and a square root, which it
// never hits, so every search uses all its iterations.
const Case kCases[] = {
    {"ideal_gas",
     "p*V=n*R*T",
     {{"n", "1"}, {"R", "0.0821"}, {"V", "10"}, {"T", "300"}},
     "p",
     "T",
     100,
     6},
    {"square_root", "u^2=a", {{"a", "2"}, {"u", "1"}}, "u", "a", 1, 0.08},
};

curv::LineList listOf(const Case& c) {
    curv::LineList list;
    curv::ListVariables(c.equation, list);
    for (const auto& [name, value] : c.values) {
        list.setCurrent(curv::varLineNamed(list, name));
        curv::EnterSolverLine(value, list);
    }
    list.setCurrent(curv::varLineNamed(list, c.unknown));
    return list;
}

enum class Part { Whole, Solve, Sensitivities, Plot };

void update(benchmark::State& state, const Case& c, Part part) {
    curv::LineList list = listOf(c);
    const int unknown = curv::varLineNamed(list, c.unknown);
    const int held = curv::varLineNamed(list, c.held);
    curv::ModeSettings settings;
    const curv::EvalContext ctx{settings, nullptr};
    curv::QuietHost host;
    curv::SolveSelected(list, ctx, host);

    curv::Picture picture;
    picture.source = curv::PictureSource::SolverPage;
    picture.width = 1920;
    picture.height = 1080;
    QImage image(QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied);

    int position = 0;
    int direction = 1;
    for (auto _ : state) {
        // Back and forth over 100 positions, as a drag goes.
        position += direction;
        if (position == 100 || position == 0) direction = -direction;
        const double value = c.from + position * c.step;
        if (part == Part::Whole || part == Part::Solve) {
            const std::optional<double> guess = curv::varLineNumber(list.line(unknown));
            benchmark::DoNotOptimize(curv::resolveWithHeld(
                list, curv::HeldChange{unknown, held, value, guess}, ctx, host));
        }
        if (part == Part::Whole || part == Part::Sensitivities) {
            benchmark::DoNotOptimize(curv::sensitivities(list, unknown, ctx));
        }
        if (part == Part::Whole || part == Part::Plot) {
            if (part == Part::Plot) curv::writeVarValue(list, held, value);
            picture.text = curv::SolverGraphText(list);
            curv::ui::ImageSurface surface(
                image, [] {}, kScreenPixelsPerTwip);
            benchmark::DoNotOptimize(
                curv::DrawPicture(curv::OutputDevice::Screen, picture, surface, host));
            surface.finish();
        }
    }
}

void registerAll() {
    const std::pair<const char*, Part> parts[] = {{"update", Part::Whole},
                                                  {"solve", Part::Solve},
                                                  {"sensitivities", Part::Sensitivities},
                                                  {"plot_1920x1080", Part::Plot}};
    for (const Case& c : kCases) {
        for (const auto& [name, part] : parts) {
            benchmark::RegisterBenchmark(
                (std::string(name) + "/" + c.name).c_str(),
                [&c, part = part](benchmark::State& state) { update(state, c, part); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return curv::bench::guiBenchMain(argc, argv, registerAll);
}
