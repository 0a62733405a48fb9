/*
 * Answers a view's requests row by row through the functions it was given, storing no texts
 * itself.
 */
#include "screens/dropdownmodel.h"

DropDownModel::DropDownModel(int rows, Text shown, Text full, QObject* parent)
    : QAbstractListModel(parent), rows(rows), shown(std::move(shown)), full(std::move(full)) {}

int DropDownModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, which keeps the list flat.
    return parent.isValid() ? 0 : rows;
}

QVariant DropDownModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return shown(index.row());
    }
    if (role == Qt::UserRole) {
        // Calling an empty function would throw, so shown stands in.
        return full ? full(index.row()) : shown(index.row());
    }
    return {};
}
