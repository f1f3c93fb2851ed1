#pragma once

// What the benchmark programs share: processor time (the machine may be shared, so wall time
// says little), the cost of one evaluation at the plot's own kind of values, and a reporter that
// keeps each run's processor time for the table a program prints at its end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "grapher/SingleText.h"

namespace curv::bench {

// Thread CPU time in seconds.
inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Seconds for one EvaluateAt of the body with a value in place of x. The values are the plot's
// own kind: singles across the standard window, written with seven digits at most.
inline double secondsPerEvaluation(const std::string& body, const EvalContext& ctx, int rounds) {
    const float dx = 20.0f / (6615.0f / 46.0f);
    std::vector<double> values;
    for (float v = -10.0f; v <= 10.0f; v += dx)
        values.push_back(singleDigits(v));
    const double start = cpuSeconds();
    for (int i = 0; i < rounds; ++i)
        benchmark::DoNotOptimize(EvaluateAt(body, values[i % values.size()], ctx));
    return (cpuSeconds() - start) / rounds;
}

// The report the library's --benchmark_format flag asks for (console or json), and the
// processor seconds of every run by name; with --benchmark_repetitions the median stands for the
// name. The format is read from the arguments before benchmark::Initialize consumes them.
class CpuTimeReporter : public benchmark::BenchmarkReporter {
public:
    CpuTimeReporter() : CpuTimeReporter("console") {}
    CpuTimeReporter(int argc, char** argv) : CpuTimeReporter(formatOf(argc, argv)) {}

    bool ReportContext(const Context& context) override {
        inner_->SetOutputStream(&GetOutputStream());
        inner_->SetErrorStream(&GetErrorStream());
        return inner_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        inner_->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                seconds[run.run_name.str()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    void Finalize() override { inner_->Finalize(); }

    // A table printed after the report goes where it does not spoil a machine-read format.
    std::FILE* tableStream() const { return console_ ? stdout : stderr; }

    std::map<std::string, double> seconds;

private:
    explicit CpuTimeReporter(const std::string& format) : console_(format == "console") {
        if (format == "json") {
            inner_ = std::make_unique<benchmark::JSONReporter>();
        } else {
            inner_ = std::make_unique<benchmark::ConsoleReporter>();
        }
    }
    static std::string formatOf(int argc, char** argv) {
        constexpr std::string_view kFlag = "--benchmark_format=";
        std::string format = "console";
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg.substr(0, kFlag.size()) == kFlag) format = arg.substr(kFlag.size());
        }
        return format;
    }

    std::unique_ptr<benchmark::BenchmarkReporter> inner_;
    bool console_ = true;
};

}  // namespace curv::bench
