#pragma once

// What the benchmark programs share: processor time (the machine may be shared, so wall time
// says little), the cost of one evaluation at the plot's own kind of values, and a reporter that
// keeps each run's processor time for the table a program prints at its end.

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <string>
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

// The console's report, and the processor seconds of every run by name; with
// --benchmark_repetitions the median stands for the name.
class CpuTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                seconds[run.run_name.str()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    std::map<std::string, double> seconds;
};

}  // namespace curv::bench
