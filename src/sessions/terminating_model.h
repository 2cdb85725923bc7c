#pragma once

#include "sessions/captioned_model.h"
#include <QStringList>
#include <array>
#include <vector>

// tab_terminando: the sessions about to end, in increasing order of remaining credit. Each row:
// the place ("1º"), the terminal, the remaining credit and the time it buys ("hh:mm").
class TerminatingModel : public CaptionedTableModel {
  Q_OBJECT

 public:
  using Row = std::array<QString, 4>;
  explicit TerminatingModel(QObject* parent = nullptr) : CaptionedTableModel(4, parent) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Replaces the rows; cells are written only where they changed.
  void setRows(std::vector<Row> rows);
  QString cell(int row, int column) const;

 private:
  std::vector<Row> rows_;
};
