#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <vector>

#include "store/config/regional.h"

class Language;
class TerminalTable;
struct TerminalRecord;

// The colour states of a terminal's grid row (Cor_Linha). The window maps them to colours.
enum class RowColour : quint8 {
  Reset = 0,          // the next refresh repaints
  LinkDown = 1,       // white on 0x0000C0 (BGR), column 13 in that colour
  Idle = 2,           // link up, no session: 0x0E9702
  Busy = 3,           // link up, session running: 0xC00000
  SpecialScreen1 = 4, // Programa is String52: 0x27BDD8
  SpecialScreen2 = 5, // Programa is String57: 0x800080
  CriticalCredit = 6, // 0x410C0D
};

// The core model of the grid tab_rede: one row per terminal, in table order, 17 cells and the
// colour state. Cells are written by Atualizar_Tabela and by the session clock; the view only
// renders them (role ColourRole gives the row's RowColour as an int).
class TerminalGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumns = 17;
  static constexpr int ColourRole = Qt::UserRole + 1;
  enum Column {
    Name = 0, Code = 1, FirstName = 2, Nick = 3, CodeType = 4, Start = 5, Duration = 6, Credit = 7,
    Amount = 8, Group = 9, Service = 10, Program = 11, Pause = 12, Link = 13, Status = 14, Version = 15,
    Package = 16
  };

  explicit TerminalGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Header captions: tab_rede<n> for column n.
  void setCaptions(const Language& language);
  // Columns that carry data for the logic but are not shown.
  static bool hiddenColumn(int column) { return column == Status; }

  // Atualizar_Tabela: every row rebuilt from the terminal table, colours included.
  void Atualizar_Tabela(TerminalTable& table, const RegionalFormat& regional);
  // The same for one row.
  void refreshRow(TerminalTable& table, int t, const RegionalFormat& regional);

  QString cell(int row, int column) const;
  void setCell(int row, int column, const QString& text);
  RowColour colour(int row) const;

  // Retornar_Indice_Terminal: the row whose column 0 equals the name; -1 when absent.
  int Retornar_Indice_Terminal(const QString& name) const;
  // Localizar_Terminal / Posicionamento: asks the view to select the row and show it.
  int Localizar_Terminal(const QString& name);
  void Posicionamento(const QString& name) { Localizar_Terminal(name); }

  // The colour state a record calls for when its row is painted from scratch.
  static RowColour colourFor(const TerminalRecord& r, const TerminalTable& table);

 Q_SIGNALS:
  void rowSelectionRequested(int row);

 private:
  struct GridRow {
    std::array<QString, kColumns> cells;
    RowColour colour = RowColour::Reset;
  };
  GridRow rowFor(const TerminalTable& table, int t, const RegionalFormat& regional) const;

  std::vector<GridRow> rows_;
  QStringList captions_;
};
