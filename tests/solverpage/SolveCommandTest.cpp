// curvimetry-cli solve, run in-process with standard output and error captured.

#include <gtest/gtest.h>
#include <ostream>

#include <atomic>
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

// Runs whole command lines through runSolveCommand and compares exit status, standard output and
// standard error. Lines that are accepted go through SolveCli, which expects the variable list on
// one stream and the closing status on the other. Lines that are refused go through SolveUsage,
// whose test body is defined here while its fixture is shared, so tables in other files linked
// into the same program run through it too.
struct CliCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string out;
    std::string err;
};

class SolveCli : public testing::TestWithParam<CliCase> {};

TEST_P(SolveCli, PrintsListAndStatus) {
    const CliCase& c = GetParam();
    const CliRun run = runSolveCommand(c.args);
    // Status 0 means the command line was understood, not that a root was found: FailedSolve also
    // ends with 0 and reports its error on standard error.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

// An expression without an equals sign gets an extra eqn line for its value: with r=4 and h=3,
// 2*4+3 = 11. In EquationOwnX the root 3 (2*3 = 6) appears after the equals sign of the EQN line,
// and the x line stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cli, SolveCli,
    testing::Values(
        CliCase{"ProductForC",
                {"a*b=c", "a=2", "b=3", "--for", "c"},
                "EQN:a*b=c\na=2\nb=3\nc=6\n",
                "Done\n"},
        CliCase{"OptionsFirst",
                {"--for=r", "2*r+h", "h=3", "eqn=11"},
                "EQN:2*r+h\nr=4\nh=3\neqn=11\n",
                "Done\n"},
        CliCase{"FormulaValue",
                {"2*r+h", "r=1", "h=3", "--for", "eqn"},
                "EQN:2*r+h\nr=1\nh=3\neqn=5\n",
                "Done\n"},
        CliCase{"Utf8Glyphs", {"√a=3", "--for", "a"}, "EQN:√a=3\na=9\n", "Done\n"},
        CliCase{"LeadingMinusIsEquation", {"-a=3", "--for", "a"}, "EQN:-a=3\na=-3\n", "Done\n"},
        CliCase{"EquationOwnX", {"2*x=a", "a=6", "--for", "EQN"}, "EQN:2*x=3\nx=\na=6\n", "Done\n"},
        CliCase{"Radian",
                {"a=sin(b)", "b=1.5707963267949", "--for", "a", "--radian"},
                "EQN:a=sin(b)\na=1\nb=1.5707963267949\n",
                "Done\n"},
        CliCase{"FailedSolve",
                {"a²=-1", "--eqn-acc", "120", "--for", "a"},
                "EQN:a²=-1\na=\n",
                "Solver Error: No sign change (no real numbers)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolveCli, ShowWorkPrintsWorkingBeforeTheList) {
    const CliRun run = runSolveCommand({"a*b=c", "a=2", "b=3", "--for", "c", "--show-work"});
    EXPECT_EQ(run.status, 0);
    const std::string list = "EQN:a*b=c\na=2\nb=3\nc=6\n";
    // Must come before the subtraction below: with output shorter than the list the unsigned
    // difference would wrap and substr would throw.
    ASSERT_GT(run.out.size(), list.size());
    // The length of the working is not fixed, so the list is compared from the end of the output.
    EXPECT_EQ(run.out.substr(run.out.size() - list.size()), list);
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(run.out.rfind("After Parenthesis : ", 0), 0u) << run.out;
}

TEST_P(SolveUsage, RefusesWithStatus2AndPrintsNothing) {
    const UsageCase& c = GetParam();
    const CliRun run = runSolveCommand(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // A substring is enough, so the wording of a message may change as long as it still names the
    // culprit.
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
}

// The prefix Plain has to differ from those of the other SolveUsage tables, since together they
// form one suite.
INSTANTIATE_TEST_SUITE_P(
    Plain, SolveUsage,
    testing::Values(UsageCase{"UnknownTarget", {"a*b=c", "--for", "zeta"}, "\"zeta\""},
                    UsageCase{"UnknownSetting", {"a*b=c", "q=1", "--for", "a"}, "\"q\""},
                    UsageCase{"NoTarget", {"a*b=c", "a=1"}, "--for"},
                    UsageCase{"NoEquation", {"--for", "a"}, "no equation"},
                    UsageCase{"NotASetting", {"a*b=c", "a", "--for", "b"}, "NAME=VALUE"},
                    UsageCase{"UnknownOption", {"a*b=c", "--for", "a", "--fast"}, "--fast"},
                    UsageCase{"ForWithoutValue", {"a*b=c", "--for"}, "--for"},
                    UsageCase{"NoCodePage", {"a*b=€", "--for", "a"}, "code page 437"},
                    UsageCase{"Unbalanced", {"a+b)=c", "--for", "a"}, "\")\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv::cli
