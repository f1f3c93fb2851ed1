#pragma once

#include <QDialog>

#include "grapher/Picture.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace curv::ui {

class ValueTableModel;

// The table of values: a small window beside the main one, not modal, that lists x from a start
// by a step (both typed into boxes, read by the leading-number rule) and the value of every y=
// curve of the picture on screen; a parametric curve of the picture gives two columns, its x and
// its y with the row's value as t. Up and Down move the current row and, at the first or last
// row shown, move the rows along; Page Up and Page Down move by a page. Ctrl+C (or "Copy as
// CSV") copies the selected rows as CSV when two or more are selected, else every row shown (the
// one current row is where the trace or the keys put it, not a choice). The start and the step
// are kept in QSettings.
class ValueTablePanel : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kStartKey = "graph/tableStart";
    static constexpr const char* kStepKey = "graph/tableStep";

    explicit ValueTablePanel(QWidget* parent = nullptr);

    // The curves of the picture on screen and its settings; nothing drawn: no curves. The start
    // and the step stay as typed; before anything is typed they are the window's left edge and
    // its x tick spacing.
    void showPicture(const std::optional<Picture>& picture);
    // The current row becomes the one whose value is nearest, the rows moving along to show it.
    void followValue(double value);
    // On the right of the window when the screen has room there, else over its right edge.
    void placeBeside(const QWidget& window);

    QLineEdit* startBox() { return start_; }
    QLineEdit* stepBox() { return step_; }
    QTableView* view() { return view_; }
    QLabel* problemLabel() { return problem_; }
    ValueTableModel& model() { return *model_; }
    // The CSV that Ctrl+C puts on the clipboard.
    QString selectedCsv() const;
    void copyCsv();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readBoxes();
    // Moves the current row by `rows`, the rows shown moving along at their ends.
    void moveCurrent(int rows);
    void selectRow(int row);
    // Columns as wide as their headings and values, the window as wide as the columns.
    void fitColumns();

    ValueTableModel* model_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* step_ = nullptr;
    QTableView* view_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* copy_ = nullptr;
};

}  // namespace curv::ui
