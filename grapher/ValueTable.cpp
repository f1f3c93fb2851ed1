#include "grapher/ValueTable.h"

#include <algorithm>
#include <cmath>

#include "grapher/Curves.h"
#include "grapher/Parametric.h"

namespace curv {

namespace {

// A whole number of steps that misses the end by less than this part of a step reaches it: the
// steps people type (0.1, 1/3 written out) are not exact in binary.
constexpr double kReachesEnd = 1e-9;

// A sum smaller than this part of its larger term is left over from rounding (a double holds
// about 16 digits; a number typed in the program's 15 cannot give so small a sum).
constexpr double kCancelled = 1e-14;

}  // namespace

std::string TableProblemText(TableProblem problem) {
    switch (problem) {
        case TableProblem::None:
            return {};
        case TableProblem::NotANumber:
            return "FROM, TO and STEP must be numbers";
        case TableProblem::ZeroStep:
            return "the step must not be 0";
        case TableProblem::WrongSign:
            return "the step must lead from FROM to TO (its sign is wrong)";
        case TableProblem::TooManyRows:
            return "more than " + std::to_string(kMostTableRows) + " rows";
    }
    return {};
}

TableRows::TableRows(double from, double to, double step) : from_(from), to_(to), step_(step) {
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) {
        problem_ = TableProblem::NotANumber;
        return;
    }
    if (step == 0.0) {
        problem_ = TableProblem::ZeroStep;
        return;
    }
    if (from == to) {
        count_ = 1;
        endsOnTo_ = true;
        return;
    }
    // A span beyond doubles (-1E+308 to 1E+308) is measured in steps term by term.
    const double span = to - from;
    const double steps = std::isfinite(span) ? span / step : to / step - from / step;
    if (!(steps > 0.0)) {
        problem_ = TableProblem::WrongSign;
        return;
    }
    if (steps >= static_cast<double>(kMostTableRows)) {
        // steps + 1 rows at least, whatever the rounding.
        problem_ = TableProblem::TooManyRows;
        return;
    }
    double whole = std::floor(steps);
    if (steps - whole > 1.0 - kReachesEnd) whole += 1.0;
    endsOnTo_ = std::fabs(steps - whole) < kReachesEnd;
    count_ = static_cast<std::size_t>(whole) + 1;
    if (count_ > kMostTableRows) {
        problem_ = TableProblem::TooManyRows;
        count_ = 0;
    }
}

double TableRows::x(std::size_t k) const {
    if (endsOnTo_ && k + 1 == count_) return to_;
    return TableX(from_, step_, static_cast<long long>(k));
}

double TableX(double start, double step, long long k) {
    const double offset = static_cast<double>(k) * step;
    // An offset beyond doubles (row 17977 of -1E+308 to 1E+308 by 1E+304) is taken at half the
    // size: the row's x may well be a number.
    const bool halved = !std::isfinite(offset) && std::isfinite(start) && std::isfinite(step);
    const double half = static_cast<double>(k) * (step / 2);
    const double x = halved ? 2 * (start / 2 + half) : start + offset;
    // The steps people type are not exact in binary: -0.3 + 3 * 0.1 is 5.55E-17. A row whose two
    // terms cancel to their rounding is the 0 the user typed them to reach.
    const bool cancelled =
        halved ? std::fabs(x / 2) <= kCancelled * std::max(std::fabs(start / 2), std::fabs(half))
               : std::fabs(x) <= kCancelled * std::max(std::fabs(start), std::fabs(offset));
    if (std::isfinite(x) && cancelled) return 0.0;
    return x;
}

TableColumns ValueTableColumns(std::string_view graphText) {
    return ValueTableColumns(graphText, false);
}

TableColumns ValueTableColumns(std::string_view graphText, bool parametricCurves) {
    TableColumns out;
    int number = 0;
    for (const std::string& entry : SplitGraphText(graphText)) {
        if (IsEndEntry(entry)) break;
        ++number;
        ParsedEntry parsed = ParseRestriction(entry);
        const EntryKind kind = KindOf(parsed.equation, parametricCurves);
        const std::optional<ParametricParts> parts =
            kind == EntryKind::Parametric ? SplitParametric(parsed.equation) : std::nullopt;
        if (kind == EntryKind::YOfX) {
            TableColumn column;
            column.equation = number;
            column.heading = entry;
            column.body = PrepareEquation(std::string_view(parsed.equation).substr(2)).text;
            column.restriction = parsed.restriction;
            out.columns.push_back(std::move(column));
        } else if (parts) {
            TableColumn column;
            column.equation = number;
            column.body = ParametricBody(parts->y);
            column.xBody = ParametricBody(parts->x);
            column.restriction = parsed.restriction;
            column.kind = TableColumnKind::ParametricX;
            column.heading = "x(t) of " + entry;
            out.columns.push_back(column);
            column.kind = TableColumnKind::ParametricY;
            column.heading = "y(t) of " + entry;
            out.columns.push_back(std::move(column));
        } else {
            out.otherKinds.push_back(number);
        }
    }
    return out;
}

bool HasParametricColumns(const std::vector<TableColumn>& columns) {
    return std::any_of(columns.begin(), columns.end(),
                       [](const TableColumn& c) { return c.kind != TableColumnKind::YOfX; });
}

std::string TableRowHeading(const std::vector<TableColumn>& columns) {
    if (!HasParametricColumns(columns)) return "x";
    const bool anyY = std::any_of(columns.begin(), columns.end(), [](const TableColumn& c) {
        return c.kind == TableColumnKind::YOfX;
    });
    return anyY ? "x | t" : "t";
}

std::optional<double> TableValue(const TableColumn& column, double v, const EvalContext& eval) {
    if (!std::isfinite(v)) return std::nullopt;
    if (column.kind != TableColumnKind::YOfX) {
        // The point the plot and the trace find at t, so the table reads what they show.
        Curve curve;
        curve.equation = column.equation;
        curve.kind = EntryKind::Parametric;
        curve.body = column.body;
        curve.xBody = column.xBody;
        curve.restriction = column.restriction;
        double x = 0.0;
        double y = 0.0;
        if (!CurvePointAt(curve, v, eval, x, y) || !PointAllowed(column.restriction, x, y))
            return std::nullopt;
        return column.kind == TableColumnKind::ParametricX ? x : y;
    }
    const Evaluation e = EvaluateSubstituted(column.body, 'x', v, eval);
    if (e.error != CalcError::None || !std::isfinite(e.value)) return std::nullopt;
    if (!PointAllowed(column.restriction, v, e.value)) return std::nullopt;
    return e.value;
}

std::string TableCellText(const std::optional<double>& value) {
    return value ? displayText(*value) : std::string();
}

std::string TableXText(double x) {
    return TableCellText(std::isfinite(x) ? std::optional<double>(x) : std::nullopt);
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string TableCsvHeader(const std::vector<TableColumn>& columns) {
    std::string line = CsvField(TableRowHeading(columns));
    for (const TableColumn& c : columns)
        line += "," + CsvField(c.heading);
    return line;
}

std::string TableCsvRow(double x, const std::vector<TableColumn>& columns,
                        const EvalContext& eval) {
    std::string line = TableXText(x);
    for (const TableColumn& c : columns)
        line += "," + TableCellText(TableValue(c, x, eval));
    return line;
}

}  // namespace curv
