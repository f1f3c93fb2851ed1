// curvimetry-cli solve --all and --and, run in-process with standard output and error captured.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "engine/Engine.h"
#include "tests/RowNames.h"
#include "tests/solverpage/SolveRun.h"

namespace curv::cli {
namespace {

using curv::test::PrintTo;

// Exercises the two forms of solve that can print several values: --all lists the roots between
// two limits, and --and joins equations into a system for the names after --for. Results go to
// standard output as name=value lines, without the variable list, and the closing message goes to
// standard error. The exit status tells the outcomes apart: 0 for values found, 1 for none, 2 for
// a usage error and kInterruptedStatus for a run that was stopped.
struct RootsCliCase {
    const char* name;
    std::vector<std::string_view> args;
    int status;
    std::string out;
    std::string err;
};

class SolveRootsCli : public testing::TestWithParam<RootsCliCase> {};

TEST_P(SolveRootsCli, PrintsOneLinePerValue) {
    const RootsCliCase& c = GetParam();
    const CliRun run = runSolveCommand(c.args);
    // The status is part of the row because a search without a result ends with 1 here, with
    // nothing on standard output.
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

// The tan row guards against false roots: tan changes sign at -90 and 90 degrees too, but those
// are poles and must not be listed. The limits -π/2 and 3π/2 enclose just 0 and π. The system with
// sum 6 and product 6 is symmetric in x, y and z, so any order of 1, 2, 3 solves it, and the
// starting values 0.5, 2.2 and 3.5 lead to the order expected. A small remaining difference
// between the sides gives a warning but still status 0.
INSTANTIATE_TEST_SUITE_P(
    Cli, SolveRootsCli,
    testing::Values(
        RootsCliCase{"CubicEveryRoot",
                     {"x^3-6x^2+11x-6=0", "--for", "x", "--all", "-10,10"},
                     0,
                     "x=1\nx=2\nx=3\n",
                     "Done\n"},
        RootsCliCase{"OtherNamesHeld",
                     {"a*t^2=b", "a=2", "b=8", "--for", "t", "--all=-10,10"},
                     0,
                     "t=-2\nt=2\n",
                     "Done\n"},
        RootsCliCase{"LimitsAsExpressions",
                     {"sin(t)=0", "--radian", "--for", "t", "--all", "-\xCF\x80/2,3\xCF\x80/2"},
                     0,
                     "t=0\nt=3.14159265358979\n",
                     "Done\n"},
        RootsCliCase{"TanDegreesNoPoles",
                     {"tan(x)=0", "--for", "EQN", "--all", "-200,200"},
                     0,
                     "x=-180\nx=0\nx=180\n",
                     "Done\n"},
        RootsCliCase{"NoneFound",
                     {"x\xC2\xB2+1=0", "--for", "x", "--all", "-10,10"},
                     1,
                     "",
                     "No roots found\n"},
        RootsCliCase{"SystemCircleAndLine",
                     {"x\xC2\xB2+y\xC2\xB2=4", "--and", "y=x", "--for", "x,y", "x=1", "y=1"},
                     0,
                     // 1.41421356237309 and 1.4142135623731 hold the equations alike in
                     // 15-digit arithmetic (√2 lies between them): the shorter is shown.
                     "x=1.4142135623731\ny=1.4142135623731\n",
                     "Warning: Left-Right=2.04281036531029E-14\n"},
        RootsCliCase{"SystemOfThreeShowsWholeNumbers",
                     {"x^2+y^2+z^2=14", "--and", "x+y+z=6", "--and", "x*y*z=6", "--for", "x,y,z",
                      "x=0.5", "y=2.2", "z=3.5"},
                     0,
                     "x=1\ny=2\nz=3\n",
                     "Done\n"},
        RootsCliCase{"SystemLinearHeld",
                     {"a*u+v=7", "--and", "u-v=1", "--for", "u,v", "a=3"},
                     0,
                     "u=2\nv=1\n",
                     "Done\n"},
        RootsCliCase{"SystemThreeUnknowns",
                     {"x+y+z=6", "--and", "x-y=-1", "--and", "2z-x=5", "--for", "x,y,z"},
                     0,
                     "x=1\ny=2\nz=3\n",
                     "Done\n"},
        RootsCliCase{"SystemInconsistent",
                     {"x+y=1", "--and", "x+y=2", "--for", "x,y"},
                     1,
                     "",
                     "System Error: Inconsistent equations\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The roots are the multiples of π, and 1000 / π is about 318.3, so k runs from -318 to 318: 2 *
// 318 + 1 = 637 roots, expected in ascending order.
TEST(SolveRootsCli, SineHas637Roots) {
    const CliRun run =
        runSolveCommand({"sin(x)=0", "--radian", "--for", "x", "--all", "-1000,1000"});
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string line;
    int k = -318;
    while (std::getline(lines, line)) {
        // Has to stop the test on a mismatch, because substr(2) below throws on a line shorter
        // than two characters.
        ASSERT_EQ(line.rfind("x=", 0), 0u) << line;
        // The largest roots lie near 999, where 15 digits leave 12 decimals, so 1e-11 allows for
        // the rounding of the printed text.
        EXPECT_NEAR(leadingNumber(line.substr(2)), k * std::numbers::pi, 1e-11) << line;
        ++k;
    }
    // The loop alone would pass on empty or shortened output; ending on 319 proves that all 637
    // lines were read.
    EXPECT_EQ(k, 319);
}

// The flag is set before the run starts. Both problems have solutions (x=2, y=1 for the system),
// so the status can come only from the interrupt, and both forms are tried since each has to heed
// the flag.
TEST(SolveRootsCli, InterruptedIs130) {
    EXPECT_EQ(runSolveCommand({"sin(x)=0", "--for", "x", "--all", "-1000,1000"}, true).status,
              kInterruptedStatus);
    EXPECT_EQ(runSolveCommand({"x+y=3", "--and", "x-y=1", "--for", "x,y"}, true).status,
              kInterruptedStatus);
}

// The number of names after --for must equal the number of equations, one more than the count of
// --and. The trailing comma in "x," makes a second, empty name, so the count of two fits and the
// refusal has to come from the name itself. The same holds for "x,x". A limit must also evaluate
// to a number, which 1/0 does not.
INSTANTIATE_TEST_SUITE_P(
    RootsAndSystems, SolveUsage,
    testing::Values(
        UsageCase{"AllNeedsTwoLimits", {"x=1", "--for", "x", "--all", "5"}, "FROM,TO"},
        UsageCase{"AllLimitNotANumber", {"x=1", "--for", "x", "--all", "1,1/0"}, "FROM,TO"},
        UsageCase{"AllWithoutValue", {"x=1", "--for", "x", "--all"}, "--all"},
        UsageCase{"AllUnknownTarget", {"a=1", "--for", "b", "--all", "0,1"}, "\"b\""},
        UsageCase{"FewerUnknowns", {"x+y=1", "--and", "x-y=2", "--for", "x"}, "2 equations"},
        UsageCase{"MoreUnknowns", {"x+y=1", "--for", "x,y"}, "1 equations"},
        UsageCase{"EmptyUnknown", {"x+y=1", "--and", "x=2", "--for", "x,"}, "no name"},
        // An unknown no equation names, or one named twice, leaves the system without a
        // solution whatever its equations say: the command line is at fault, not the equations.
        UsageCase{"UnknownNoEquationNames",
                  {"x+y=2", "--and", "x-y=0", "--for", "x,q"},
                  "no variable named \"q\""},
        UsageCase{"UnknownNamedTwice",
                  {"x+y=2", "--and", "x-y=0", "--for", "x,x"},
                  "\"x\" is named twice"},
        UsageCase{
            "SystemWithAll", {"x+y=1", "--and", "x-y=2", "--for", "x,y", "--all", "0,1"}, "--all"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv::cli
