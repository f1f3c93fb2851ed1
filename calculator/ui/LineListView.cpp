#include "calculator/ui/LineListView.h"

#include <QAction>
#include <QMouseEvent>

#include "calculator/ui/LineListModel.h"

namespace curv {

LineListView::LineListView(LineListModel& model, QWidget* parent)
    : QListView(parent), model_(model) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same font: the view need not measure each of a long history.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(&model_, &LineListModel::currentRowChanged, this, &LineListView::showListCurrent);
    connect(&model_, &LineListModel::linesRemovedOrReset, this, &LineListView::showListCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LineListView::takeViewCurrent);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() == rowAtPress_) emit selectedLineClicked(index.row());
    });
    showListCurrent();
}

void LineListView::addContextAction(QAction* action) {
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(action);
}

void LineListView::showListCurrent() {
    const int row = model_.list().current();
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

void LineListView::takeViewCurrent(const QModelIndex& current) {
    // Row moves made by Qt itself while rows go in or out are not the user's choice; the
    // list decides and showListCurrent follows.
    if (following_ || model_.changingRows() || !current.isValid()) return;
    model_.list().setCurrent(current.row());
}

void LineListView::mousePressEvent(QMouseEvent* event) {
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
    const int current = model_.list().current();
    rowAtPress_ = index.row() == current ? current : -2;
    QListView::mousePressEvent(event);
}

void LineListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    emit focusEntered();
}

}  // namespace curv
