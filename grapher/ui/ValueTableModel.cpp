/*
 * Works out the table's cells on demand: no value is cached, so data() finds the row's value with
 * xAt and evaluates one curve there. Scrolling is therefore only a change of first_. New curves or
 * a new start and step reset the model, which makes attached views drop their selection and
 * current index; setFirst leaves both in place, because the table keeps its shape.
 */
#include "grapher/ui/ValueTableModel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Cp437Text.h"

namespace curv::ui {

ValueTableModel::ValueTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ValueTableModel::setCurves(TableColumns columns, const ModeSettings& settings) {
    beginResetModel();
    columns_ = std::move(columns);
    settings_ = settings;
    endResetModel();
}

void ValueTableModel::setStartStep(double start, double step) {
    beginResetModel();
    start_ = start;
    step_ = step;
    first_ = 0;
    endResetModel();
}

void ValueTableModel::setFirst(long long first) {
    if (first == first_) return;
    first_ = first;
    // Without rows there are no valid corner indexes to report as changed.
    if (!hasRows()) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

bool ValueTableModel::hasRows() const {
    return std::isfinite(start_) && std::isfinite(step_) && step_ != 0.0;
}

double ValueTableModel::xAt(int row) const {
    return TableX(start_, step_, first_ + row);
}

// With start -10 and step 0.5, the value -8.8 gives k = 2.4 and so row 2.
long long ValueTableModel::rowNear(double x) const {
    if (!hasRows()) return 0;
    const double k = std::nearbyint((x - start_) / step_);
    // Far beyond any table worth reading, the run stops moving.
    constexpr double kFarthest = 1e15;
    // The clamp must come before the cast, since converting a double beyond the range of long long
    // is undefined.
    return static_cast<long long>(std::clamp(k, -kFarthest, kFarthest));
}

QString ValueTableModel::csv(QList<int> rows) const {
    if (rows.isEmpty()) {
        for (int r = 0; r < rowCount(); ++r)
            rows.append(r);
    }
    // Rows may be given in any order and go out in table order; a row given twice is written
    // twice.
    std::sort(rows.begin(), rows.end());
    const EvalContext eval{settings_};
    QString text = fromCp437(TableCsvHeader(columns_.columns)) + QLatin1Char('\n');
    for (const int r : rows)
        text += fromCp437(TableCsvRow(xAt(r), columns_.columns, eval)) + QLatin1Char('\n');
    return text;
}

int ValueTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !hasRows() ? 0 : kRows;
}

int ValueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1 + static_cast<int>(columns_.columns.size());
}

QVariant ValueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const double x = xAt(index.row());
    if (index.column() == 0) return fromCp437(TableXText(x));
    const EvalContext eval{settings_};
    // Column 0 holds the row's own value, so the curve at position c of the list fills table
    // column c + 1.
    const TableColumn& c = columns_.columns[static_cast<std::size_t>(index.column() - 1)];
    return fromCp437(TableCellText(TableValue(c, x, eval)));
}

QVariant ValueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section == 0) return fromCp437(TableRowHeading(columns_.columns));
    if (section < 0 || section > static_cast<int>(columns_.columns.size())) return {};
    return fromCp437(columns_.columns[static_cast<std::size_t>(section - 1)].heading);
}

}  // namespace curv::ui
