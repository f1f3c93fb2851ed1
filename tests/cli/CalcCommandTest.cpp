// curvimetry-cli in calculator mode, run as a program: what it prints on each stream for lines
// given with -e or on standard input, and how it treats lines and arguments it cannot take.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/CommandLine.h"
#include "calculator/History.h"
#include "grapher/QuietHost.h"

namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that no folder could be made or that the shell did not exit normally,
// so it matches neither 0 nor 2, the codes expected below.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps an argument in single quotes, within which the shell takes every character literally
// except the quote itself. That one closes the quotes, adds an escaped quote and opens them again:
// it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

// Reads in binary so that the bytes compare exactly as written. A file that cannot be opened gives
// an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program in a folder of its own with the given standard input.
Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
    std::string pattern = (fs::temp_directory_path() / "curv-cli-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in place, so `pattern` must be a writable
    // buffer and `dir` can be taken from it only afterwards.
    if (!mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    // The unnamed stream is closed at the end of this statement, so the whole input is on disk
    // before the command starts.
    std::ofstream(dir / "in", std::ios::binary) << input;
    // The program is started after the cd, so its path must not be relative to the folder the
    // tests run in.
    std::string command = "cd " + quoted(dir.string()) + " && " + quoted(CURVIMETRY_CLI);
    for (const auto& a : args)
        command += " " + quoted(a);
    command += " < in > out 2> err";
    const int status = std::system(command.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = readAll(dir / "out");
    o.err = readAll(dir / "err");
    // Both streams have to be read before this, since their files go with the folder.
    fs::remove_all(dir);
    return o;
}

struct RunCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Both streams are compared whole. With accuracy 0, x=2.5 stops at x = -2, where Left-Right is -2
// - 2.5 = -4.5. In TooLongSkipped the first line has 32768 characters, one over the limit; the
// second has a quote and 32766 letters, exactly 32767, and is taken. Literals are split after some
// escapes because a following digit such as 9 would be read as part of the hex escape.
const RunCase kRunCases[] = {
    {"LinesFromArguments",
     {"-e", "2*(3+4)", "-e", "x+1=3"},
     "",
     "Eqn: 2*(3+4)\nAns: 14\n\nEqn: x+1=3\nx =: 2\n\n",
     "Done\nDone\n"},
    {"ArgumentsWinOverStandardInput", {"-e", "2+2"}, "1+1\n", "Eqn: 2+2\nAns: 4\n\n", "Done\n"},
    {"LinesFromStandardInput",
     {},
     "1/0\n0.5+0\n",
     "Eqn: 1/0\nAns: undefined\n\nEqn: 0.5+0\nAns: 0.5\n\n",
     "Error: Division by zero\nDone\n"},
    {"GlyphsInAndOut",
     {},
     "\xE2\x88\x9A"
     "9+2\xC2\xB2\r\n",
     "Eqn: \xE2\x88\x9A"
     "9+2\xC2\xB2\nAns: 7\n\n",
     "Done\n"},
    {"PiAndEmptyLastLineWithoutNewline",
     {},
     "2\xCF\x80\n\n3",
     "Eqn: 2\xCF\x80\nAns: 6.28318530717958\n\nEqn: \nAns: 0\n\nEqn: 3\nAns: 3\n\n",
     "Done\nDone\nDone\n"},
    {"CharacterOutsideCodePageSkipped",
     {},
     "1+1\n\xE2\x82\xAC"
     "5\n2+2\n",
     "Eqn: 1+1\nAns: 2\n\nEqn: 2+2\nAns: 4\n\n",
     "Done\ncurvimetry-cli: line 2: the character U+20AC (\xE2\x82\xAC) has no place in code "
     "page 437; skipped\nDone\n"},
    {"InvalidUtf8Skipped",
     {"-e", "1", "-e", "\xFF", "-e", "2"},
     "",
     "Eqn: 1\nAns: 1\n\nEqn: 2\nAns: 2\n\n",
     "Done\ncurvimetry-cli: line 2: not valid UTF-8; skipped\nDone\n"},
    {"TooLongSkipped",
     {},
     std::string(32768, '1') + "\n'" + std::string(32766, 'c') + "\n",
     std::string(32766, 'c') + "\n",
     "curvimetry-cli: line 1: longer than 32767 characters; skipped\n\n"},
    {"CommentInsertedAfterSelection",
     {"-e", "1+1", "-e", "'note", "-e", "2"},
     "",
     "Eqn: 1+1\nAns: 2\n\nnote\nEqn: 2\nAns: 2\n\n",
     "Done\nDone\nDone\n"},
    {"ShowWork",
     {"--show-work", "-e", "1+2*3"},
     "",
     "Eqn: 1+2*3\nAfter Parenthesis : 1+2*3\n      Div/Mult    : 1+6\n      Add/Sub     : 7\n"
     "Ans: 7\n\n",
     "Done\n"},
    {"Degrees", {"-e", "cos(180)"}, "", "Eqn: cos(180)\nAns: -1\n\n", "Done\n"},
    {"Radian",
     {"--radian", "-e", "cos(\xCF\x80)"},
     "",
     "Eqn: cos(\xCF\x80)\nAns: -1\n\n",
     "Done\n"},
    {"EqnAccuracy",
     {"--eqn-acc", "0", "-e", "x=2.5"},
     "",
     "Eqn: x=2.5\nLeft-Right: -4.5\nx =: -2\n\n",
     "Done\n"},
    {"EqnAccuracyWithEquals",
     {"--eqn-acc=0", "-e", "x=2.5"},
     "",
     "Eqn: x=2.5\nLeft-Right: -4.5\nx =: -2\n\n",
     "Done\n"},
    {"SolverFailure", {"-e", "1/x=2"}, "", "Eqn: 1/x=2\n\n", "Solver Error: Too many iterations\n"},
    {"LineStartingWithMinus", {"-e", "-3-2"}, "", "Eqn: -3-2\nAns: -5\n\n", "Done\n"},
    {"NoInput", {}, "", "", ""},
};

class CliRun : public testing::TestWithParam<RunCase> {};

// The exit code is 0 even for rows whose lines are skipped or end in a solver error: such lines
// are reported on standard error and do not fail the run.
TEST_P(CliRun, StandardOutputAndError) {
    const RunCase& c = GetParam();
    const Outcome o = run(c.args, c.input);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Calc, CliRun, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Calc, HelpGoesToStandardOutput) {
    const Outcome o = run({"--help"});
    EXPECT_EQ(o.exitCode, 0);
    // Only the start of the help is fixed, so text further down can change without touching this
    // test.
    EXPECT_EQ(o.out.rfind("Usage: curvimetry-cli [--radian] [--show-work] [--eqn-acc TEXT]", 0), 0u)
        << o.out;
    EXPECT_EQ(o.err, "");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* problem;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

// AccuracyMissing puts a good line before the faulty option; as nothing may be printed, the
// arguments must all be checked before any line is run.
const UsageCase kUsageCases[] = {
    {"UnknownOption", {"--bogus"}, "unknown argument '--bogus'"},
    {"StrayArgument", {"1+1"}, "unknown argument '1+1'"},
    {"LineMissing", {"-e"}, "-e needs a line"},
    {"AccuracyMissing", {"-e", "1", "--eqn-acc"}, "--eqn-acc needs a value"},
    {"FlagWithValue", {"--radian=yes"}, "--radian takes no value"},
    {"AccuracyNotReadable", {"--eqn-acc", "\xFF"}, "--eqn-acc: the value cannot be read"},
};

class CliUsage : public testing::TestWithParam<UsageCase> {};

// Standard input holds a line that would give an answer, so a program that went on to read it
// after the bad argument would fail the empty output check.
TEST_P(CliUsage, ExitTwoWithUsageAndNothingRun) {
    const UsageCase& c = GetParam();
    const Outcome o = run(c.args, "1+1\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, "");
    // The newline is part of the comparison, so the problem must be the whole first line; the
    // usage may follow anywhere after it.
    EXPECT_EQ(o.err.rfind("curvimetry-cli: " + std::string(c.problem) + "\n", 0), 0u) << o.err;
    EXPECT_NE(o.err.find("Usage: curvimetry-cli"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Calc, CliUsage, testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The notation reference, with its examples worked out, as text or as manual page text.
TEST(Notation, PrintsTheReferenceWithResults) {
    const Outcome text = run({"notation"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("Powers group from the left\n"), std::string::npos);
    // Grouped from the left this is (2^3)^2 = 8^2 = 64; grouped from the right it would be 2^9 =
    // 512.
    EXPECT_NE(text.out.find("    2^3^2   \u2192   Ans: 64\n"), std::string::npos);
    EXPECT_EQ(text.err, "");

    const Outcome roff = run({"notation", "--roff"});
    EXPECT_EQ(roff.exitCode, 0);
    EXPECT_TRUE(roff.out.starts_with(".SS Order of operations\n")) << roff.out.substr(0, 80);

    const Outcome wrong = run({"notation", "--html"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("unknown argument --html"), std::string::npos);
}

// A long batch keeps only the selected history line and what follows it, and writes the working
// lines as they come without keeping them: what it prints is still, line for line, what each line
// adds to a history that keeps everything, worked out here in the program's own calculator.
TEST(Calc, LongBatchPrintsWhatEachLineAddsToAWholeHistory) {
    // Appends each working line to the list it refers to. Given the same history that the
    // calculator writes to, it leaves the working in its place among the other lines. It holds a
    // reference, so the list must outlive it.
    class IntoHistory : public curv::TraceSink {
    public:
        explicit IntoHistory(curv::LineList& lines) : lines_(lines) {}
        void traceLine(std::string_view line) override { lines_.append(std::string(line)); }

    private:
        curv::LineList& lines_;
    };

    const std::vector<std::string> pattern = {
        "1+2*3", "'first note", "'second note", "x^2=2", "1/0", "2)", "", "'", "x+1=x", "5%"};
    std::string input;
    std::vector<std::string> lines;
    for (int round = 0; round < 40; ++round) {
        for (const auto& p : pattern) {
            // Sums and equations get the round's number, so they differ from round to round: in
            // round 7, x+1=x becomes x+1=x+7. Comments and the empty line stay as they are. Ten
            // patterns over 40 rounds give 400 lines.
            lines.push_back(p + (p.empty() || p[0] == '\'' ? "" : "+" + std::to_string(round)));
            input += lines.back() + "\n";
        }
    }

    curv::History whole;
    IntoHistory work(whole);
    curv::QuietHost host;
    curv::ModeSettings settings;
    // Must agree with the --show-work flag passed to the program below, or the expected text would
    // lack the working lines.
    settings.showWork = true;
    std::string expected;
    for (const auto& line : lines) {
        const int before = whole.count();
        curv::EnterCalculatorLine(line, whole, settings, host, work);
        // A comment goes in after the selected line, which need not be the end of the history, so
        // it is read back through the selection. Other lines add theirs at the end, from the old
        // count onwards.
        if (line.starts_with('\'')) {
            expected += whole.line(whole.current()) + "\n";
        } else {
            for (int at = before; at < whole.count(); ++at)
                expected += whole.line(at) + "\n";
        }
    }

    // Only the exit code and standard output are compared here; the status messages on standard
    // error are left to the cases above.
    const Outcome o = run({"--show-work"}, input);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, expected);
}

}  // namespace
