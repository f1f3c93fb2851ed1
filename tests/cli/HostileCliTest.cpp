// curvimetry-cli against hostile input and settings: every line ends, with an honest exit status
// and message. Each row is a shell script run in a folder of its own with $CLI naming the
// program; the script's exit status is the program's. How long a row may take is left to the
// test harness's time limit, never asserted here.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::size_t lineCount(const std::string& text) {
    std::size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
    bool graphWritten = false;
    std::size_t graphLines = 0;
};

// Runs the script in a new folder; the graph, if any, is the file "g.txt" there.
Outcome runScript(const std::string& script) {
    std::string pattern = (fs::temp_directory_path() / "curv-hostile-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    std::ofstream(dir / "run.sh") << script;
    const std::string command =
        "cd '" + dir.string() + "' && CLI='" + CURVIMETRY_CLI + "' sh ./run.sh > out 2> err";
    const int status = std::system(command.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = readAll(dir / "out");
    o.err = readAll(dir / "err");
    o.graphWritten = fs::exists(dir / "g.txt");
    if (o.graphWritten) o.graphLines = lineCount(readAll(dir / "g.txt"));
    fs::remove_all(dir);
    return o;
}

struct Case {
    const char* name;
    std::string script;
    int exitCode;
    std::optional<std::string> out;  // nothing: not compared
    std::optional<std::string> err;
    long graphLines = -1;        // lines of g.txt; -1: no graph file written; -2: not compared
    bool outEndsWith = false;    // `out` is the end of standard output
    bool errStartsWith = false;  // `err` is the start of standard error
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A 100 MB line of digits, then a short one.
const std::string kHugeLine = "head -c 100000000 /dev/zero | tr '\\0' 1; printf '\\n2+2\\n'";

const Case kCases[] = {
    // ---- input ------------------------------------------------------------------------------
    {"HugeLineSkippedWhileRead", "( " + kHugeLine + " ) | \"$CLI\"", 0, "Eqn: 2+2\nAns: 4\n\n",
     "curvimetry-cli: line 1: longer than 32767 characters; skipped\nDone\n"},
    {"HugePlotInputRefusedWhileRead", "( " + kHugeLine + " ) | \"$CLI\" plot --out g.txt", 1, "",
     "curvimetry-cli plot: the input is longer than 32767 characters\n"},
    {"EscapeSequenceNamedByCode", "\"$CLI\" -e \"$(printf '\\033]0;title\\007')\" -e 1+1", 0,
     "Eqn: 1+1\nAns: 2\n\n",
     "curvimetry-cli: line 1: the control character U+001B has no place in the notation; "
     "skipped\nDone\n"},
    {"TabNamedByCode", "printf '1\\t+1\\n' | \"$CLI\"", 0, "",
     "curvimetry-cli: line 1: the control character U+0009 has no place in the notation; "
     "skipped\n"},
    {"C1ControlNamedByCode", "\"$CLI\" -e \"$(printf '1\\302\\2332')\"", 0, "",
     "curvimetry-cli: line 1: the control character U+009B has no place in the notation; "
     "skipped\n"},
    {"SurrogateIsInvalidUtf8", "\"$CLI\" -e \"$(printf '\\355\\240\\200')\"", 0, "",
     "curvimetry-cli: line 1: not valid UTF-8; skipped\n"},
    {"PastLastCodePointIsInvalidUtf8", "\"$CLI\" -e \"$(printf '\\364\\220\\200\\200')\"", 0, "",
     "curvimetry-cli: line 1: not valid UTF-8; skipped\n"},
    {"PlotControlCharacterRefused", "printf 'y=x\\ny=\\033[2J\\n' | \"$CLI\" plot --out g.txt", 1,
     "",
     "curvimetry-cli plot: line 2: the control character U+001B has no place in the notation\n"},
    {"SolveControlCharacterRefused", "\"$CLI\" solve \"$(printf 'a=\\033b')\" --for a", 2, "",
     "curvimetry-cli solve: the control character U+001B has no place in the notation\n"
     "usage: curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME [--radian] "
     "[--eqn-acc TEXT] [--show-work] [--sweep NAME=FROM,TO,STEP] [--sensitivity]\n"
     "       curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME --all FROM,TO [--radian] "
     "[--show-work]\n"
     "       curvimetry-cli solve EQUATION --and EQUATION... [NAME=VALUE]... --for NAME,NAME... "
     "[--radian]\n"},

    // ---- output that cannot be written --------------------------------------------------------
    // The write fails while the lines go out, long before the last flush: its reason is kept.
    {"CalcToFullDevice", "\"$CLI\" -e 2+2 > /dev/full", 1, "",
     "Done\ncurvimetry-cli: could not write to standard output: No space left on device\n"},
    {"ShowWorkToFullDevice", "\"$CLI\" --show-work -e 'x^2=2' > /dev/full", 1, "",
     "Done\ncurvimetry-cli: could not write to standard output: No space left on device\n"},
    // The status line cannot be written either: nothing can say so, but the exit status does.
    {"StatusToFullDevice", "\"$CLI\" -e 2+2 2> /dev/full", 1, "Eqn: 2+2\nAns: 4\n\n", ""},
    {"SolveToFullDevice", "\"$CLI\" solve 'a*b=c' a=2 b=3 --for c > /dev/full", 1, "",
     "Done\ncurvimetry-cli: could not write to standard output: No space left on device\n"},
    {"SolveWorkToFullDevice", "\"$CLI\" solve 'x^2=a' a=2 --for x --show-work > /dev/full", 1, "",
     "Warning: Left-Right=-1.60094160150948E-13\ncurvimetry-cli: could not write to standard "
     "output: No space left on device\n"},
    // A reader that goes away: the reason is the broken pipe, said once.
    {"CalcIntoClosedPipe", "seq 100000 > in; \"$CLI\" < in 2> e.txt | head -n 1; sort -u e.txt >&2",
     0, "Eqn: 1\n", "Done\ncurvimetry-cli: could not write to standard output: Broken pipe\n"},
    {"PlotToFullDevice", "printf 'y=x\\n' | \"$CLI\" plot --out - > /dev/full", 1, "",
     "curvimetry-cli plot: could not write to standard output: No space left on device\n"},
    {"PointsToFullDevice", "printf 'y=x^2-4\\n' | \"$CLI\" plot --points > /dev/full", 1, "",
     "curvimetry-cli plot: could not write to standard output: No space left on device\n"},
    {"HelpToFullDevice", "\"$CLI\" --help > /dev/full", 1, "",
     "curvimetry-cli: could not write to standard output: No space left on device\n"},
    {"PlotIntoMissingFolder", "printf 'y=x\\n' | \"$CLI\" plot --out no/such/g.txt", 1, "",
     "curvimetry-cli plot: could not write no/such/g.txt: No such file or directory\n"},

    // ---- arguments and paths repeated with their control characters named ---------------------
    {"OutPathNamedByCode",
     "printf 'y=x\\n' | \"$CLI\" plot --out \"$(printf 'no/\\033[31m\\007g.txt')\"", 1, "",
     "curvimetry-cli plot: could not write no/<U+001B>[31m<U+0007>g.txt: No such file or "
     "directory\n"},
    {"PlotOptionNamedByCode",
     "\"$CLI\" plot --out g.txt \"$(printf -- '--x\\033]0;t\\007')\" < /dev/null", 2, "",
     "curvimetry-cli plot: unknown option '--x<U+001B>]0;t<U+0007>'\n"
     "Try 'curvimetry-cli plot --help'.\n"},
    {"CalcArgumentNamedByCode", "\"$CLI\" \"$(printf -- '--\\033[2J\\302\\233')\"", 2, "",
     "curvimetry-cli: unknown argument '--<U+001B>[2J<U+009B>'\n", -1, false, true},
    {"CalcArgumentBytesNamedByValue", "\"$CLI\" \"$(printf -- '--\\233\\377')\"", 2, "",
     "curvimetry-cli: unknown argument '--<0x9B><0xFF>'\n", -1, false, true},
    {"SolveOptionNamedByCode", "\"$CLI\" solve a=1 --for a \"$(printf -- '--\\033c')\"", 2, "",
     "curvimetry-cli solve: unknown option --<U+001B>c\n", -1, false, true},
    {"NotationArgumentNamedByCode", "\"$CLI\" notation \"$(printf '\\033c')\"", 2, "",
     "curvimetry-cli notation: unknown argument <U+001B>c\n", -1, false, true},

    // ---- plots that used to run without end ---------------------------------------------------
    {"PolarStepTooSmallForItsRange",
     "printf 'r=\\316\\230\\n' | \"$CLI\" plot --out g.txt --theta 0,360,1E-30", 0, "",
     "curvimetry-cli plot: Graph incomplete: more than 100000 drawing operations in equation 1\n",
     100000 + 47},  // the set-up and the axes, then the limit
    {"PolarRangeBeyondDoubleSteps", "printf 'r=1\\n' | \"$CLI\" plot --out g.txt --theta 0,1E30,1",
     0, "",
     "curvimetry-cli plot: Graph incomplete: more than 100000 drawing operations in equation 1\n",
     100000 + 47},
    {"RestrictionFarBeyondTheWindow",
     "printf 'y=x/2, x<1E50\\n' | \"$CLI\" plot --out g.txt --no-axes", 0, "", "",
     3 + 2229},  // the set-up, then the curve up to the draw limit at x = 300
    {"AccuracyNear101", "printf 'y=x\\n' | \"$CLI\" plot --out g.txt --no-axes --graph-acc 100.99",
     0, "",
     "curvimetry-cli plot: Graph incomplete: more than 100000 drawing operations in equation 1\n",
     100000 + 3},
    {"AccuracyNearer101",
     "printf 'y=x\\n' | \"$CLI\" plot --out g.txt --no-axes --graph-acc 100.9999999", 0, "",
     "curvimetry-cli plot: Graph incomplete: the x step cannot move x past -10\n", 3 + 1},
    {"WindowBeyondSinglePrecisionSteps",
     "printf 'y=1\\n' | \"$CLI\" plot --out g.txt --no-axes --range 1E30,1.000001E30,-1,1", 0, "",
     "curvimetry-cli plot: Graph incomplete: the x step cannot move x past "
     "1.00000001504747E+30\n",
     3},
    // Every branch of 200 equations that have no curve: each grid is spent to its end.
    {"EveryBranchWithoutCurves",
     "i=0; while [ $i -lt 200 ]; do printf 'x^2+y^2=-1\\n'; i=$((i+1)); done | "
     "\"$CLI\" plot --out g.txt --no-axes --implicit all --graph-acc 100",
     0, "", "curvimetry-cli plot: Graph incomplete: more than 1000000 evaluations in equation ", -2,
     false, true},
    // 300 lines close together: every pair of them would be compared along its length.
    {"PointsOfManyCurves",
     "i=0; while [ $i -lt 300 ]; do printf 'y=x+%d/100\\n' $i; i=$((i+1)); done | "
     "\"$CLI\" plot --points",
     0, std::nullopt,
     "curvimetry-cli plot: Graph incomplete: more than 1000000 evaluations in equation ", -1, false,
     true},
    {"EndlessRootSearches",
     "printf '\\342\\210\\232(2.55-x)+0y=-1, x<1E99\\n' | "
     "\"$CLI\" plot --out g.txt --no-axes --eqn-acc 1E18",
     0, "", "curvimetry-cli plot: Graph incomplete: more than 1000000 evaluations in equation 1\n",
     -2},
    // Values that are only rounding apart everywhere: no rule settles, and the subdivision that
    // would split the interval a billion times stops at its evaluations.
    {"IntegralThatNeverSettles", "printf 'y=sin(1E15x)\n' | \"$CLI\" plot --integral 0,1", 1,
     "integral 1 0 1 undefined\n", "", -1},
    {"IntegralBeyondDoubleSpans",
     "printf 'y=x^2\ny=sin(x)\n' | \"$CLI\" plot --integral -1E308,1E308", 1,
     "integral 1 -1E+308 1E+308 undefined\nintegral 2 -1E+308 1E+308 undefined\n", "", -1},
    {"SlopeBeyondDoubleSteps", "printf 'y=x^2\n' | \"$CLI\" plot --slope 1E300", 0,
     "slope 1 1E+300 undefined undefined\n", "", -1},
};

// Ctrl-C: the program reads its flag as the window's Stop button. Each script waits for a sign
// that the program is running before it sends SIGINT, then gives the program's exit status.

// Starts the calculator on a pipe, enters 1+1 and waits for its answer.
const std::string kCalcOnPipe =
    "mkfifo in\n"
    "\"$CLI\" --eqn-acc 1E18 < in &\n"
    "pid=$!\n"
    "exec 3> in\n"
    "printf '1+1\\n' >&3\n"
    "while ! grep -q 'Ans: 2' out; do sleep 0.05; done\n";

// An implicit equation whose every evaluation is slow: a long sum of ones times 0.
std::string slowImplicit() {
    std::string ones = "1";
    for (int i = 0; i < 3000; ++i)
        ones += "+1";
    return "x-y+0*(" + ones + ")=0";
}

const Case kInterruptCases[] = {
    // √(2.55-x)=-1: every point above 2.55 fails, so the upward walk never ends by itself.
    {"StopsTheSolveAndTheRestOfTheInput",
     kCalcOnPipe + "printf '\\342\\210\\232(2.55-x)=-1\\n2+2\\n' >&3\n"
                   "sleep 0.3\n"
                   "kill -INT $pid\n"
                   "wait $pid\n",
     130, "Eqn: 1+1\nAns: 2\n\nEqn: \xE2\x88\x9A(2.55-x)=-1\n\n",
     "Done\nSolver Error: No sign change (no real numbers)\n"},
    {"EndsTheWaitForInput",
     kCalcOnPipe + "sleep 0.2\n"
                   "kill -INT $pid\n"
                   "wait $pid\n",
     130, "Eqn: 1+1\nAns: 2\n\n", "Done\n"},
    {"SecondInterruptEndsAtOnce",
     kCalcOnPipe + "printf '\\342\\210\\232(2.55-x)=-1\\n' >&3\n"
                   "sleep 0.3\n"
                   "kill -INT $pid; kill -INT $pid\n"
                   "wait $pid\n",
     130, std::nullopt, std::nullopt, -2},
    // The solver page's search prints its working as it goes: once some has arrived, Ctrl-C
    // stops it with the window's status text and the list as it stands.
    {"StopsTheSolverPage",
     "\"$CLI\" solve '\xE2\x88\x9A(2.55-a)=-1' --for a --eqn-acc 1E18 --show-work &\n"
     "pid=$!\n"
     "while [ ! -s out ]; do sleep 0.05; done\n"
     "kill -INT $pid\n"
     "wait $pid\n",
     130, std::nullopt, "Solver aborted\n"},
    // The input is read at once from a file; once the program catches SIGINT (signal 2 in the
    // caught-signal mask in /proc) it is plotting a little later, for a long time.
    // Opening a FIFO that nobody reads waits; Ctrl-C ends the wait.
    {"EndsTheWaitForAReaderOfOut",
     "mkfifo pipe.txt\n"
     "printf 'y=x\\n' > in.txt\n"
     "\"$CLI\" plot --out pipe.txt < in.txt &\n"
     "pid=$!\n"
     "until grep -qs '^SigCgt:.*[2367abef]$' /proc/$pid/status || ! kill -0 $pid; do\n"
     "  sleep 0.05\n"
     "done\n"
     "sleep 0.3\n"
     "kill -INT $pid\n"
     "wait $pid\n",
     130, "", "", -2},
    // A picture into a FIFO is written into it once a reader comes, not renamed over it; with
    // no reader, Ctrl-C ends the wait and the FIFO is still there.
    {"EndsTheWaitForAReaderOfAPicture",
     "mkfifo pipe.png\n"
     "printf 'y=x\\n' > in.txt\n"
     "\"$CLI\" plot --out pipe.png < in.txt &\n"
     "pid=$!\n"
     "until grep -qs '^SigCgt:.*[2367abef]$' /proc/$pid/status || ! kill -0 $pid; do\n"
     "  sleep 0.05\n"
     "done\n"
     "sleep 0.3\n"
     "kill -INT $pid\n"
     "wait $pid\n"
     "status=$?\n"
     "test -p pipe.png || status=99\n"
     "exit $status\n",
     130, "", std::nullopt, -2},
    {"StopsThePlot",
     "printf '" + slowImplicit() +
         "\\n' > in.txt\n"
         "\"$CLI\" plot --out g.txt --graph-acc 100 < in.txt &\n"
         "pid=$!\n"
         "until grep -q '^SigCgt:.*[2367abef]$' /proc/$pid/status; do sleep 0.05; done\n"
         "sleep 0.3\n"
         "kill -INT $pid\n"
         "wait $pid\n",
     130, "", "curvimetry-cli plot: Graph aborted\n"},
};

class HostileCli : public testing::TestWithParam<Case> {};

TEST_P(HostileCli, EndsWithStatusAndMessage) {
    const Case& c = GetParam();
    const Outcome o = runScript(c.script);
    EXPECT_EQ(o.exitCode, c.exitCode);
    if (c.out && c.outEndsWith) {
        EXPECT_TRUE(o.out.ends_with(*c.out)) << o.out;
    } else if (c.out) {
        EXPECT_EQ(o.out, *c.out);
    }
    if (c.err && c.errStartsWith) {
        EXPECT_TRUE(o.err.starts_with(*c.err)) << o.err;
    } else if (c.err) {
        EXPECT_EQ(o.err, *c.err);
    }
    if (c.graphLines == -1) {
        EXPECT_FALSE(o.graphWritten);
    } else if (c.graphLines >= 0) {
        EXPECT_TRUE(o.graphWritten);
        EXPECT_EQ(o.graphLines, static_cast<std::size_t>(c.graphLines));
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, HostileCli, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Interrupt, HostileCli, testing::ValuesIn(kInterruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
