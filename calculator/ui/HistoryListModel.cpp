#include "calculator/ui/HistoryListModel.h"

#include "engine/Cp437.h"

namespace curv {

HistoryListModel::HistoryListModel(History& history, QObject* parent)
    : QAbstractListModel(parent), history_(history) {
    history_.setListener(this);
}

HistoryListModel::~HistoryListModel() {
    history_.setListener(nullptr);
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : history_.count();
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= history_.count()) {
        return {};
    }
    return QString::fromStdString(cp437::toUtf8(history_.line(index.row())));
}

// The history tells of a change after making it; the begin/end pairs are issued together, which
// the list views we use accept, since they read no row until the end notice.
void HistoryListModel::linesInserted(int first, int count) {
    changingRows_ = true;
    beginInsertRows(QModelIndex(), first, first + count - 1);
    endInsertRows();
    changingRows_ = false;
}

void HistoryListModel::linesRemoved(int first, int count) {
    changingRows_ = true;
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    endRemoveRows();
    changingRows_ = false;
    emit linesRemovedOrReset();
}

void HistoryListModel::linesReset() {
    changingRows_ = true;
    beginResetModel();
    endResetModel();
    changingRows_ = false;
    emit linesRemovedOrReset();
}

void HistoryListModel::currentChanged(int current) {
    emit currentRowChanged(current);
}

}  // namespace curv
