#include "calculator/ui/HistoryView.h"

#include <QAction>
#include <QMouseEvent>

#include "calculator/ui/HistoryListModel.h"

namespace curv {

HistoryView::HistoryView(HistoryListModel& model, QWidget* parent)
    : QListView(parent), model_(model) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same font: the view need not measure each of a long history.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(&model_, &HistoryListModel::currentRowChanged, this, &HistoryView::showHistoryCurrent);
    connect(&model_, &HistoryListModel::linesRemovedOrReset, this,
            &HistoryView::showHistoryCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &HistoryView::takeViewCurrent);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() == rowAtPress_) emit selectedLineClicked(index.row());
    });
    showHistoryCurrent();
}

void HistoryView::addContextAction(QAction* action) {
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(action);
}

void HistoryView::showHistoryCurrent() {
    const int row = model_.history().current();
    following_ = true;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = model_.index(row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    following_ = false;
}

void HistoryView::takeViewCurrent(const QModelIndex& current) {
    // Row moves made by Qt itself while rows go in or out are not the user's choice; the
    // history decides and showHistoryCurrent follows.
    if (following_ || model_.changingRows() || !current.isValid()) return;
    model_.history().setCurrent(current.row());
}

void HistoryView::mousePressEvent(QMouseEvent* event) {
    // The right button opens the context menu and leaves the selection where it is.
    if (event->button() == Qt::RightButton && !actions().isEmpty()) {
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        event->accept();  // empty space: the selection stays
        return;
    }
    const int current = model_.history().current();
    rowAtPress_ = index.row() == current ? current : -2;
    QListView::mousePressEvent(event);
}

void HistoryView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    emit focusEntered();
}

}  // namespace curv
