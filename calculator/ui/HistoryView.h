#pragma once

#include <QListView>

namespace curv {

class HistoryListModel;

// A list box over a History: one selected line at most, kept equal to the history's current
// index in both directions (a click selects in the history; code that selects in the history
// moves the highlight). Clicks on empty space below the lines change nothing.
class HistoryView : public QListView {
    Q_OBJECT
public:
    explicit HistoryView(HistoryListModel& model, QWidget* parent = nullptr);

    HistoryListModel& historyModel() { return model_; }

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
    void showHistoryCurrent();
    void takeViewCurrent(const QModelIndex& current);

    HistoryListModel& model_;
    bool following_ = false;  // true while the view is being set from the history
    int rowAtPress_ = -2;
};

}  // namespace curv
