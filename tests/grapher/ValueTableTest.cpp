/*
 * Checks a table of curve values from its row numbers to its CSV text. A start, an end and a step
 * become a number of rows or a reason for having none, and the x of a row is computed from its
 * number. The entry text is turned into columns that remember the number of their equation, its
 * heading and its restriction; a column, an x and the angle mode then give a value or nothing. The
 * CSV functions join headings and values into lines, with an empty field where there is no value.
 * No plot is drawn: the columns come straight from the text.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "grapher/ValueTable.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// ---- Rows ---------------------------------------------------------------------------------

struct RowsCase {
    // A start, an end and a step with the rows they must give. When problem is not None the count
    // is 0, and first and last stay empty because there is no row to read.
    const char* name;
    double from, to, step;
    TableProblem problem;
    std::size_t count;
    std::string first;  // x of the first and the last row, in display form
    std::string last;
};

class TableRowsTest : public ::testing::TestWithParam<RowsCase> {};

// The ends are compared in display form, since a last row such as 0.9 need not be the same double
// as the typed number.
TEST_P(TableRowsTest, CountsAndEnds) {
    const RowsCase& c = GetParam();
    const TableRows rows(c.from, c.to, c.step);
    EXPECT_EQ(rows.problem(), c.problem);
    EXPECT_EQ(rows.count(), c.count);
    // Without rows, count() - 1 would wrap around to a huge row number, so the test ends here.
    if (c.count == 0) return;
    EXPECT_EQ(displayText(rows.x(0)), c.first);
    EXPECT_EQ(displayText(rows.x(rows.count() - 1)), c.last);
}

// Inputs that no table can be built on. Further down they also serve as the x or t of a row, which
// must then have no value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The count is the number of whole steps plus one: 2 to -2 by -0.5 is 8 steps and 9 rows, and 0 to
// 1 by 0.3 stops at 0.9 with 4. The limit is 100000 rows, so 0 to 99999 by 1 fits and 0 to 100000
// does not. When start and end are equal the sign of the step is of no account, yet a step of 0 is
// still refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableRowsTest,
    ::testing::Values(
        RowsCase{"WholeSteps", -2, 2, 1, TableProblem::None, 5, "-2", "2"},
        RowsCase{"TenthsReachTheEnd", 0, 1, 0.1, TableProblem::None, 11, "0", "1"},
        // Twelve threes: three steps miss 1 by 3E-12, which is rounding.
        RowsCase{"TypedThirdReachesTheEnd", 0, 1, 0.333333333333, TableProblem::None, 4, "0", "1"},
        RowsCase{"StepPastTheEndStopsBefore", 0, 1, 0.3, TableProblem::None, 4, "0", "0.9"},
        RowsCase{"Downward", 2, -2, -0.5, TableProblem::None, 9, "2", "-2"},
        RowsCase{"OneRowWhenFromIsTo", 3, 3, 7, TableProblem::None, 1, "3", "3"},
        RowsCase{"OneRowWhenFromIsToWhateverTheSign", 3, 3, -7, TableProblem::None, 1, "3", "3"},
        RowsCase{"MostRows", 0, 99999, 1, TableProblem::None, 100000, "0", "99999"},
        RowsCase{"OneRowTooMany", 0, 100000, 1, TableProblem::TooManyRows, 0, "", ""},
        RowsCase{"SpanBeyondDoubles", -1e308, 1e308, 1, TableProblem::TooManyRows, 0, "", ""},
        // The span is beyond doubles, the rows are not: three of them.
        RowsCase{"HugeStepsOverASpanBeyondDoubles", -1e308, 1e308, 1e308, TableProblem::None, 3,
                 "-1E+308", "1E+308"},
        RowsCase{"ZeroStep", 0, 1, 0, TableProblem::ZeroStep, 0, "", ""},
        RowsCase{"ZeroStepFromIsTo", 1, 1, 0, TableProblem::ZeroStep, 0, "", ""},
        RowsCase{"StepAwayFromTheEnd", 0, 1, -1, TableProblem::WrongSign, 0, "", ""},
        RowsCase{"UpwardStepGoingDown", 1, 0, 0.5, TableProblem::WrongSign, 0, "", ""},
        RowsCase{"NotANumber", kNaN, 1, 1, TableProblem::NotANumber, 0, "", ""},
        RowsCase{"InfiniteStep", 0, 1, kInf, TableProblem::NotANumber, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableRowsTest, RowsDoNotDrift) {
    // Adding 0.1 ten thousand times ends near 999.9000000000 but not on it; x counted from the
    // row number reads as typed all the way.
    const TableRows rows(0, 1000, 0.1);
    // 1000 / 0.1 is 10000 steps, and the row at the start makes 10001.
    ASSERT_EQ(rows.count(), 10001u);
    double summed = 0.0;
    // Builds the x of row 9999 the other way, by repeated adding. Each addition rounds, and the
    // errors pile up until the displayed digits differ, which shows that the comparison below can
    // tell the two ways apart.
    for (std::size_t k = 0; k < 9999; ++k)
        summed += 0.1;
    EXPECT_NE(displayText(summed), "999.9");
    EXPECT_EQ(displayText(rows.x(9999)), "999.9");
    EXPECT_EQ(displayText(rows.x(1234)), "123.4");
    // The last row is the typed end exactly, not just to the digits shown.
    EXPECT_EQ(rows.x(10000), 1000.0);
}

// TableX takes the start, the step and a row number and knows no end, so the number may be
// negative: -2 + 0.5 * 7 is 1.5, and row -2 lies before the start at -3.
TEST(TableRowsTest, OpenEndedRowsCountFromTheStart) {
    EXPECT_EQ(TableX(-2, 0.5, 0), -2.0);
    EXPECT_EQ(TableX(-2, 0.5, 7), 1.5);
    EXPECT_EQ(TableX(-2, 0.5, -2), -3.0);
    EXPECT_EQ(displayText(TableX(0, 0.1, 70001)), "7000.1");
}

// From -1E+308 to 1E+308 by 1E+304 the later rows' offsets from the start are beyond doubles;
// their x is not, and every row has one.
TEST(TableRowsTest, RowsOfASpanBeyondDoublesAllHaveAnX) {
    const TableRows rows(-1e308, 1e308, 1e304);
    // The span is 2E+308 in steps of 1E+304: 20000 steps, 20001 rows.
    ASSERT_EQ(rows.count(), 20001u);
    for (std::size_t k = 0; k < rows.count(); ++k) {
        ASSERT_TRUE(std::isfinite(rows.x(k))) << k;
        // The expected x is counted from row 10000, where x is 0, so it stays within doubles.
        // Counted from the start, the offset would pass the largest double, about 1.8E+308, near
        // row 18000. The tolerance of 1e293 is 1e-15 of the largest x.
        EXPECT_NEAR(rows.x(k), 1e304 * (static_cast<double>(k) - 10000), 1e293) << k;
    }
    EXPECT_EQ(rows.x(20000), 1e308);
}

TEST(TableRowsTest, RowsCrossingZeroReadZero) {
    // -0.3 + 3 * 0.1 is 5.55E-17 in doubles: a row the user typed as 0 must be 0, or 1/x there
    // reads 1.8E+16 where it has no value.
    const TableRows rows(-0.3, 0.3, 0.1);
    ASSERT_EQ(rows.count(), 7u);
    // Exactly 0 is wanted, as 1/x is later evaluated at this very number. The lines below repeat
    // this through TableX, for a falling step and for small numbers as well.
    EXPECT_EQ(rows.x(3), 0.0);
    EXPECT_EQ(TableX(-0.3, 0.1, 3), 0.0);
    EXPECT_EQ(TableX(0.7, -0.1, 7), 0.0);
    EXPECT_EQ(TableX(-1e-5, 1e-6, 10), 0.0);
    // A value the numbers give, however small, stays as it is.
    EXPECT_EQ(TableX(1e-20, 1, 0), 1e-20);
    // -1e-20 + 3 * 1e-20 is 2e-20, a true result. Rounding to 0 therefore has to go by the size of
    // the start and the step; a fixed limit would wipe out this row.
    EXPECT_DOUBLE_EQ(TableX(-1e-20, 1e-20, 3), 2e-20);
    // Ten steps come to 1.000000000001, so x is about 1E-12. That follows from the typed step and
    // is far more than rounding, so it must not become 0.
    EXPECT_NE(TableX(-1, 0.1000000000001, 10), 0.0);
    // Beyond the doubles is no 0 either.
    EXPECT_EQ(TableX(1e308, 1e308, 1), kInf);
}

// None has an empty text and the other problems have one. They are listed by hand, so a new
// problem has to be added to the loop to be covered.
TEST(TableProblemTextTest, EveryProblemSaysWhy) {
    EXPECT_EQ(TableProblemText(TableProblem::None), "");
    for (TableProblem p : {TableProblem::NotANumber, TableProblem::ZeroStep,
                           TableProblem::WrongSign, TableProblem::TooManyRows})
        EXPECT_FALSE(TableProblemText(p).empty());
    // The number in the text is the limit that the MostRows and OneRowTooMany rows check; the
    // three have to change together.
    EXPECT_EQ(TableProblemText(TableProblem::TooManyRows), "more than 100000 rows");
}

// ---- Columns ------------------------------------------------------------------------------

TEST(ValueTableColumnsTest, YCurvesOnlyNumberedAsThePlotNumbersThem) {
    // Equations are counted over the whole text, the other kinds included, so the first column is
    // number 2. The entry with \xF1 stands for two curves, y=+x and y=-x, and takes the numbers 4
    // and 5. END in capitals ends the text, which leaves y=3 out.
    const TableColumns t =
        ValueTableColumns("r=2\r\ny=x^2, x>0 ' a half\r\nx=y\r\ny=\xF1x\r\nEND\r\ny=3");
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[0].equation, 2);
    // The heading keeps the restriction but not the comment after the apostrophe.
    EXPECT_EQ(t.columns[0].heading, "y=x^2, x>0");
    EXPECT_EQ(t.columns[0].restriction.xStart().code, 4);
    EXPECT_EQ(t.columns[1].equation, 4);
    EXPECT_EQ(t.columns[1].heading, "y=+x");
    EXPECT_EQ(t.columns[2].equation, 5);
    EXPECT_EQ(t.columns[2].heading, "y=-x");
    // r=2 and x=y have no y for a given x. They get no column, but their numbers are kept.
    EXPECT_EQ(t.otherKinds, (std::vector<int>{1, 3}));
}

TEST(ValueTableColumnsTest, EmptyTextHasNoColumns) {
    const TableColumns t = ValueTableColumns("");
    EXPECT_TRUE(t.columns.empty());
    EXPECT_TRUE(t.otherKinds.empty());
}

// The parametric line takes one equation number and two columns, x before y, at its place between
// the y curves. Both carry number 2, and y=2x is still number 4.
TEST(ValueTableColumnsTest, ParametricCurveGivesItsXAndItsYInItsPlace) {
    const char* text = "y=x^2\r\nx=3cos(t); y=3sin(t), y>0\r\nr=2\r\ny=2x";
    const TableColumns t = ValueTableColumns(text, true);
    ASSERT_EQ(t.columns.size(), 4u);
    EXPECT_EQ(t.columns[0].kind, TableColumnKind::YOfX);
    EXPECT_EQ(t.columns[1].equation, 2);
    EXPECT_EQ(t.columns[1].kind, TableColumnKind::ParametricX);
    EXPECT_EQ(t.columns[1].heading, "x(t) of x=3cos(t); y=3sin(t), y>0");
    // y>0 sets a start for y and no end, so one code is 0 and the other is not. The column for
    // x(t) carries this restriction on y too, since it applies to the whole point.
    EXPECT_EQ(t.columns[1].restriction.yEnd().code, 0);
    EXPECT_NE(t.columns[1].restriction.yStart().code, 0);
    EXPECT_EQ(t.columns[2].equation, 2);
    EXPECT_EQ(t.columns[2].kind, TableColumnKind::ParametricY);
    EXPECT_EQ(t.columns[2].heading, "y(t) of x=3cos(t); y=3sin(t), y>0");
    EXPECT_EQ(t.columns[3].equation, 4);
    EXPECT_EQ(t.columns[3].heading, "y=2x");
    EXPECT_EQ(t.otherKinds, (std::vector<int>{3}));
}

TEST(ValueTableColumnsTest, ParametricLineIsAnXCurveUnlessChosen) {
    const char* text = "x=3cos(t); y=3sin(t)\r\ny=x";
    // Leaving the option out and passing false must give the same columns.
    for (const TableColumns& t : {ValueTableColumns(text), ValueTableColumns(text, false)}) {
        ASSERT_EQ(t.columns.size(), 1u);
        EXPECT_EQ(t.columns[0].heading, "y=x");
        EXPECT_EQ(t.otherKinds, (std::vector<int>{1}));
        EXPECT_FALSE(HasParametricColumns(t.columns));
    }
    // Not of the form x=F; y=G: an x= curve whatever the option.
    const TableColumns plain = ValueTableColumns("x=3cos(y)", true);
    EXPECT_TRUE(plain.columns.empty());
    EXPECT_EQ(plain.otherKinds, (std::vector<int>{1}));
}

// The first column holds x when the curves are y curves or there are none, t when they are
// parametric alone, and "x | t" when both are present. r=1 has no column and so does not affect
// the heading.
TEST(TableRowHeadingTest, SaysWhatTheRowsValueIs) {
    EXPECT_EQ(TableRowHeading({}), "x");
    EXPECT_EQ(TableRowHeading(ValueTableColumns("y=x\r\ny=2", true).columns), "x");
    EXPECT_EQ(TableRowHeading(ValueTableColumns("y=x\r\nx=t; y=t", true).columns), "x | t");
    EXPECT_EQ(TableRowHeading(ValueTableColumns("x=t; y=t\r\nr=1", true).columns), "t");
    EXPECT_TRUE(HasParametricColumns(ValueTableColumns("x=t; y=t", true).columns));
}

// ---- Values -------------------------------------------------------------------------------

struct ValueCase {
    // An entry that gives one column, and the x it is evaluated at. When defined is false the
    // expected value is a 0 that is not compared.
    const char* name;
    const char* entry;
    double x;
    bool radian;
    bool defined;
    double expected;  // a closed form of the value
};

class TableValueTest : public ::testing::TestWithParam<ValueCase> {};

// The presence of a value is asserted first, because an empty optional must not be read. The
// tolerance is 1e-13 absolute for values up to 1 in size and relative above that.
TEST_P(TableValueTest, ValueOrNone) {
    const ValueCase& c = GetParam();
    ModeSettings settings;
    settings.radian = c.radian;
    const EvalContext eval{settings};
    const TableColumns t = ValueTableColumns(c.entry);
    ASSERT_EQ(t.columns.size(), 1u);
    const std::optional<double> v = TableValue(t.columns[0], c.x, eval);
    ASSERT_EQ(v.has_value(), c.defined);
    if (c.defined) {
        EXPECT_NEAR(*v, c.expected, 1e-13 * std::max(1.0, std::fabs(c.expected)));
    }
}

const double kPi = std::acos(-1.0);

// No value can have several causes: the expression has none (1/x at 0), the restriction excludes
// the point (2x is 10 at x = 5, not below 3), or the result is too large (10^400 is beyond
// doubles). The root at 0 is the edge that still counts. y=1 does not depend on x, yet a row that
// is not a number gives nothing, so x itself has to be checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableValueTest,
    ::testing::Values(ValueCase{"Square", "y=x^2", -3, false, true, 9},
                      ValueCase{"SineInDegrees", "y=sin(x)", 30, false, true, 0.5},
                      ValueCase{"SineInRadians", "y=sin(x)", kPi / 6, true, true, 0.5},
                      ValueCase{"RootOfNegativeHasNone", "y=\xFB(x)", -1, false, false, 0},
                      ValueCase{"RootAtZero", "y=\xFB(x)", 0, false, true, 0},
                      ValueCase{"DivisionByZeroHasNone", "y=1/x", 0, false, false, 0},
                      ValueCase{"LogarithmOfNegativeHasNone", "y=ln(x)", -2, false, false, 0},
                      ValueCase{"OutsideTheRestrictionOnX", "y=x^2, x>0", -1, false, false, 0},
                      ValueCase{"InsideTheRestrictionOnX", "y=x^2, x>0", 2, false, true, 4},
                      ValueCase{"OutsideTheRestrictionOnY", "y=2x, y<3", 5, false, false, 0},
                      ValueCase{"InsideTheRestrictionOnY", "y=2x, y<3", 1, false, true, 2},
                      ValueCase{"TooLargeHasNone", "y=10^x", 400, false, false, 0},
                      // A row beyond the doubles (1E+308 and a step of 1E+308) has no x at all.
                      ValueCase{"BeyondDoublesHasNone", "y=x^2, x>0", kInf, false, false, 0},
                      ValueCase{"BeyondDoublesBelowHasNone", "y=x", -kInf, false, false, 0},
                      ValueCase{"NotANumberHasNone", "y=1", kNaN, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A parametric curve's two columns at t: the point (x, y), or nothing in both.
struct PointCase {
    // One t and the point it must give. With defined false both columns have to be empty, and the
    // zeros in x and y are not compared.
    const char* name;
    const char* entry;
    double t;
    bool radian;
    bool defined;
    double x;  // closed forms of the point
    double y;
};

class ParametricValueTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(ParametricValueTest, PointOrNone) {
    const PointCase& c = GetParam();
    ModeSettings settings;
    settings.radian = c.radian;
    const EvalContext eval{settings};
    const TableColumns t = ValueTableColumns(c.entry, true);
    // One parametric line makes exactly two columns. The kinds are asserted because the order, x
    // first, decides which closed form each value is held against.
    ASSERT_EQ(t.columns.size(), 2u);
    ASSERT_EQ(t.columns[0].kind, TableColumnKind::ParametricX);
    ASSERT_EQ(t.columns[1].kind, TableColumnKind::ParametricY);
    const std::optional<double> x = TableValue(t.columns[0], c.t, eval);
    const std::optional<double> y = TableValue(t.columns[1], c.t, eval);
    // Both halves are held to the same flag: a cell for x without one for y would show half a
    // point.
    ASSERT_EQ(x.has_value(), c.defined);
    ASSERT_EQ(y.has_value(), c.defined);
    if (c.defined) {
        // Within rounding: cos 90° is 0 only to the last digits of π.
        EXPECT_NEAR(*x, c.x, 1e-13 * std::max(1.0, std::fabs(c.x)));
        EXPECT_NEAR(*y, c.y, 1e-13 * std::max(1.0, std::fabs(c.y)));
    }
}

// At 30 degrees the ellipse is at 3 * √3/2 = 1.5√3 and 2 * 1/2 = 1. At t = π/4 the tangent is 1
// and t^2 is π²/16. A restriction on y also empties the x column: 3sin(t) is -3 at 270 degrees, so
// y>0 leaves nothing of that point. The two halves "1" do not use t, but a t that is not a number
// still gives no point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParametricValueTest,
    ::testing::Values(
        PointCase{"CircleAt0Degrees", "x=3cos(t); y=3sin(t)", 0, false, true, 3, 0},
        PointCase{"CircleAt90Degrees", "x=3cos(t); y=3sin(t)", 90, false, true, 0, 3},
        PointCase{"CircleAt180Degrees", "x=3cos(t); y=3sin(t)", 180, false, true, -3, 0},
        PointCase{"EllipseAt30Degrees", "x=3cos(t); y=2sin(t)", 30, false, true,
                  1.5 * std::sqrt(3.0), 1},
        PointCase{"CircleAtHalfPiRadians", "x=3cos(t); y=3sin(t)", std::acos(-1.0) / 2, true, true,
                  0, 3},
        PointCase{"CircleAtPiRadians", "x=3cos(t); y=3sin(t)", std::acos(-1.0), true, true, -3, 0},
        // 90 read as radians, not degrees.
        PointCase{"CircleAt90Radians", "x=3cos(t); y=3sin(t)", 90, true, true, 3 * std::cos(90.0),
                  3 * std::sin(90.0)},
        // tan keeps its t while the curve's t is replaced.
        PointCase{"TangentKeepsItsName", "x=tan(t); y=t^2", std::acos(-1.0) / 4, true, true, 1,
                  std::acos(-1.0) * std::acos(-1.0) / 16},
        PointCase{"Polynomial", "x=t^2-1; y=t^3", -2, false, true, 3, -8},
        PointCase{"InsideTheRestrictionOnY", "x=3cos(t); y=3sin(t), y>0", 90, false, true, 0, 3},
        PointCase{"OutsideTheRestrictionOnY", "x=3cos(t); y=3sin(t), y>0", 270, false, false, 0, 0},
        PointCase{"InsideTheRestrictionOnX", "x=t; y=t^2, x<2", 1, false, true, 1, 1},
        PointCase{"OutsideTheRestrictionOnX", "x=t; y=t^2, x<2", 3, false, false, 0, 0},
        // The restriction is on the point, not on t: x=2t is 4 at t=2.
        PointCase{"RestrictionOnThePointNotOnT", "x=2t; y=t, x<3", 2, false, false, 0, 0},
        PointCase{"XUndefinedLeavesBothEmpty", "x=\xFB(t); y=t", -1, false, false, 0, 0},
        PointCase{"YUndefinedLeavesBothEmpty", "x=t; y=1/t", 0, false, false, 0, 0},
        PointCase{"LogarithmOfZeroHasNone", "x=t; y=ln(t)", 0, false, false, 0, 0},
        PointCase{"RootAtZero", "x=\xFB(t); y=t", 0, false, true, 0, 0},
        PointCase{"BeyondDoublesHasNone", "x=t; y=t", kInf, false, false, 0, 0},
        PointCase{"NotANumberHasNone", "x=1; y=1", kNaN, false, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Cells keep the zero before the decimal point and go over to the E form for a number as large as
// 1E+20. A missing value is an empty cell, not a 0 or a word.
TEST(TableCellTextTest, FifteenDigitsAndEmptyForNone) {
    EXPECT_EQ(TableCellText(std::nullopt), "");
    EXPECT_EQ(TableCellText(0.5), "0.5");
    EXPECT_EQ(TableCellText(-0.25), "-0.25");
    EXPECT_EQ(TableCellText(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(TableCellText(1e20), "1E+20");
}

// ---- CSV ----------------------------------------------------------------------------------

struct CsvCase {
    // A raw text and the field it must become in a CSV line.
    const char* name;
    const char* text;
    const char* field;
};

class CsvFieldTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFieldTest, QuotedOnlyWhereNeeded) {
    EXPECT_EQ(CsvField(GetParam().text), GetParam().field);
}

// A comma, a quotation mark or a line break puts the field in quotation marks, and a mark inside
// is doubled: y="x becomes "y=""x". The line break itself stays in the field. Other texts, the
// empty one included, pass unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, CsvFieldTest,
                         ::testing::Values(CsvCase{"Plain", "y=x^2", "y=x^2"},
                                           CsvCase{"Comma", "y=x^2, x>0", "\"y=x^2, x>0\""},
                                           CsvCase{"Quote", "y=\"x", "\"y=\"\"x\""},
                                           CsvCase{"LineBreak", "a\nb", "\"a\nb\""},
                                           CsvCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableCsvTest, HeaderAndRows) {
    const ModeSettings settings;
    const EvalContext eval{settings};
    const TableColumns t = ValueTableColumns("y=x^2\r\ny=2x+1\r\ny=\xFB(x), x<1");
    // The third heading holds the comma of its restriction and is therefore quoted, so the header
    // still has four fields like the rows below.
    EXPECT_EQ(TableCsvHeader(t.columns), "x,y=x^2,y=2x+1,\"y=\xFB(x), x<1\"");
    // The root has no value at -2, so the row ends in a comma with an empty field after it; the
    // field is kept so that the columns stay aligned. At x = 2 the root exists, but x<1 excludes
    // it, with the same result.
    EXPECT_EQ(TableCsvRow(-2, t.columns, eval), "-2,4,-3,");
    EXPECT_EQ(TableCsvRow(0.25, t.columns, eval), "0.25,0.0625,1.5,0.5");
    EXPECT_EQ(TableCsvRow(2, t.columns, eval), "2,4,5,");
}

TEST(TableCsvTest, ParametricColumnsBesideTheYCurves) {
    const ModeSettings degrees;
    const EvalContext eval{degrees};
    const TableColumns t =
        ValueTableColumns("y=x/2\r\nx=3t; y=t^2, x>0\r\nx=3cos(t); y=2sin(t)", true);
    // One y curve and two parametric curves make five columns after the first. The headings of the
    // second curve contain its restriction's comma and are quoted; those of the third are not.
    EXPECT_EQ(TableCsvHeader(t.columns),
              "x | t,y=x/2,\"x(t) of x=3t; y=t^2, x>0\",\"y(t) of x=3t; y=t^2, x>0\","
              "x(t) of x=3cos(t); y=2sin(t),y(t) of x=3cos(t); y=2sin(t)");
    // x>0 leaves t=0 out of the second curve only.
    EXPECT_EQ(TableCsvRow(0, t.columns, eval), "0,0,,,3,0");
    // The ellipse in degrees, against its closed form to the fifteen digits a cell holds.
    const auto fields = [&](double v) {
        std::vector<std::string> out;
        std::string line = TableCsvRow(v, t.columns, eval);
        // Cuts the line at its commas, which is enough because a row holds numbers and empty
        // fields, none of them quoted. After the last comma find gives npos, and substr then takes
        // the rest of the line.
        for (std::size_t at = 0;;) {
            const std::size_t comma = line.find(',', at);
            out.push_back(line.substr(at, comma - at));
            if (comma == std::string::npos) return out;
            at = comma + 1;
        }
    };
    // -1 lies outside x>0 of the second curve, since x = 3t is -3 there; the others lie inside.
    // The y curve and the ellipse have values at all four.
    for (const double v : {-1.0, 2.0, 90.0, 135.0}) {
        const std::vector<std::string> row = fields(v);
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(row[0], displayText(v));
        EXPECT_EQ(row[1], displayText(v / 2));
        if (v > 0) {
            EXPECT_EQ(row[2], displayText(3 * v));
            EXPECT_EQ(row[3], displayText(v * v));
        } else {
            EXPECT_EQ(row[2], "");
            EXPECT_EQ(row[3], "");
        }
        // Compared as numbers, not as text: the last of fifteen digits may differ between the
        // evaluator and std::cos.
        EXPECT_NEAR(std::stod(row[4]), 3 * std::cos(v * kPi / 180), 1e-14);
        EXPECT_NEAR(std::stod(row[5]), 2 * std::sin(v * kPi / 180), 1e-14);
    }
    // Parametric curves alone: the rows are t.
    const TableColumns alone = ValueTableColumns("x=t+1; y=2t", true);
    EXPECT_EQ(TableCsvHeader(alone.columns), "t,x(t) of x=t+1; y=2t,y(t) of x=t+1; y=2t");
    // x = 1.5 + 1 = 2.5 and y = 2 * 1.5 = 3.
    EXPECT_EQ(TableCsvRow(1.5, alone.columns, eval), "1.5,2.5,3");
}

TEST(TableCsvTest, RowBeyondDoublesIsEmpty) {
    // "inf" is no number of the program's; the row has neither an x nor a value.
    const ModeSettings settings;
    const EvalContext eval{settings};
    const TableColumns t = ValueTableColumns("y=x^2, x>0\r\ny=x");
    // Two commas for three empty fields: the missing x and the two curves. y=x is there because it
    // would otherwise pass the infinity straight on to its cell.
    EXPECT_EQ(TableCsvRow(kInf, t.columns, eval), ",,");
    EXPECT_EQ(TableCsvRow(-kInf, t.columns, eval), ",,");
    EXPECT_EQ(TableXText(kInf), "");
    // The largest x of the row tests is still an ordinary number and must keep its text; infinity
    // alone does not make one.
    EXPECT_EQ(TableXText(1e308), "1E+308");
    EXPECT_EQ(TableXText(-0.5), "-0.5");
}

// Without columns the header and the row are the first field alone, with no comma after it.
TEST(TableCsvTest, NoColumnsGivesXAlone) {
    const ModeSettings settings;
    const EvalContext eval{settings};
    EXPECT_EQ(TableCsvHeader({}), "x");
    EXPECT_EQ(TableCsvRow(1.5, {}, eval), "1.5");
}

}  // namespace
}  // namespace curv
