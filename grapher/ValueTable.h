#pragma once

// A table of values: x from a start by a step, and beside it the value of every y= curve of a
// graphing text. The rows are counted from the start (x = start + k·step), so a long table does
// not drift from adding the step over and over. Shared by the window's table and the command
// line's CSV.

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

// One column of values: a y= curve of the text.
struct TableColumn {
    int equation = 0;     // its number in the equation list, from 1
    std::string heading;  // the entry as it reads, restriction and all (code page 437)
    std::string body;     // the prepared body in x
    Restriction restriction;
};

// The columns of a graphing text, and the entries of other kinds that have none.
struct TableColumns {
    std::vector<TableColumn> columns;
    std::vector<int> otherKinds;  // numbers of the entries that are not y= curves
};

// The y= entries of the text in the order of the list, numbered as the plot numbers them (up to
// the entry that ends the list).
TableColumns ValueTableColumns(std::string_view graphText);

// The value of the column at x; nothing where the curve has none (x or the value is not finite,
// the equation fails there, or the restriction leaves the point out).
std::optional<double> TableValue(const TableColumn& column, double x, const EvalContext& eval);

// The text of a table cell: the number in display form (fifteen digits, a zero before the
// point), empty for no value.
std::string TableCellText(const std::optional<double>& value);

// The text of a row's x: the number in display form, empty where the row lies beyond the
// doubles (a start and a step near the largest number).
std::string TableXText(double x);

// One field of a CSV line: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break.
std::string CsvField(std::string_view text);

// The CSV header line "x,y=x^2,y=2x+1" and one row "-2,4,-3" (no line ending).
std::string TableCsvHeader(const std::vector<TableColumn>& columns);
std::string TableCsvRow(double x, const std::vector<TableColumn>& columns, const EvalContext& eval);

}  // namespace curv
