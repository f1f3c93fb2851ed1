// curvimetry-cli solve with --sweep and --sensitivity, run in-process with standard output and
// error captured.

#include <gtest/gtest.h>
#include <ostream>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "tests/RowNames.h"
#include "tests/solverpage/SolveRun.h"

namespace curv::cli {
namespace {

using curv::test::PrintTo;

// Covers solve with --sweep, which prints a comma-separated table of a held variable against the
// unknown, and with --sensitivity, which adds derivative lines after the variable list. Short
// outputs are compared as exact text, while the gas law derivatives are parsed and compared with
// closed forms within a tolerance. Interruption is judged by the rows printed before the stop, and
// refused command lines join the shared SolveUsage suite.
struct OutputCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string out;
};

class SweepCli : public testing::TestWithParam<OutputCase> {};

TEST_P(SweepCli, PrintsWhatItShould) {
    const OutputCase& c = GetParam();
    const CliRun run = runSolveCommand(c.args);
    // A value without a solution does not make the sweep fail: its cell stays empty and the status
    // is still 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
}

// The swept name heads the first column and the unknown the second; at T=100 the gas law gives 1 *
// 0.0821 * 100 / 10 = 0.821. For a*b=c the derivative of c by a is b, so dc/da=3 and dc/db=2.
// After a failed solve the derivative line is still printed, with nothing after its equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cli, SweepCli,
    testing::Values(
        OutputCase{
            "IdealGas",
            {"p*V=n*R*T", "n=1", "R=0.0821", "V=10", "--for", "p", "--sweep", "T=100,400,100"},
            "T,p\n100,0.821\n200,1.642\n300,2.463\n400,3.284\n"},
        // Values from the step number: 0.1 steps end on 0.1, with a zero before every point.
        OutputCase{"TenthsDownward",
                   {"a*b=c", "a=2", "--for", "c", "--sweep=b=0.4,0.1,-0.1"},
                   "b,c\n0.4,0.8\n0.3,0.6\n0.2,0.4\n0.1,0.2\n"},
        // √a cannot be taken below 0: an empty cell, and the next value solves again.
        OutputCase{"FailedSolveIsAnEmptyCell",
                   {"u=√a", "--for", "u", "--sweep", "a=-4,4,4"},
                   "a,u\n-4,\n0,0\n4,2\n"},
        OutputCase{"PseudoVariable",
                   {"2*r+h", "r=1", "--for", "eqn", "--sweep", "h=1,3,1"},
                   "h,eqn\n1,3\n2,4\n3,5\n"},
        OutputCase{"SensitivityAfterTheList",
                   {"a*b=c", "a=2", "b=3", "--for", "c", "--sensitivity"},
                   "EQN:a*b=c\na=2\nb=3\nc=6\ndc/da=3\ndc/db=2\n"},
        OutputCase{"SensitivityOfAFailedSolveIsEmpty",
                   {"a²=-b", "b=1", "--eqn-acc", "120", "--for", "a", "--sensitivity"},
                   "EQN:a²=-b\na=\nb=1\nda/db=\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The printed sensitivities of p*V=n*R*T solved for T against the closed forms.
TEST(SweepCli, SensitivitiesOfTheIdealGasLaw) {
    const CliRun run = runSolveCommand(
        {"p*V=n*R*T", "p=101325", "V=0.0224", "n=1", "R=8.314", "--for", "T", "--sensitivity"});
    ASSERT_EQ(run.status, 0) << run.err;
    // This is T itself, about 273. With n = 1 the derivative by n is -T/n = -t, and the one by R
    // is -T/R.
    const double t = 101325 * 0.0224 / 8.314;
    const std::vector<std::pair<std::string, double>> expected = {{"dT/dp=", 0.0224 / 8.314},
                                                                  {"dT/dV=", 101325 / 8.314},
                                                                  {"dT/dn=", -t},
                                                                  {"dT/dR=", -t / 8.314}};
    for (const auto& [prefix, value] : expected) {
        // The newline in front ties the match to the start of a line; this works because the
        // variable list comes before the derivatives.
        const std::size_t at = run.out.find("\n" + prefix);
        ASSERT_NE(at, std::string::npos) << prefix << " in " << run.out;
        // Skips the newline and the prefix to reach the digits; stod then stops at the end of the
        // line, and throws if the value is empty.
        const double printed = std::stod(run.out.substr(at + 1 + prefix.size()));
        // The expected values run from about 0.0027 to 12187, so the tolerance is relative. It
        // needs the absolute value because two of them are negative and a negative tolerance could
        // never be met.
        EXPECT_NEAR(printed, value, 1e-5 * std::abs(value)) << prefix;
    }
}

// Ctrl-C ends a sweep after the row under way, with the status of an interrupted program.
TEST(SweepCli, InterruptEndsTheSweep) {
    // From 1 to 100000 by 1 is 100000 values, the most a sweep accepts, so a sweep that ignored
    // the interrupt would show clearly in the row count.
    const CliRun run = runSolveCommand({"u^2=a", "--for", "u", "--sweep", "a=1,100000,1"}, true);
    EXPECT_EQ(run.status, kInterruptedStatus);
    // The root is left open, since both 1 and -1 solve u^2=1.
    EXPECT_EQ(run.out.rfind("a,u\n1,", 0), 0u) << run.out;
    // Two newlines are the header and one row: the interrupt was set beforehand, yet the first row
    // is still completed.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
}

// TooManySteps is one value over the limit, because 0 to 100000 by 1 counts both ends and gives
// 100001. The rows with two numbers, four numbers or 2x expect the form FROM,TO,STEP in the
// message, while inf is refused with a different text. The last three rows are about options that
// cannot be combined, where the message must name the conflict.
INSTANTIATE_TEST_SUITE_P(
    SweepAndSensitivity, SolveUsage,
    testing::Values(
        UsageCase{"NameNotInEquation", {"a*b=c", "--for", "c", "--sweep", "q=1,2,1"}, "\"q\""},
        UsageCase{"SweepsTheUnknown", {"a*b=c", "--for", "c", "--sweep", "c=1,2,1"}, "solved for"},
        UsageCase{"ZeroStep", {"a*b=c", "--for", "c", "--sweep", "a=1,2,0"}, "0"},
        UsageCase{"WrongSign", {"a*b=c", "--for", "c", "--sweep", "a=1,2,-1"}, "STEP"},
        UsageCase{"TooManySteps", {"a*b=c", "--for", "c", "--sweep", "a=0,100000,1"}, "100000"},
        UsageCase{"TwoNumbers", {"a*b=c", "--for", "c", "--sweep", "a=1,2"}, "FROM,TO,STEP"},
        UsageCase{"FourNumbers", {"a*b=c", "--for", "c", "--sweep", "a=1,2,1,1"}, "FROM,TO,STEP"},
        UsageCase{"NotANumber", {"a*b=c", "--for", "c", "--sweep", "a=1,2x,1"}, "FROM,TO,STEP"},
        UsageCase{"NoName", {"a*b=c", "--for", "c", "--sweep", "1,2,1"}, "NAME=FROM,TO,STEP"},
        UsageCase{"InfiniteTo", {"a*b=c", "--for", "c", "--sweep", "a=0,inf,1"}, "numbers"},
        UsageCase{"ForEquationLine", {"2*x=a", "--for", "EQN", "--sensitivity"}, "EQN"},
        UsageCase{"BothAtOnce",
                  {"a*b=c", "--for", "c", "--sweep", "a=1,2,1", "--sensitivity"},
                  "one at a time"},
        UsageCase{"SweepWithEveryRoot",
                  {"a*b=c", "--for", "c", "--all", "-1,1", "--sweep", "a=1,2,1"},
                  "--all"},
        UsageCase{"SensitivityOfASystem",
                  {"a*b=c", "--and", "a=b", "--for", "a,b", "--sensitivity"},
                  "--and"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv::cli
