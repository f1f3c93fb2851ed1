// Every limit at its worst: the longest line solved with every step shown (into the window's
// history, which keeps a bounded run of the work, and streamed as the command-line tool writes
// it), a picture that spends its whole evaluation budget, a curve at its operation limit (with the
// samples kept of it), axes near their tick limit, the largest picture the window draws, and a
// batch of a million lines through curvimetry-cli with its resident memory (measured by
// /usr/bin/time). It reports; it does not fail.
//   limits_bench [benchmark options]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calculator/CommandLine.h"
#include "calculator/History.h"
#include "calculator/HistoryTrace.h"
#include "engine/Limits.h"
#include "grapher/Axes.h"
#include "grapher/Curves.h"
#include "grapher/EvaluationBudget.h"
#include "grapher/GraphIt.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/Picture.h"
#include "grapher/PictureLimits.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/paint/PainterSurfaces.h"

namespace {

namespace fs = std::filesystem;

// Counts what the command-line tool would write, and keeps nothing.
class CountingSink : public curv::TraceSink {
public:
    void traceLine(std::string_view line) override {
        ++lines;
        bytes += line.size() + 1;
    }
    long long lines = 0;
    long long bytes = 0;
};

// "x*x*x-1E30+(0)+(0)…=0" at the longest a line can be: every evaluation of the solve traces the
// whole line and one line for each "(0)", some 800,000 lines in all.
std::string longestTracedEquation() {
    std::string s = "x*x*x-1E30";
    while (s.size() + 4 + 2 <= curv::kMaxTextLength)
        s += "+(0)";
    return s + "=0";
}

void longestLineShownInTheWindow(benchmark::State& state) {
    const std::string line = longestTracedEquation();
    curv::ModeSettings settings;
    settings.showWork = true;
    curv::QuietHost host;
    std::size_t characters = 0;
    for (auto _ : state) {
        curv::History history;
        curv::EnterCalculatorLine(line, history, settings, host);
        characters = 0;
        for (const auto& l : history.lines())
            characters += l.size() + 1;
        benchmark::DoNotOptimize(characters);
    }
    state.counters["history_chars"] = static_cast<double>(characters);
    state.counters["work_limit"] = static_cast<double>(curv::kMostWorkCharacters);
}

void longestLineStreamed(benchmark::State& state) {
    const std::string line = longestTracedEquation();
    curv::ModeSettings settings;
    settings.showWork = true;
    curv::QuietHost host;
    CountingSink work;
    for (auto _ : state) {
        work = CountingSink();
        curv::History history;
        curv::EnterCalculatorLine(line, history, settings, host, work);
    }
    state.counters["work_lines"] = static_cast<double>(work.lines);
    state.counters["work_MB"] = static_cast<double>(work.bytes) / 1e6;
}

curv::Picture pictureOf(std::string text) {
    curv::Picture picture;
    picture.text = std::move(text);
    picture.width = 441;
    picture.height = 267;
    return picture;
}

// Two hundred implicit equations without a curve in the window, every branch: each spends a
// whole grid until the picture's budget is gone.
void fullEvaluationBudget(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += (i ? "\r\n" : "") + std::string("x\xFD+y\xFD=-1");
    curv::Picture picture = pictureOf(text);
    picture.options.allImplicitBranches = true;
    picture.settings.graphAcc = "100";
    curv::QuietHost host;
    curv::GraphStats stats;
    for (auto _ : state) {
        stats = {};
        curv::RecordingSurface::Options quiet;
        quiet.keepOps = false;
        curv::RecordingSurface surface(quiet);
        benchmark::DoNotOptimize(curv::DrawPicture(curv::OutputDevice::Screen, picture, surface,
                                                   host, curv::DrawExtras{.stats = &stats}));
    }
    state.counters["evaluations"] = static_cast<double>(stats.evaluations);
    state.counters["budget"] = static_cast<double>(curv::kPictureEvaluations);
}

// A polar curve whose Θ step is too small for its range: it ends at the operation limit, and its
// samples are kept for the trace and the points of interest up to their own limit.
void curveAtOperationLimit(benchmark::State& state) {
    curv::Picture picture = pictureOf("r=\xE9");
    curv::GraphRangeModel range;
    range.setText(curv::RangeBox::tStep, "1E-30");
    picture.range = range.plotRange();
    curv::QuietHost host;
    std::size_t ops = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        curv::RecordingSurface surface;
        curv::CurveCollector collector;
        benchmark::DoNotOptimize(curv::DrawPicture(curv::OutputDevice::Screen, picture, surface,
                                                   host, curv::DrawExtras{.curves = &collector}));
        ops = surface.ops().size();
        const std::vector<curv::Curve> curves = collector.take();
        kept = curves.empty() ? 0 : curves.front().points.size();
    }
    state.counters["operations"] = static_cast<double>(ops);
    state.counters["samples_kept"] = static_cast<double>(kept);
    state.counters["samples_limit"] = static_cast<double>(curv::CurveCollector::kMostSamples);
}

