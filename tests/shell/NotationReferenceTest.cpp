/*
 * Checks the notation reference from its table of topics to the manual page made from it. Each
 * example is run through workExample, which hands back the text the program would show and whether
 * it failed, so the reference cannot promise a result the cores do not give. The same topics feed
 * the word filter, the plain text form and the roff form. The last test compares the roff form
 * with the part of the manual page between two marker lines, so a change to a topic or a result
 * also needs a new page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/Cp437.h"
#include "shell/NotationReference.h"

namespace curv::notation {
namespace {

using enum ExampleKind;

// Every example is worked out without an error, except in the one topic that shows errors,
// where every example must end in one: a change in the cores that breaks an example, or a typo
// in the table, shows here.
TEST(NotationReference, EveryExampleWorksOutAsItsTopicSays) {
    ASSERT_FALSE(topics().empty());
    int errorTopics = 0;
    for (const Topic& topic : topics()) {
        SCOPED_TRACE(std::string(topic.title));
        EXPECT_FALSE(topic.title.empty());
        EXPECT_FALSE(topic.text.empty());
        if (topic.showsErrors) ++errorTopics;
        for (std::string_view example : examplesOf(topic)) {
            SCOPED_TRACE(std::string(example));
            ASSERT_FALSE(example.empty());
            // Examples are UTF-8 in the table, while the program's own text is in code page 437.
            // An example with a character outside that set could not be entered at all.
            ASSERT_TRUE(cp437::fromUtf8(example).has_value()) << "not typeable";
            const ExampleResult result = workExample(topic.kind, example);
            EXPECT_FALSE(result.text.empty());
            EXPECT_EQ(result.failed, topic.showsErrors) << result.text;
        }
    }
    // Exactly one topic may show errors. A second one marked so by mistake would turn its broken
    // examples into expected ones.
    EXPECT_EQ(errorTopics, 1);
}

struct Case {
    const char* name;
    ExampleKind kind;
    const char* example;
    const char* expected;  // the whole result text
};

class WorkedExample : public testing::TestWithParam<Case> {};

TEST_P(WorkedExample, GivesWhatTheProgramShows) {
    const Case& c = GetParam();
    EXPECT_EQ(workExample(c.kind, c.example).text, c.expected);
}

// The rows pin rules that are easy to upset. Powers group from the left, (2^3)^2 = 64, but ² binds
// first, 2^(3²) = 2^9 = 512. A percentage is taken of one number, so 50+5% is 50+0.05. In 1e5 the
// e is Euler's number, giving e*5. A line starting with an operator takes the last answer in
// front, 42*2. An equation without x gives left minus right, 4-5 = -1. In the graph list the
// comment is skipped, ± makes two curves and END hides y=x, so 1+2 = 3 curves.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkedExample,
    testing::Values(
        Case{"PowersFromTheLeft", Calculator, "2^3^2", "Ans: 64"},
        Case{"SignBelongsToBase", Calculator, "-2^2", "Ans: 4"},
        Case{"SquareBeforePower", Calculator, "2^3²", "Ans: 512"},
        Case{"PercentOfOneNumber", Calculator, "50+5%", "Ans: 50.05"},
        Case{"ImplicitProductWithFunction", Calculator, "2sin30", "Ans: 1"},
        Case{"LowerCaseEIsEuler", Calculator, "1e5", "Ans: 13.5914091422952"},
        Case{"Comment", Calculator, "'first try", "first try"},
        Case{"AnswerKeyOnEmptyLine", Calculator, "6*7\n*2", "Eqn: 42*2   Ans: 84"},
        Case{"SolveForX", Calculator, "2x+1=7", "x =: 3"},
        Case{"EquationWithoutX", Calculator, "2+2=5", "Ans: -1"},
        Case{"DifVanishes", Calculator, "2+dif(t^2,t)", "Ans: 2"},
        Case{"DivisionByZero", Calculator, "1/0", "Ans: undefined   (Error: Division by zero)"},
        Case{"ShowAllWork", CalculatorWork, "2*(3+4)",
             "After Parenthesis : 3+4  |  Add/Sub     : 7  |  After Parenthesis : 2*7  |  "
             "Div/Mult    : 14  |  Ans: 14"},
        Case{"SolverPage", SolverPage, "a*b=c; a=2; b=3; solve c", "c=6"},
        Case{"SolverPageEqn", SolverPage, "2*r+h; h=3; eqn=11; solve r", "r=4"},
        Case{"SolverPageNoSuchLine", SolverPage, "a*b=c; solve z", "(no line z)"},
        Case{"GraphListWithPlusMinusAndEnd", GraphList, "y=x^2\n'a parabola\ny=±√(4-x²)\nEND\ny=x",
             "3 curves: y=x^2;  y=+√(4-x²);  y=-√(4-x²)"},
        Case{"RestrictionBothSides", Restriction, "y=x^2, -2<x<3",
             "draws y=x^2 where x > -2 and x < 3"},
        Case{"RestrictionBothLetters", Restriction, "y=√x, x≤4, y>1",
             "draws y=√x where x ≤ 4 and y > 1"},
        Case{"YOfX", GraphKind, "y=x^2", "y of x; at x=2: y=4"},
        Case{"Polar", GraphKind, "r=Θ/90", "polar, r of Θ; at Θ=90: r=1"},
        Case{"Implicit", GraphKind, "x²+y²=9", "implicit, x found for each y; at y=0: x=3"},
        Case{"StandardRange", GraphRange, "Standard",
             "x from -10 to 10, y from -10 to 10, ticks every 1, Θ from 0 to 360 by 1; accuracy "
             "55 samples every 0.1391 in x"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(NotationReference, ErrorsAreFlagged) {
    EXPECT_TRUE(workExample(Calculator, "√(0-4)").failed);
    EXPECT_TRUE(workExample(Calculator, "2+3)").failed);
    EXPECT_TRUE(workExample(SolverPage, "a/0=1; solve a").failed);
    EXPECT_TRUE(workExample(SolverPage, "2=2; solve x").failed);
    // The counter-check: without it a flag that is set for every example would pass this test.
    EXPECT_FALSE(workExample(Calculator, "2+3").failed);
}

const Topic& topicTitled(std::string_view title) {
    for (const Topic& topic : topics()) {
        if (topic.title == title) return topic;
    }
    // A renamed topic ends the test with its title in the message, as GoogleTest reports an
    // exception that leaves a test body as a failure.
    throw std::runtime_error("no topic " + std::string(title));
}

TEST(NotationReference, FilterMatchesEveryWordIgnoringCase) {
    const Topic& percent = topicTitled("Percent");
    const Topic& eqn = topicTitled("Solver page: eqn");
    EXPECT_TRUE(topicMatches(percent, ""));
    EXPECT_TRUE(topicMatches(percent, "PERCENT"));
    EXPECT_TRUE(topicMatches(percent, "  200*5%  "));  // an example
    EXPECT_FALSE(topicMatches(eqn, "percent"));
    EXPECT_TRUE(topicMatches(eqn, "solver EQN"));
    // One fitting word is not enough: "solver" is found in this topic but "zebra" is not, so the
    // filter rejects it.
    EXPECT_FALSE(topicMatches(eqn, "solver zebra"));
    EXPECT_TRUE(topicMatches(topicTitled("Glyphs and the keys that type them"), "ctrl+2"));
    int matched = 0;
    for (const Topic& topic : topics()) {
        if (topicMatches(topic, "xyzzy")) ++matched;
    }
    EXPECT_EQ(matched, 0);
}

TEST(NotationReference, TextFormWrapsParagraphsAndShowsResults) {
    const std::string text = referenceText();
    for (const Topic& topic : topics()) {
        EXPECT_NE(text.find(std::string(topic.title) + "\n"), std::string::npos) << topic.title;
    }
    EXPECT_NE(text.find("    2^3^2   →   Ans: 64\n"), std::string::npos);
    // An example of two input lines is printed on one, with the return sign between them, so that
    // it still takes a single line of the text form.
    EXPECT_NE(text.find("    6*7  ⏎  *2   →   Eqn: 42*2   Ans: 84\n"), std::string::npos);
    // Paragraph lines (two blanks in) fit a terminal; example lines may run longer.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  ") && !line.starts_with("    ")) {
            std::size_t points = 0;
            // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and
            // are passed over. The three bytes of √ thus count as one.
            for (unsigned char c : line)
                points += (c & 0xC0) != 0x80;
            EXPECT_LE(points, 78u) << line;
        }
    }
}

TEST(NotationReference, RoffFormEscapesGlyphsAndControlCharacters) {
    const std::string roff = referenceRoff();
    EXPECT_NE(roff.find(".SS Powers group from the left\n"), std::string::npos);
    EXPECT_NE(roff.find("2^3\\(S2   \\(->   Ans: 512\n"), std::string::npos);
    // A line that starts with an apostrophe is a control line to roff and would vanish from the
    // page. The zero-width \& in front keeps it as text.
    EXPECT_NE(roff.find("\n\\&'first try   \\(->   first try\n"), std::string::npos);
    EXPECT_NE(roff.find("\\-2^2   \\(->   Ans: 4\n"), std::string::npos);
    // Nothing outside ASCII is left for the formatter to guess at.
    for (unsigned char c : roff)
        ASSERT_LT(c, 0x80) << roff;
}

// The window's manual page holds the reference as the program gives it now.
TEST(NotationReference, ManualPageHoldsTheCurrentReference) {
    std::ifstream file(CURVIMETRY_MAN_PAGE);
    ASSERT_TRUE(file) << CURVIMETRY_MAN_PAGE;
    std::stringstream content;
    content << file.rdbuf();
    const std::string page = content.str();
    // Both markers are roff comments, so they do not show on the formatted page.
    const std::string begin = ".\\\" notation reference begins\n";
    const std::string end = ".\\\" notation reference ends\n";
    const std::size_t from = page.find(begin);
    const std::size_t to = page.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // Takes the text strictly between the markers: it starts after the whole begin line and its
    // length leaves that line out again. The match is byte for byte, blanks included.
    EXPECT_EQ(page.substr(from + begin.size(), to - from - begin.size()), referenceRoff())
        << "refresh it with scripts/manpage.sh";
}

}  // namespace
}  // namespace curv::notation
