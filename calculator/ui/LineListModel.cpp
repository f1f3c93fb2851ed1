#include "calculator/ui/LineListModel.h"

#include "engine/ui/Cp437Text.h"

namespace curv {

LineListModel::LineListModel(LineList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {
    list_.setListener(this);
}

LineListModel::~LineListModel() {
    list_.setListener(nullptr);
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.count();
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= list_.count()) {
        return {};
    }
    return fromCp437(list_.line(index.row()));
}

// The list tells of a change after making it; the begin/end pairs are issued together, which
// the list views we use accept, since they read no row until the end notice.
void LineListModel::linesInserted(int first, int count) {
    changingRows_ = true;
    beginInsertRows(QModelIndex(), first, first + count - 1);
    endInsertRows();
    changingRows_ = false;
}

void LineListModel::linesRemoved(int first, int count) {
    changingRows_ = true;
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    endRemoveRows();
    changingRows_ = false;
    emit linesRemovedOrReset();
}

void LineListModel::linesReset() {
    changingRows_ = true;
    beginResetModel();
    endResetModel();
    changingRows_ = false;
    emit linesRemovedOrReset();
}

void LineListModel::currentChanged(int current) {
    emit currentRowChanged(current);
}

}  // namespace curv
