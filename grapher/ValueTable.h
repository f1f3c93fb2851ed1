#pragma once

// A table of values: x from a start by a step, and beside it the value of every y= curve of a
// graphing text. The rows are counted from the start (x = start + k·step), so a long table does
// not drift from adding the step over and over. Shared by the window's table and the command
// line's CSV. With parametric curves read as such, each one adds two columns, its x and its y at
// t = the row's value, so a row's value is x for the y= columns and t for those.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "grapher/GraphText.h"

namespace curv {

// Why a start, end and step give no table.
enum class TableProblem {
    None,
    NotANumber,   // a value that is not a finite number
    ZeroStep,     // the step does not move x
    WrongSign,    // the step leads away from the end
    TooManyRows,  // more than kMostTableRows rows
};

// No table has more rows than this: enough for any graph window at any step worth reading.
inline constexpr std::size_t kMostTableRows = 100000;

// The message for a problem, without the option's name: "the step must not be 0".
std::string TableProblemText(TableProblem problem);

// The rows from `from` to `to` by `step`: how many there are, and the x of each. The last row is
// `to` itself when a whole number of steps reaches it within rounding.
class TableRows {
public:
    // Checks the three values; problem() says why there are no rows.
    TableRows(double from, double to, double step);

    TableProblem problem() const { return problem_; }
    std::size_t count() const { return count_; }
    // The x of row k (from 0).
    double x(std::size_t k) const;

private:
    double from_ = 0.0;
    double to_ = 0.0;
    double step_ = 0.0;
    std::size_t count_ = 0;
    bool endsOnTo_ = false;
    TableProblem problem_ = TableProblem::None;
};

// The x of row k of an open-ended table (the window's, which has no end): start + k·step.
double TableX(double start, double step, long long k);

// What a column lists at a row's value.
enum class TableColumnKind {
    YOfX,         // a y= curve's y at x
    ParametricX,  // a parametric curve's x at t
    ParametricY,  // a parametric curve's y at t
};

// One column of values: a y= curve of the text, or one half of a parametric curve.
struct TableColumn {
    int equation = 0;     // its number in the equation list, from 1
    std::string heading;  // the entry as it reads, restriction and all (code page 437); for a
                          // parametric curve "x(t) of " or "y(t) of " before it
    std::string body;     // the prepared body in x; a parametric curve's y in t, its t as Θ
    Restriction restriction;
    TableColumnKind kind = TableColumnKind::YOfX;
    std::string xBody;  // a parametric curve's x in t, its t as Θ; empty for a y= curve
};

// The columns of a graphing text, and the entries of other kinds that have none.
struct TableColumns {
    std::vector<TableColumn> columns;
    std::vector<int> otherKinds;  // numbers of the entries that have no column
};

// The y= entries of the text in the order of the list, numbered as the plot numbers them (up to
// the entry that ends the list).
TableColumns ValueTableColumns(std::string_view graphText);
// As above; with `parametricCurves` a line "x=F(t); y=G(t)" is a parametric curve (as the plot
// reads it with that option) and gives two columns in its place, its x and then its y.
TableColumns ValueTableColumns(std::string_view graphText, bool parametricCurves);

// Whether some column is a parametric curve's, so that the rows' values are t for it.
bool HasParametricColumns(const std::vector<TableColumn>& columns);

// The heading of the rows' own column: "x" when every column is a y= curve's, "t" when every one
// is a parametric curve's, "x | t" when there are both.
std::string TableRowHeading(const std::vector<TableColumn>& columns);

// The value of the column at the row's value v (x for a y= curve, t for a parametric one);
// nothing where the curve has none (v or the value is not finite, the equation fails there, or
// the restriction leaves the point out). A parametric curve has a point at t only where both its
// x and its y are defined, so its two columns are both empty or both filled.
std::optional<double> TableValue(const TableColumn& column, double v, const EvalContext& eval);

// The text of a table cell: the number in display form (fifteen digits, a zero before the
// point), empty for no value.
std::string TableCellText(const std::optional<double>& value);

// The text of a row's x: the number in display form, empty where the row lies beyond the
// doubles (a start and a step near the largest number).
std::string TableXText(double x);

// One field of a CSV line: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break.
std::string CsvField(std::string_view text);

// The CSV header line "x,y=x^2,y=2x+1" and one row "-2,4,-3" (no line ending). The header's first
// field is TableRowHeading.
std::string TableCsvHeader(const std::vector<TableColumn>& columns);
std::string TableCsvRow(double x, const std::vector<TableColumn>& columns, const EvalContext& eval);

}  // namespace curv
