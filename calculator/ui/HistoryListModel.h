#pragma once

#include <QAbstractListModel>

#include "calculator/History.h"

namespace curv {

// Shows a History (code page 437 lines) to a Qt view. The history stays the owner of the lines
// and of the current index; this adapter follows it through its listener and converts each line
// to Unicode only when the view asks for it, so thousands of trace lines cost nothing up front.
class HistoryListModel : public QAbstractListModel, private History::Listener {
    Q_OBJECT
public:
    explicit HistoryListModel(History& history, QObject* parent = nullptr);
    ~HistoryListModel() override;

    History& history() { return history_; }
    // True while rows go in or out; a view ignores the current-row moves Qt makes meanwhile.
    bool changingRows() const { return changingRows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    // The history's current index changed (by the user, by code or by the arrow keys).
    void currentRowChanged(int row);
    // Lines went out or were all replaced: the view must show the history's current row again,
    // since its own idea of the current row moved with the removed rows.
    void linesRemovedOrReset();

private:
    void linesInserted(int first, int count) override;
    void linesRemoved(int first, int count) override;
    void linesReset() override;
    void currentChanged(int current) override;

    History& history_;
    bool changingRows_ = false;
};

}  // namespace curv
