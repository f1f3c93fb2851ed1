// The window's "Show all work" lines in the history: a run of them keeps at most its limit of
// characters and ends with one line that counts what was left out; the engine tells the sink when
// each evaluation that traced has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calculator/CommandLine.h"
#include "calculator/History.h"
#include "calculator/HistoryTrace.h"
#include "grapher/QuietHost.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;
using Lines = std::vector<std::string>;

// What the engine traces, every line of it: the independent count to compare with.
class AllLines : public TraceSink {
public:
    void traceLine(std::string_view line) override { lines.emplace_back(line); }
    void evaluationEnded() override { ++ended; }
    Lines lines;
    int ended = 0;
};

std::size_t charactersOf(const Lines& lines) {
    std::size_t n = 0;
    for (const auto& l : lines)
        n += l.size() + 1;
    return n;
}

// ---- the sink alone, fed by hand ----------------------------------------------------------------

struct RunCase {
    const char* name;
    std::size_t limit;
    std::vector<Lines> evaluations;  // the lines each evaluation traces
    Lines history;                   // what the history holds afterwards
};

const RunCase kRuns[] = {
    {"AllFit", 10, {{"ab", "cd"}, {"ef"}}, {"ab", "cd", "ef"}},
    {"ExactlyTheLimit", 9, {{"ab", "cd", "ef"}}, {"ab", "cd", "ef"}},
    {"OneOver", 8, {{"ab", "cd", "ef"}}, {"ab", "cd", HistoryTrace::leftOutText(1)}},
    // Once a line is left out, a shorter one after it is too: what is kept has no gaps.
    {"NoGapAfterTheFirstLeftOut", 7, {{"ab", "cdefg", "h"}}, {"ab", HistoryTrace::leftOutText(2)}},
    {"CountGrowsOverEvaluations",
     5,
     {{"ab", "cd"}, {"ef"}, {"gh", "ij"}},
     {"ab", HistoryTrace::leftOutText(4)}},
    {"FirstLineLongerThanTheLimit", 5, {{"abcdefgh"}, {"ab"}}, {HistoryTrace::leftOutText(2)}},
    {"EvaluationWithNothingLeftOutAfterACount",
     3,
     {{"ab", "cd"}, {}},
     {"ab", HistoryTrace::leftOutText(1)}},
};

class TraceRun : public testing::TestWithParam<RunCase> {};

TEST_P(TraceRun, KeepsTheLimitAndCountsTheRest) {
    const RunCase& c = GetParam();
    LineList history;
    HistoryTrace trace(history, c.limit);
    for (const Lines& evaluation : c.evaluations) {
        for (const auto& line : evaluation)
            trace.traceLine(line);
        if (!evaluation.empty()) trace.evaluationEnded();
    }
    EXPECT_EQ(history.lines(), c.history);
}

INSTANTIATE_TEST_SUITE_P(HistoryTrace, TraceRun, testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryTrace, CountingLineReadsPlainly) {
    EXPECT_EQ(HistoryTrace::leftOutText(1), "... 1 more work line left out");
    EXPECT_EQ(HistoryTrace::leftOutText(12), "... 12 more work lines left out");
}

TEST(HistoryTrace, ALineWrittenBetweenStartsANewRun) {
    LineList history;
    HistoryTrace trace(history, 5);
    trace.traceLine("ab");
    trace.traceLine("cd");
    trace.evaluationEnded();
    history.append("Ans: 1");
    trace.traceLine("ef");
    trace.evaluationEnded();
    EXPECT_EQ(history.lines(), (Lines{"ab", HistoryTrace::leftOutText(1), "Ans: 1", "ef"}));
}

TEST(HistoryTrace, ALineReplacedBetweenStartsANewRun) {
    // As many lines as before, but not the ones this sink wrote: its count line is not touched.
    LineList history;
    HistoryTrace trace(history, 3);
    trace.traceLine("ab");
    trace.traceLine("cd");
    trace.evaluationEnded();
    history.remove(history.count() - 1);
    history.append("mine");
    trace.traceLine("ef");
    trace.traceLine("gh");
    trace.evaluationEnded();
    EXPECT_EQ(history.lines(), (Lines{"ab", "mine", "ef", HistoryTrace::leftOutText(1)}));
}

// ---- the engine and Enter on the calculator line ---------------------------------------------

TEST(HistoryTrace, EngineTellsTheEndOfEachEvaluationThatTraced) {
    ModeSettings on;
    on.showWork = true;
    AllLines all;
    Evaluate("2*(3+4)", EvalContext{on, &all});
    EXPECT_EQ(all.ended, 1);
    EvaluateAt("x^2-4", 3, EvalContext{on, &all});
    EXPECT_EQ(all.ended, 2);
    const ModeSettings off;
    Evaluate("2*(3+4)", EvalContext{off, &all});
    EXPECT_EQ(all.ended, 2);
    // "2*(3+4)" traces 4 lines; "( 3)^2-4" traces " 3", "3^2-4", "9-4" and "5".
    EXPECT_EQ(all.lines.size(), 4u + 4u);
}

// A solve of a long equation traces far more than the limit: the history keeps the first lines as
// the engine made them, within the limit, and says how many of all the others it left out.
TEST(HistoryTrace, LongSolveKeepsTheLimitOfItsWork) {
    std::string equation = "x*x-2";
    while (equation.size() < 2000)
        equation += "+(0)";
    equation += "=0";
    ModeSettings settings;
    settings.showWork = true;

    History unbounded;
    AllLines all;
    QuietHost host;
    EnterCalculatorLine(equation, unbounded, settings, host, all);
    ASSERT_GT(charactersOf(all.lines), 10 * kMostWorkCharacters);

    History history;
    EnterCalculatorLine(equation, history, settings, host);
    const Lines& lines = history.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "Eqn: " + equation);
    // "Eqn: ", the work kept, the count, "x =: " (maybe after "Left-Right: ") and the empty line.
    std::size_t kept = 0;
    while (1 + kept < lines.size() && kept < all.lines.size() && lines[1 + kept] == all.lines[kept])
        ++kept;
    ASSERT_GT(kept, 0u);
    const Lines keptLines(all.lines.begin(), all.lines.begin() + static_cast<long>(kept));
    EXPECT_LE(charactersOf(keptLines), kMostWorkCharacters);
    EXPECT_GT(charactersOf(keptLines) + all.lines[kept].size() + 1, kMostWorkCharacters);
    EXPECT_EQ(lines[1 + kept],
              HistoryTrace::leftOutText(static_cast<long long>(all.lines.size() - kept)));
    // What follows the work is what the unbounded history has after its work.
    const Lines tail(lines.begin() + static_cast<long>(2 + kept), lines.end());
    const Lines unboundedTail(unbounded.lines().begin() + 1, unbounded.lines().end());
    EXPECT_EQ(tail, unboundedTail);
    EXPECT_EQ(history.line(history.current()), unbounded.line(unbounded.current()));
}

}  // namespace
}  // namespace curv
