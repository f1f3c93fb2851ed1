/*
 * Runs typed equations through PrepareEquation and compares both the resulting text and the error
 * code. The table fixes three effects: missing closing parentheses are added, blanks are removed,
 * and π and lower-case e become numbers in parentheses. A surplus of closing parentheses gives an
 * error and an empty text instead.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "EngineTestSupport.h"

namespace curv {
namespace {

using test::cp;

struct PrepareCase {
    const char* name;
    std::string typed;
    std::string prepared;
    CalcError error;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const PrepareCase& c, std::ostream* os) {
    *os << c.name;
}

class Prepare : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(Prepare, BalancesStripsBlanksAndExpandsConstants) {
    const PrepareCase& c = GetParam();
    const Prepared p = PrepareEquation(c.typed);
    EXPECT_EQ(p.text, c.prepared);
    EXPECT_EQ(p.error, c.error);
}

// "(π e" gains a closing parenthesis, loses its blank and gets a pair around each constant. In
// "1e5" the e is the constant, while "1E5" keeps its exponent. Parentheses are judged by their
// totals: ")(" has one of each and passes unchanged, "(1))" has one closing too many.
INSTANTIATE_TEST_SUITE_P(
    Engine, Prepare,
    ::testing::Values(PrepareCase{"ClosesOneParenthesis", "2(3+4", "2(3+4)", CalcError::None},
                      PrepareCase{"ClosesTwoParentheses", "((1", "((1))", CalcError::None},
                      PrepareCase{"RemovesBlanks", "3 + 4", "3+4", CalcError::None},
                      PrepareCase{"KeepsTabs", "3\t+4", "3\t+4", CalcError::None},
                      PrepareCase{"ExpandsPi", cp("2π"), "2(3.14159265358979)", CalcError::None},
                      PrepareCase{"ExpandsEuler", "1e5", "1(2.71828182845904)5", CalcError::None},
                      PrepareCase{"CapitalEStays", "1E5", "1E5", CalcError::None},
                      PrepareCase{"ConstantsAfterBalancing", cp("(π e"),
                                  "((3.14159265358979)(2.71828182845904))", CalcError::None},
                      PrepareCase{"TooManyClosing", "(1))", "", CalcError::Unbalanced},
                      PrepareCase{"TooManyClosingNothingElseDone", "  e)", "",
                                  CalcError::Unbalanced},
                      PrepareCase{"OnlyFinalCountMatters", ")(", ")(", CalcError::None},
                      PrepareCase{"Empty", "", "", CalcError::None},
                      PrepareCase{"GlyphsStay", cp("√4+3²"), cp("√4+3²"), CalcError::None}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv
