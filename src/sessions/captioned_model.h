/*
 * Keeps one caption per column, with the count fixed at construction, and serves them as
 * horizontal display headers. setHeaderData replaces a caption and emits headerDataChanged so
 * views repaint that column. A valid parent has no columns, so the model stays flat.
 */
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// A table model whose horizontal header captions are set from the language (Traduzir_Janela
// writes them with setHeaderData).
class CaptionedTableModel : public QAbstractTableModel {
 public:
  CaptionedTableModel(int columns, QObject* parent) : QAbstractTableModel(parent), captions_(columns) {}

  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(captions_.size()); }
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= captions_.size()) return {};
    return captions_[section];
  }
  // Edit and display roles both store the caption; vertical headers, other roles and out-of-range
  // sections return false and change nothing.
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override {
    if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
      return false;
    captions_[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
  }

 private:
  QStringList captions_;
};