// Tick spacings of 0.0101 on both axes of the standard window: about 2000 ticks on each, near
// the most an axis draws.
void axesAtTickLimit(benchmark::State& state) {
    curv::Picture picture = pictureOf("y=x");
    picture.range.setXScale(0.0101f);
    picture.range.setYScale(0.0101f);
    curv::QuietHost host;
    std::size_t ops = 0;
    for (auto _ : state) {
        curv::RecordingSurface surface;
        benchmark::DoNotOptimize(
            curv::DrawPicture(curv::OutputDevice::Screen, picture, surface, host));
        ops = surface.ops().size();
    }
    state.counters["operations"] = static_cast<double>(ops);
    state.counters["tick_limit"] = static_cast<double>(curv::kMaxTicks);
}

// The standard set on the largest picture the window keeps: 4096 x 4096 pixels.
void largestPicture(benchmark::State& state) {
    curv::Picture picture = pictureOf("y=x^2/4-3\r\ny=3sin(40x)\r\nr=\xE9/72\r\nx\xFD+y\xFD=16");
    picture.width = 4096;
    picture.height = 4096;
    curv::QuietHost host;
    QImage image(4096, 4096, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        curv::ui::ImageSurface surface(image, {}, 96.0 / 1440.0);
        benchmark::DoNotOptimize(
            curv::DrawPicture(curv::OutputDevice::Screen, picture, surface, host));
    }
    state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
    state.counters["cap"] = static_cast<double>(curv::kMaxPicturePixels);
    state.counters["image_MB"] = static_cast<double>(image.sizeInBytes()) / 1e6;
}

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A million lines on curvimetry-cli's standard input, its output thrown away: wall time and the
// resident high-water mark, which stays that of a short run.
void millionLineBatch(benchmark::State& state, int lines, bool showWork) {
    const fs::path input = fs::temp_directory_path() / "curv-limits-bench-input.txt";
    {
        std::ofstream out(input);
        for (int i = 0; i < lines; ++i)
            out << (i % 3 == 2 ? "'a note\n" : "1+2*(3+4)\n");
    }
    // The resident high-water mark is that of a process forked from this one until it runs the
    // program, so the program is started by time(1), a small process of its own, which reports it.
    const fs::path peak = fs::temp_directory_path() / "curv-limits-bench-peak.txt";
    long kilobytes = 0;
    for (auto _ : state) {
        const double start = now();
        const pid_t child = fork();
        if (child == 0) {
            const int in = open(input.c_str(), O_RDONLY);
            const int out = open("/dev/null", O_WRONLY);
            if (in < 0 || out < 0) _exit(127);
            dup2(in, 0);
            dup2(out, 1);
            dup2(out, 2);
            execl("/usr/bin/time", "time", "-f", "%M", "-o", peak.c_str(), CURVIMETRY_CLI,
                  showWork ? "--show-work" : nullptr, nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        state.SetIterationTime(now() - start);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curvimetry-cli under /usr/bin/time failed");
            break;
        }
        std::ifstream(peak) >> kilobytes;
    }
    fs::remove(peak);
    fs::remove(input);
    state.counters["lines"] = lines;
    state.counters["max_rss_MB"] = static_cast<double>(kilobytes) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    // The picture's text needs fonts; no window is shown.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("LongestLine/ShowWork/WindowHistory", longestLineShownInTheWindow)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongestLine/ShowWork/Streamed", longestLineStreamed)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Picture/FullEvaluationBudget", fullEvaluationBudget)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Picture/CurveAtOperationLimit", curveAtOperationLimit)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Picture/AxesAtTickLimit", axesAtTickLimit)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Picture/Largest_4096x4096", largestPicture)
        ->Unit(benchmark::kMillisecond);
    for (const int lines : {1000, 1000000}) {
        benchmark::RegisterBenchmark(("Batch/Lines/" + std::to_string(lines)).c_str(),
                                     millionLineBatch, lines, false)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Batch/ShowWork/1000000", millionLineBatch, 1000000, true)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
