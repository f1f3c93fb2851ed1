#pragma once

#include <QListView>

namespace curv {

class LineListModel;

// A list box over a line list: one selected line at most, kept equal to the list's current
// index in both directions (a click selects in the list; code that selects in the list
// moves the highlight). Clicks on empty space below the lines change nothing.
class LineListView : public QListView {
    Q_OBJECT
public:
    explicit LineListView(LineListModel& model, QWidget* parent = nullptr);

    LineListModel& listModel() { return model_; }

    // Adds a command to the list's context menu (the right button, or the menu key); the list
    // has no menu until something is added.
    void addContextAction(QAction* action);

signals:
    // A click on the line that was already selected (a click that selects another line shows up
    // as the model's currentRowChanged instead).
    void selectedLineClicked(int row);
    void focusEntered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void showListCurrent();
    void takeViewCurrent(const QModelIndex& current);

    LineListModel& model_;
    bool following_ = false;  // true while the view is being set from the list
    int rowAtPress_ = -2;
};

}  // namespace curv
