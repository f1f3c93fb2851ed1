// The solver page's list logic: listing the variables of an equation, Enter on the page, the
// equation built for "solve" and "graph", and what a solve writes back into the list.

#include <gtest/gtest.h>
#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "engine/LineList.h"
#include "solver/VarList.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

using Lines = std::vector<std::string>;

LineList listOf(const Lines& lines, int current) {
    LineList list;
    list.assign(lines, current);
    return list;
}

// ---- ListVariables ------------------------------------------------------------------------------

struct ListingCase {
    const char* name;
    std::string text;
    Lines lines;
    // The line selected afterwards: 1 when a line follows the equation, 0 when the equation stands
    // alone, and -1 when its parentheses are unbalanced.
    int current;
    CalcError error;
};

class Listing : public testing::TestWithParam<ListingCase> {};

TEST_P(Listing, BuildsTheList) {
    const ListingCase& c = GetParam();
    // Starts from a list with other content, so a row passes only if the old lines are gone, also
    // when the new text is refused as unbalanced.
    LineList list = listOf({"EQN:old", "q=1"}, 1);
    EXPECT_EQ(ListVariables(c.text, list), c.error);
    EXPECT_EQ(list.lines(), c.lines);
    EXPECT_EQ(list.current(), c.current);
}

// Names are taken whole and in order of first appearance, and an "eqn=" line is added when the
// text has no "=". Digits may continue a name but not start one: "x2" is one name, while "2x"
// lists x. In "2E5" the E belongs to the number, but in "2Ek" no digit follows it, so Ek is a
// name. Function names, e and a lone E are left out. Where a glyph's escape is followed by "a",
// the literal is split, because a hex escape would otherwise take in that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    VarList, Listing,
    testing::Values(
        ListingCase{"Equation", "a*b=c", {"EQN:a*b=c", "a=", "b=", "c="}, 1, CalcError::None},
        ListingCase{
            "FormulaGetsEqn", "2*r+h", {"EQN:2*r+h", "r=", "h=", "eqn="}, 1, CalcError::None},
        ListingCase{"DigitsInsideName", "x2+y=1", {"EQN:x2+y=1", "x2=", "y="}, 1, CalcError::None},
        ListingCase{"NameNeverStartsWithDigit", "2x=4", {"EQN:2x=4", "x="}, 1, CalcError::None},
        ListingCase{
            "FunctionNotListed", "sin(a)=b", {"EQN:sin(a)=b", "a=", "b="}, 1, CalcError::None},
        ListingCase{
            "EulerAndExponentNotListed", "e*E+k=1", {"EQN:e*E+k=1", "k="}, 1, CalcError::None},
        ListingCase{"EveryFunctionName",
                    "arcsin(a)+arccos(b)+arctan(c)+sin c+cos c+tan c+ln c+log c+abs c+fnInt c=d",
                    {"EQN:arcsin(a)+arccos(b)+arctan(c)+sin c+cos c+tan c+ln c+log c+abs c+fnInt "
                     "c=d",
                     "a=", "b=", "c=", "d="},
                    1,
                    CalcError::None},
        ListingCase{"NameListedOnce", "a+a*b=a", {"EQN:a+a*b=a", "a=", "b="}, 1, CalcError::None},
        ListingCase{"FractionIsNoName", "3.5*k=7", {"EQN:3.5*k=7", "k="}, 1, CalcError::None},
        ListingCase{
            "LeadingPointNumber", ".25*k+.5", {"EQN:.25*k+.5", "k=", "eqn="}, 1, CalcError::None},
        ListingCase{"ExponentIsNoName", "2E5*k=1E-3", {"EQN:2E5*k=1E-3", "k="}, 1, CalcError::None},
        ListingCase{
            "BareExponentMarkStartsName", "2Ek=1", {"EQN:2Ek=1", "Ek="}, 1, CalcError::None},
        ListingCase{"WholeNamesBesideFunctions",
                    "s*sin(s2)=s",
                    {"EQN:s*sin(s2)=s", "s=", "s2="},
                    1,
                    CalcError::None},
        ListingCase{"BlanksAndGlyphsDelimit",
                    "\xFB"
                    "a + b\xFD = \xE3 c",
                    {"EQN:\xFB"
                     "a + b\xFD = \xE3 c",
                     "a=", "b=", "c="},
                    1,
                    CalcError::None},
        ListingCase{
            "BracketsAndComparisons",
            "[p]{q}<r>s|t\xF3u\xF2v",
            {"EQN:[p]{q}<r>s|t\xF3u\xF2v", "p=", "q=", "r=", "s=", "t=", "u=", "v=", "eqn="},
            1,
            CalcError::None},
        ListingCase{"NoNameSelectsEquationLine", "2=2", {"EQN:2=2"}, 0, CalcError::None},
        ListingCase{"EmptyText", "", {"EQN:", "eqn="}, 1, CalcError::None},
        ListingCase{
            "MissingCloseIsBalanced", "(a+b", {"EQN:(a+b", "a=", "b=", "eqn="}, 1, CalcError::None},
        ListingCase{
            "ExtraCloseKeepsOnlyEquation", "a+b)=c", {"EQN:a+b)=c"}, -1, CalcError::Unbalanced},
        ListingCase{
            "ColonIsNoPartOfName", "a:b=c", {"EQN:a:b=c", "a=", "b=", "c="}, 1, CalcError::None},
        ListingCase{"EqnNameNotDoubled", "2*eqn", {"EQN:2*eqn", "eqn="}, 1, CalcError::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The 300 distinct names v0 to v299 exceed the limit, so v254 and later get no line. The limit
// counts variable lines only: with the equation before them and "eqn=" after them the list has 1 +
// 254 + 1 = 256 lines.
TEST(VarList, ListsAtMost254Variables) {
    std::string text;
    Lines expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "v" + std::to_string(i);
        text += (i ? "+" : "") + name;
        // The names kept are the first ones in the text, not the last.
        if (i < kMaxVariableLines) expected.push_back(name + "=");
    }
    LineList list;
    // Dropping the surplus names is not reported as an error.
    ASSERT_EQ(ListVariables(text, list), CalcError::None);
    // The equation line keeps the full text, including the names that got no line of their own.
    expected.insert(expected.begin(), "EQN:" + text);
    expected.push_back("eqn=");
    EXPECT_EQ(list.lines(), expected);
}

// ---- Enter on the page --------------------------------------------------------------------------

struct EnterCase {
    const char* name;
    Lines before;
    int current;
    std::string typed;
    Lines after;
    // After a value the selection moves down one line but stops at the last; after a rebuild it is
    // 1, the first line below the equation.
    int currentAfter;
};

class Enter : public testing::TestWithParam<EnterCase> {};

TEST_P(Enter, UpdatesTheList) {
    const EnterCase& c = GetParam();
    LineList list = listOf(c.before, c.current);
    EnterSolverLine(c.typed, list);
    EXPECT_EQ(list.lines(), c.after);
    EXPECT_EQ(list.current(), c.currentAfter);
}

// Rows copy this list into their own before field, so one row's edits cannot reach another.
const Lines kAbc = {"EQN:a*b=c", "a=", "b=", "c="};

// A value is stored exactly as typed, blanks included and without being worked out: " 2*3 " stays
// " 2*3 ". It replaces the entire old value after the "=", which ColonInOldValue checks with "1:2"
// becoming "5". The "eqn" line takes a value like a variable's line does. The last three rows go
// through the same listing as a fresh equation, so the old variables and their values are lost.
INSTANTIATE_TEST_SUITE_P(
    VarList, Enter,
    testing::Values(
        EnterCase{"ValueMovesToNextLine", kAbc, 1, "3", {"EQN:a*b=c", "a=3", "b=", "c="}, 2},
        EnterCase{"LastLineStaysSelected", kAbc, 3, "6", {"EQN:a*b=c", "a=", "b=", "c=6"}, 3},
        EnterCase{"ValueKeptAsTyped",
                  {"EQN:a*b=c", "a=1", "b=", "c="},
                  1,
                  " 2*3 ",
                  {"EQN:a*b=c", "a= 2*3 ", "b=", "c="},
                  2},
        EnterCase{
            "ColonInOldValue", {"EQN:a*b=c", "a=1:2", "b="}, 1, "5", {"EQN:a*b=c", "a=5", "b="}, 2},
        EnterCase{"EqnLine",
                  {"EQN:2*r+h", "r=", "h=", "eqn="},
                  3,
                  "11",
                  {"EQN:2*r+h", "r=", "h=", "eqn=11"},
                  3},
        EnterCase{"EquationLineRebuilds", kAbc, 0, "x+y", {"EQN:x+y", "x=", "y=", "eqn="}, 1},
        EnterCase{"NothingSelectedRebuilds", kAbc, -1, "p=q", {"EQN:p=q", "p=", "q="}, 1},
        EnterCase{"StartListRebuilds",
                  {"EQN:", "eqn="},
                  -1,
                  "2*r+h",
                  {"EQN:2*r+h", "r=", "h=", "eqn="},
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The equation for "solve" and "graph" -------------------------------------------------------

struct BuildCase {
    const char* name;
    Lines lines;
    // Serves both as the list's current line and as the line passed to BuildSolverEquation, so the
    // two agree in these rows.
    int selected;
    std::string equation;
};

class Build : public testing::TestWithParam<BuildCase> {};

TEST_P(Build, BuildsTheEquation) {
    const BuildCase& c = GetParam();
    const LineList list = listOf(c.lines, c.selected);
    EXPECT_EQ(BuildSolverEquation(list, c.selected), c.equation);
}

INSTANTIATE_TEST_SUITE_P(
    VarList, Build,
    testing::Values(
        BuildCase{"OthersBecomeValues", {"EQN:a*b=c", "a=2", "b=3", "c="}, 3, "(2)*(3)=x"},
        BuildCase{"FormulaGetsEqnSide", {"EQN:2*r+h", "r=", "h=3", "eqn=11"}, 1, "2*x+(3)=(11)"},
        BuildCase{"SolveForEqn", {"EQN:2*r+h", "r=1", "h=3", "eqn="}, 3, "2*(1)+(3)=x"},
        BuildCase{"WholeNamesOnly", {"EQN:s+sin(s2)=s", "s=", "s2=4"}, 1, "x+sin((4))=x"},
        BuildCase{"XLineAfterChosen", {"EQN:a+x=5", "a=", "x=2"}, 1, "x+(2)=5"},
        BuildCase{"XLineBeforeChosen", {"EQN:x+a=5", "x=2", "a="}, 2, "(2)+x=5"},
        BuildCase{"ChosenX", {"EQN:x+a=5", "x=2", "a=1"}, 1, "x+(1)=5"},
        BuildCase{"EquationLineKeepsOwnX", {"EQN:a*x=6", "a=2", "x=9"}, 0, "(2)*x=6"},
        BuildCase{"ValueForms",
                  {"EQN:p+q+r+s+t+u=v", "p=.5", "q=2*3", "r=abc", "s=", "t=-2.5E3", "u=1E20", "v="},
                  7,
                  "(.5)+(2)+(0)+(0)+(-2500)+(1E+20)=x"},
        BuildCase{"NumbersUntouched", {"EQN:2E5*k=k2", "k=", "k2=1"}, 1, "2E5*x=(1)"},
        BuildCase{"BlanksKept", {"EQN:a * b = c", "a=", "b=3", "c=6"}, 1, "x * (3) = (6)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GraphCase {
    const char* name;
    Lines lines;
    int current;
    std::string text;
};

class GraphText : public testing::TestWithParam<GraphCase> {};

TEST_P(GraphText, IsYOfTheDifference) {
    const GraphCase& c = GetParam();
    EXPECT_EQ(SolverGraphText(listOf(c.lines, c.current)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    VarList, GraphText,
    testing::Values(
        GraphCase{"OverChosenVariable", {"EQN:2*r+h", "r=", "h=3", "eqn=11"}, 1, "y=2*x+(3)=(11)"},
        GraphCase{"OverOwnX", {"EQN:x\xFD=a", "x=", "a=2"}, 0, "y=x\xFD=(2)"},
        GraphCase{"NothingSelected", {"EQN:2*r+h", "r=", "h=3", "eqn=11"}, -1, ""},
        GraphCase{"OnlyEquationLine", {"EQN:2=2"}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- "solve" ------------------------------------------------------------------------------------

// A window stand-in: records the busy state and the status line. With stopOnYield the user
// presses Stop at the first yield.
class FakeHost : public SolverHost {
public:
    // Runs inside a yield, where a test can change the list while the search is still under way;
    // left empty, it is skipped.
    std::function<void()> onYield;
    bool stopOnYield = false;
    // True outside the busy state, like the window's flag. A search that polled it without calling
    // DisableSolver first would see a stop at once.
    bool stop = true;
    // Counted apart from busyLeft, so a test can tell a busy state that was never entered from one
    // that was never left.
    int busyEntered = 0;
    int busyLeft = 0;
    std::string status;

    void yieldToEvents() override {
        // The callback goes first, so the list is already changed when the search sees the stop
        // flag after this same yield.
        if (onYield) onYield();
        if (stopOnYield) stop = true;
    }
    bool stopFlag() const override { return stop; }
    void DisableSolver() override {
        ++busyEntered;
        stop = false;
        // A search that ends without a sign change sets no status of its own, so this text would
        // remain if SolveSelected did not write the error text afterwards.
        status = "Solving (ESC to abort), please wait...";
    }
    void EnableSolver() override {
        ++busyLeft;
        stop = true;
    }
    void setStatus(std::string_view text) override { status = text; }
};

struct SolveCase {
    const char* name;
    Lines before;
    int current;
    // The search makes one iteration more than this number. Squares that equal -1 need about 118
    // iterations before both walks have passed their limits, so the rows that expect that error
    // use 120; 75 would still give an answer.
    std::string eqnAcc;
    Lines after;
    // Checked twice: as the list's selection, which a solve must not move, and as the line the
    // outcome says it wrote to.
    int currentAfter;
    CalcError error;
    std::string status;
};

class Solve : public testing::TestWithParam<SolveCase> {};

// Both busy counts must be exactly 1 in failing rows too, so a solve that ends in an error still
// leaves the busy state.
TEST_P(Solve, WritesTheOutcome) {
    const SolveCase& c = GetParam();
    LineList list = listOf(c.before, c.current);
    ModeSettings settings;
    settings.eqnAcc = c.eqnAcc;
    FakeHost host;
    const SolverPageSolve outcome = SolveSelected(list, EvalContext{settings}, host);
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(list.lines(), c.after);
    EXPECT_EQ(list.current(), c.currentAfter);
    EXPECT_EQ(outcome.line, c.currentAfter);
    EXPECT_EQ(host.status, c.status);
    EXPECT_EQ(host.busyEntered, 1);
    EXPECT_EQ(host.busyLeft, 1);
}

INSTANTIATE_TEST_SUITE_P(
    VarList, Solve,
    testing::Values(SolveCase{"ProductForC",
                              {"EQN:a*b=c", "a=2", "b=3", "c="},
                              3,
                              "75",
                              {"EQN:a*b=c", "a=2", "b=3", "c=6"},
                              3,
                              CalcError::None,
                              "Done"},
                    SolveCase{"ProductForA",
                              {"EQN:a*b=c", "a=", "b=3", "c=6"},
                              1,
                              "75",
                              {"EQN:a*b=c", "a=2", "b=3", "c=6"},
                              1,
                              CalcError::None,
                              "Done"},
                    SolveCase{"ProductForAFromGuess",
                              {"EQN:a*b=c", "a=5", "b=3", "c=6"},
                              1,
                              "75",
                              {"EQN:a*b=c", "a=2", "b=3", "c=6"},
                              1,
                              CalcError::None,
                              "Done"},
                    SolveCase{"ProductForB",
                              {"EQN:a*b=c", "a=2", "b=", "c=6"},
                              2,
                              "75",
                              {"EQN:a*b=c", "a=2", "b=3", "c=6"},
                              2,
                              CalcError::None,
                              "Done"},
                    SolveCase{"FormulaValue",
                              {"EQN:2*r+h", "r=1", "h=3", "eqn="},
                              3,
                              "75",
                              {"EQN:2*r+h", "r=1", "h=3", "eqn=5"},
                              3,
                              CalcError::None,
                              "Done"},
                    SolveCase{"FormulaForR",
                              {"EQN:2*r+h", "r=", "h=3", "eqn=11"},
                              1,
                              "75",
                              {"EQN:2*r+h", "r=4", "h=3", "eqn=11"},
                              1,
                              CalcError::None,
                              "Done"},
                    SolveCase{"FormulaForH",
                              {"EQN:2*r+h", "r=1", "h=", "eqn=5"},
                              2,
                              "75",
                              {"EQN:2*r+h", "r=1", "h=3", "eqn=5"},
                              2,
                              CalcError::None,
                              "Done"},
                    SolveCase{"FractionWithoutLeadingZero",
                              {"EQN:2*r+h", "r=", "h=0", "eqn=1"},
                              1,
                              "75",
                              {"EQN:2*r+h", "r=.5", "h=0", "eqn=1"},
                              1,
                              CalcError::None,
                              "Done"},
                    SolveCase{"Negative",
                              {"EQN:2*r+h", "r=", "h=0", "eqn=-4"},
                              1,
                              "75",
                              {"EQN:2*r+h", "r=-2", "h=0", "eqn=-4"},
                              1,
                              CalcError::None,
                              "Done"},
                    SolveCase{"DecimalLiteralInEquation",
                              {"EQN:3.5*k=7", "k="},
                              1,
                              "75",
                              {"EQN:3.5*k=7", "k=2"},
                              1,
                              CalcError::None,
                              "Done"},
                    SolveCase{"NameBesideFunction",
                              {"EQN:s+s2*sin(90)=5", "s=", "s2=2"},
                              1,
                              "75",
                              {"EQN:s+s2*sin(90)=5", "s=3", "s2=2"},
                              1,
                              CalcError::None,
                              "Done"},
                    SolveCase{"BlanksPiAndEPrepared",
                              {"EQN:a * \xE3 + e = b * \xE3 + e", "a=", "b=2"},
                              1,
                              "75",
                              {"EQN:a * \xE3 + e = b * \xE3 + e", "a=2", "b=2"},
                              1,
                              CalcError::None,
                              "Done"},
                    SolveCase{"EquationLineRewrittenWithItsOwnX",
                              {"EQN:2*x=a", "x=9", "a=6"},
                              0,
                              "75",
                              {"EQN:2*x=3", "x=9", "a=6"},
                              0,
                              CalcError::None,
                              "Done"},
                    SolveCase{"EquationLineWithoutEqualsBecomesTheAnswer",
                              {"EQN:2*x-6", "x=", "eqn="},
                              0,
                              "75",
                              {"3", "x=", "eqn="},
                              0,
                              CalcError::None,
                              "Done"},
                    SolveCase{"EquationLineFailedSolveKeepsTextUpToEquals",
                              {"EQN:x\xFD=-1", "x="},
                              0,
                              "120",
                              {"EQN:x\xFD=", "x="},
                              0,
                              CalcError::RootOrLog,
                              "Solver Error: No sign change (no real numbers)"},
                    SolveCase{"DivisionByZeroClearsValue",
                              {"EQN:1/a=2", "a=0"},
                              1,
                              "75",
                              {"EQN:1/a=2", "a="},
                              1,
                              CalcError::DivisionByZero,
                              "Solver Error: Too many iterations"},
                    SolveCase{"NoSignChangeClearsValue",
                              {"EQN:a\xFD=-1", "a="},
                              1,
                              "120",
                              {"EQN:a\xFD=-1", "a="},
                              1,
                              CalcError::RootOrLog,
                              "Solver Error: No sign change (no real numbers)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VarList, StoppedSolveWritesThePointReached) {
    LineList list = listOf({"EQN:a\xFD=-1", "a="}, 1);
    ModeSettings settings;
    FakeHost host;
    host.stopOnYield = true;
    const SolverPageSolve outcome = SolveSelected(list, EvalContext{settings}, host);
    // A stop is not an error, which is why the point reached is written instead of the value being
    // cleared.
    EXPECT_EQ(outcome.error, CalcError::None);
    // Eleven iterations walk down to -11 and grow the step to -10 before the first yield.
    EXPECT_EQ(list.lines(), (Lines{"EQN:a\xFD=-1", "a=-21"}));
    // The solver's own text must survive: with no error to report, SolveSelected leaves the status
    // as the search set it.
    EXPECT_EQ(host.status, "Solver aborted");
    EXPECT_EQ(host.busyLeft, 1);
}

TEST(VarList, AnswerDroppedWhenListRebuiltDuringSolve) {
    LineList list = listOf({"EQN:a\xFD=-1", "a="}, 1);
    ModeSettings settings;
    FakeHost host;
    host.stopOnYield = true;
    // The user enters a new equation while the search yields.
    host.onYield = [&list] { ListVariables("p+q=1", list); };
    const SolverPageSolve outcome = SolveSelected(list, EvalContext{settings}, host);
    // The line is -1 when the answer was not written anywhere, so a caller must check it before
    // using it as an index.
    EXPECT_EQ(outcome.line, -1);
    EXPECT_EQ(list.lines(), (Lines{"EQN:p+q=1", "p=", "q="}));
    // This selection comes from the rebuild; the dropped answer does not move it.
    EXPECT_EQ(list.current(), 1);
}

struct IdleCase {
    const char* name;
    Lines lines;
    int current;
};

class NothingToSolve : public testing::TestWithParam<IdleCase> {};

// Covers a solve that is refused before the host is touched: no busy state, no new status and an
// unchanged list.
TEST_P(NothingToSolve, LeavesAllAsItWas) {
    const IdleCase& c = GetParam();
    LineList list = listOf(c.lines, c.current);
    ModeSettings settings;
    FakeHost host;
    // A marker no solve would write, so that even a status set and followed by nothing else is
    // noticed.
    host.status = "before";
    const SolverPageSolve outcome = SolveSelected(list, EvalContext{settings}, host);
    EXPECT_FALSE(outcome.ran);
    EXPECT_EQ(list.lines(), c.lines);
    EXPECT_EQ(list.current(), c.current);
    EXPECT_EQ(host.status, "before");
    EXPECT_EQ(host.busyEntered, 0);
}

INSTANTIATE_TEST_SUITE_P(VarList, NothingToSolve,
                         testing::Values(IdleCase{"NothingSelected", {"EQN:", "eqn="}, -1},
                                         IdleCase{"OnlyEquationLine", {"EQN:2=2"}, 0},
                                         IdleCase{"LineWithoutName", {"EQN:a", "junk"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv
