#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "engine/ModeSettings.h"
#include "grapher/ValueTable.h"

namespace curv::ui {

// The rows the table of values shows: a run of kRows rows of start + k·step, k from first(), and
// for each y= curve of the picture its value at that x, for each parametric curve its x and y at
// that t (an empty cell where it has none). The run moves along the rows as the keys or the trace
// ask; a row's value is always counted from the start.
class ValueTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRows = 21;

    explicit ValueTableModel(QObject* parent = nullptr);

    // The curves and the settings they are worked out with (those of the picture on screen).
    void setCurves(TableColumns columns, const ModeSettings& settings);
    // A step of 0, or a value that is not finite, leaves the table without rows.
    void setStartStep(double start, double step);
    void setFirst(long long first);
    long long first() const { return first_; }
    double start() const { return start_; }
    double step() const { return step_; }
    bool hasRows() const;
    // The row's value: x for the y= columns, t for the parametric ones.
    double xAt(int row) const;
    // The row number k nearest to the value (may lie outside the rows shown).
    long long rowNear(double x) const;
    const TableColumns& columns() const { return columns_; }

    // The header and the given rows (all rows shown when empty) as CSV lines ending in "\n".
    QString csv(QList<int> rows) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TableColumns columns_;
    ModeSettings settings_;
    double start_ = -10.0;
    double step_ = 1.0;
    long long first_ = 0;
};

}  // namespace curv::ui
