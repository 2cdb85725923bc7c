/*
 * Holds the rows of the grid of ending sessions, four text cells each. setRows resets the model
 * when the row count changes; otherwise it signals only the rows whose cells differ, so an
 * unchanged list costs the view nothing.
 */
#include "sessions/terminating_model.h"

QVariant TerminatingModel::data(const QModelIndex& index, int role) const {
  // Only the display role carries text; every other role is empty.
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return cell(index.row(), index.column());
}

QString TerminatingModel::cell(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= 4) return {};
  return rows_[size_t(row)][size_t(column)];
}

void TerminatingModel::setRows(std::vector<Row> rows) {
  if (rows.size() != rows_.size()) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    return;
  }
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r] != rows_[r]) {
      rows_[r] = rows[r];
      Q_EMIT dataChanged(index(int(r), 0), index(int(r), 3));
    }
}
