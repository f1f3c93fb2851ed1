// The option reader shared by curvimetry-cli's commands: how it splits arguments into flags,
// options with values and the rest, and where it stops.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"

namespace curv::cli {
namespace {

// A command with one flag, one option with a value and positional arguments; what it saw.
struct Seen {
    OptionParser::Result result = OptionParser::Result::Run;
    std::string problem;
    std::string log;  // "f" for the flag, "v:VALUE", "p:ARG", in order
};

// Runs an OptionParser over args with recording actions, so a row can compare both the outcome and
// what ran before it. dashed goes in with the positional handler, so it has no effect while
// positional is false.
Seen parse(const std::vector<std::string_view>& args, bool positional, bool dashed = false) {
    Seen seen;
    OptionParser parser;
    // The actions append to seen.log during the parse, so entries made before an error stay:
    // {"--flag", "--val"} logs "f " and then ends with "--val needs a value".
    parser.flag("--flag", [&] { seen.log += "f "; })
        .value("--val", [&](std::string_view v) -> Problem {
            // A returned text is the problem that ends the parse; nullopt lets it go on. The check
            // comes before the append, so a refused value leaves no entry in the log.
            if (v == "bad") return "--val: bad value";
            seen.log += "v:" + std::string(v) + " ";
            return std::nullopt;
        });
    if (positional) {
        parser.positional(
            [&](std::string_view arg) -> Problem {
                seen.log += "p:" + std::string(arg) + " ";
                return std::nullopt;
            },
            dashed);
    }
    seen.result = parser.parse(args);
    seen.problem = parser.problem();
    return seen;
}

struct Case {
    const char* name;
    std::vector<std::string_view> args;
    bool positional;
    bool dashed;
    OptionParser::Result result;
    // Each entry ends in a space, so an empty value reads "v: " and a run of actions can be
    // compared as one string.
    std::string log;
    std::string problem;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

using R = OptionParser::Result;

// The rows fix where an argument is cut and who owns the next one: "--val=a=b" is cut at the first
// '=', leaving "a=b", and "--val" takes a following "--flag" as its value instead of running the
// flag. -h ends the walk with Help, so the bogus option after it is not reported.
const Case kCases[] = {
    {"Nothing", {}, false, false, R::Run, "", ""},
    {"FlagAndValueApart", {"--flag", "--val", "3"}, false, false, R::Run, "f v:3 ", ""},
    {"ValueAfterEquals", {"--val=a=b"}, false, false, R::Run, "v:a=b ", ""},
    {"ValueMayStartWithDash", {"--val", "--flag"}, false, false, R::Run, "v:--flag ", ""},
    {"EmptyValueAfterEquals", {"--val="}, false, false, R::Run, "v: ", ""},
    {"ValueMissing", {"--flag", "--val"}, false, false, R::UsageError, "f ", "--val needs a value"},
    {"FlagWithValue", {"--flag=1"}, false, false, R::UsageError, "", "--flag takes no value"},
    {"UnknownNamesWholeArgument",
     {"--fast=1"},
     false,
     false,
     R::UsageError,
     "",
     "unknown option '--fast=1'"},
    {"NoPositionalsTaken", {"1+1"}, false, false, R::UsageError, "", "unknown option '1+1'"},
    {"ActionProblemStops",
     {"--val", "bad", "--flag"},
     false,
     false,
     R::UsageError,
     "",
     "--val: bad value"},
    {"HelpStopsBeforeLaterErrors", {"--flag", "-h", "--bogus"}, false, false, R::Help, "f ", ""},
    {"HelpWithEquals", {"--help=x"}, false, false, R::Help, "", ""},
    {"Positionals", {"a", "--flag", "b=1"}, true, false, R::Run, "p:a f p:b=1 ", ""},
    {"SingleDashIsOptionByDefault",
     {"-x=3"},
     true,
     false,
     R::UsageError,
     "",
     "unknown option '-x=3'"},
    {"SingleDashPositionalWhenAsked", {"-x=3", "--flag"}, true, true, R::Run, "p:-x=3 f ", ""},
    {"DoubleDashStaysOption", {"--x=3"}, true, true, R::UsageError, "", "unknown option '--x=3'"},
};

class Options : public testing::TestWithParam<Case> {};

TEST_P(Options, WalksArgumentsInOrder) {
    const Case& c = GetParam();
    const Seen seen = parse(c.args, c.positional, c.dashed);
    EXPECT_EQ(seen.result, c.result);
    EXPECT_EQ(seen.log, c.log);
    EXPECT_EQ(seen.problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(Cli, Options, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The third argument of value() replaces the default "needs a value" text. The unknown handler
// gets the name cut before '=', so "--bogus=2" is reported as '--bogus', while the default wording
// quotes the whole argument.
TEST(Options, OwnWordingForMissingValueAndUnknownOption) {
    OptionParser parser;
    parser
        .value(
            "-e", [](std::string_view) -> Problem { return std::nullopt; }, "-e needs a line")
        .unknown([](std::string_view name, std::string_view) {
            return "unknown argument '" + std::string(name) + "'";
        });
    const std::vector<std::string_view> missing{"-e"};
    EXPECT_EQ(parser.parse(missing), OptionParser::Result::UsageError);
    EXPECT_EQ(parser.problem(), "-e needs a line");
    const std::vector<std::string_view> unknown{"--bogus=2"};
    // The same parser is used again after a failed parse, so the second problem must replace the
    // first.
    EXPECT_EQ(parser.parse(unknown), OptionParser::Result::UsageError);
    EXPECT_EQ(parser.problem(), "unknown argument '--bogus'");
}

}  // namespace
}  // namespace curv::cli
