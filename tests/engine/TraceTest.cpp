/*
 * Checks the "Show all work" trace line by line, along with the value each evaluation ends in. A
 * table of expressions goes through Evaluate or EvaluateAt with a recording sink, and the recorded
 * lines must match in text, number and order. Separate tests cover the switch being off, the
 * switch changing between two evaluations, and the order of nested groups. The expected lines are
 * built from shared prefixes followed by the expression as it stands after that step.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace curv {
namespace {

using test::cp;
using Lines = std::vector<std::string>;

// The six prefixes are padded to 20 characters each, so the expressions line up in the trace. They
// are compared as part of the line, so the spaces count. The five below P stand in the order in
// which one group's steps are written.
const std::string P = "After Parenthesis : ";
const std::string F = "      Functions   : ";
const std::string R = "      Roots/Powers: ";
const std::string C = "      Percentages : ";
const std::string M = "      Div/Mult    : ";
const std::string A = "      Add/Sub     : ";

struct TraceCase {
    const char* name;
    const char* text;  // UTF-8
    // When false, x is ignored and the rows just give 0.
    bool substitute;   // evaluate at x (below) instead of as it stands
    double x;
    Lines lines;  // expected, in code page 437
    // Compared with the result's number text, so it needs that form: .5 and not 0.5.
    const char* value;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const TraceCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowAllWork : public ::testing::TestWithParam<TraceCase> {};

TEST_P(ShowAllWork, WritesEachChangedStep) {
    const TraceCase& c = GetParam();
    // Only the work switch is set; the rows with sin30 and cos60 giving .5 rely on degrees being
    // the default angle mode.
    ModeSettings settings;
    settings.showWork = true;
    test::RecordingSink sink;
    const EvalContext ctx{settings, &sink};
    const Evaluation r =
        c.substitute ? EvaluateAt(cp(c.text), c.x, ctx) : Evaluate(cp(c.text), ctx);
    EXPECT_EQ(sink.lines, c.lines);
    EXPECT_EQ(numberText(r.value), c.value);
}

// A step that changes nothing writes no line, so "7" gives only its first line. A minus before a
// group becomes -1*: 5-(2+3) goes on as 5-1*5. An equation is handled as left minus right: 3=1+2
// becomes 3-1*3 and ends in 0. Powers run left to right, so 2^3^2 is 64, and 5% is simply .05, so
// 50+5% is 50.05. A substituted value comes first on its own line, with a leading space if it is
// not negative.
INSTANTIATE_TEST_SUITE_P(
    Engine, ShowAllWork,
    ::testing::Values(
        TraceCase{
            "GroupInProduct", "2*(3+4)", false, 0, {P + "3+4", A + "7", P + "2*7", M + "14"}, "14"},
        TraceCase{"Precedence", "1+2*3", false, 0, {P + "1+2*3", M + "1+6", A + "7"}, "7"},
        TraceCase{"SubtractGroup",
                  "5-(2+3)",
                  false,
                  0,
                  {P + "2+3", A + "5", P + "5-1*5", M + "5-5", A + "0"},
                  "0"},
        TraceCase{"Equation",
                  "3=1+2",
                  false,
                  0,
                  {P + "1+2", A + "3", P + "3-1*3", M + "3-3", A + "0"},
                  "0"},
        TraceCase{
            "AdjacentGroups", "(2)(3)", false, 0, {P + "2", P + "3", P + "2*3", M + "6"}, "6"},
        TraceCase{
            "OneThird", "1/3", false, 0, {P + "1/3", M + ".333333333333333"}, ".333333333333333"},
        TraceCase{"NumberAlone", "7", false, 0, {P + "7"}, "7"},
        TraceCase{"UnchangedSignNotRepeated", "-3", false, 0, {P + "-3"}, "-3"},
        TraceCase{"FunctionOfGroup", "sin(30)", false, 0, {P + "30", P + "sin30", F + ".5"}, ".5"},
        TraceCase{
            "NumberBeforeFunction", "2sin30", false, 0, {P + "2sin30", F + "2*.5", M + "1"}, "1"},
        TraceCase{"TwoFunctions",
                  "cos60+sin30",
                  false,
                  0,
                  {P + "cos60+sin30", F + ".5+.5", A + "1"},
                  "1"},
        TraceCase{"Root", "√16", false, 0, {P + cp("√16"), R + "4"}, "4"},
        TraceCase{"NumberBeforeRoot", "2√16", false, 0, {P + cp("2√16"), R + "2*4", M + "8"}, "8"},
        TraceCase{"Square", "3²+1", false, 0, {P + cp("3²+1"), R + "9+1", A + "10"}, "10"},
        TraceCase{"Powers", "2^3^2", false, 0, {P + "2^3^2", R + "64"}, "64"},
        TraceCase{"Percent", "50+5%", false, 0, {P + "50+5%", C + "50+.05", A + "50.05"}, "50.05"},
        TraceCase{"SubstitutedPolynomial",
                  "x^2-4",
                  true,
                  3,
                  {P + " 3", P + "3^2-4", R + "9-4", A + "5"},
                  "5"},
        TraceCase{
            "SubstitutedProduct", "2x", true, -1.5, {P + "-1.5", P + "2*-1.5", M + "-3"}, "-3"},
        TraceCase{"SubstitutedEquation",
                  "x=3",
                  true,
                  3,
                  {P + " 3", P + "3", P + "3-1*3", M + "3-3", A + "0"},
                  "0"},
        TraceCase{"ErrorStopsTrace", "2+(1/0)", false, 0, {P + "1/0"}, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowAllWork, OffWritesNothing) {
    const ModeSettings settings;  // "Show all work" off
    test::RecordingSink sink;
    // A sink is passed all the same, so it is the switch alone that keeps the trace empty.
    const Evaluation r = Evaluate("2*(3+4)", EvalContext{settings, &sink});
    EXPECT_TRUE(sink.lines.empty());
    // The result must not depend on whether the work is shown.
    EXPECT_EQ(r.value, 14);
}

// The switch is read while evaluating, not copied at the start: a change between two
// evaluations of the same context acts on the second.
TEST(ShowAllWork, SwitchIsReadAtUse) {
    ModeSettings settings;
    test::RecordingSink sink;
    // The context is const but refers to the settings, so the change below reaches it; the
    // settings must outlive it.
    const EvalContext ctx{settings, &sink};
    Evaluate("1+1", ctx);
    settings.showWork = true;
    Evaluate("1+1", ctx);
    // Only the second evaluation's lines are there. Had the context copied the switch while it was
    // off, the list would be empty.
    EXPECT_EQ(sink.lines, (Lines{P + "1+1", A + "2"}));
}

// The trace of nested parts comes innermost first, as a recursive evaluation writes it.
TEST(ShowAllWork, NestedPartsInnermostFirst) {
    ModeSettings settings;
    settings.showWork = true;
    test::RecordingSink sink;
    // 1+1 is finished before 2*3, which needs its result, and the right-hand (4) follows as a
    // group of its own with a single line. Only then does the outer text 6-1*4 appear, with the
    // minus before the group already written as -1*.
    Evaluate("((1+1)*3)-(4)", EvalContext{settings, &sink});
    EXPECT_EQ(sink.lines, (Lines{P + "1+1", A + "2", P + "2*3", M + "6", P + "4", P + "6-1*4",
                                 M + "6-4", A + "2"}));
}

}  // namespace
}  // namespace curv
