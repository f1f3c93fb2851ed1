#pragma once

#include <QAbstractListModel>

#include "engine/LineList.h"

namespace curv {

// Shows a line list (code page 437 lines) to a Qt view. The list stays the owner of the lines
// and of the current index; this adapter follows it through its listener and converts each line
// to Unicode only when the view asks for it, so thousands of trace lines cost nothing up front.
class LineListModel : public QAbstractListModel, private LineList::Listener {
    Q_OBJECT
public:
    explicit LineListModel(LineList& list, QObject* parent = nullptr);
    ~LineListModel() override;

    LineList& list() { return list_; }
    // True while rows go in or out; a view ignores the current-row moves Qt makes meanwhile.
    bool changingRows() const { return changingRows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    // The list's current index changed (by the user, by code or by the arrow keys).
    void currentRowChanged(int row);
    // Lines went out or were all replaced: the view must show the list's current row again,
    // since its own idea of the current row moved with the removed rows.
    void linesRemovedOrReset();

private:
    void linesInserted(int first, int count) override;
    void linesRemoved(int first, int count) override;
    void linesReset() override;
    void currentChanged(int current) override;

    LineList& list_;
    bool changingRows_ = false;
};

}  // namespace curv
