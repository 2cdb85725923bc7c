/*
 * Turns the terminal table into the rows of the grid tab_rede and keeps them in step with it.
 * Atualizar_Tabela rebuilds every row through rowFor, and refreshRow rebuilds one. Both write each
 * row's colour state back into its record's Cor_Linha. data serves the cell text, hiding the
 * session columns of rows with no running session, and serves the colour through ColourRole. cell
 * and setCell read and overwrite single cells, and the lookups by name work on column 0.
 */
#include "sessions/terminal_grid_model.h"

#include "sessions/grid_texts.h"
#include "sessions/terminal_table.h"
#include "store/language/language_file.h"

TerminalGridModel::TerminalGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int TerminalGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TerminalGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant TerminalGridModel::data(const QModelIndex& index, int role) const {
  // rowCount() with its default invalid parent gives the number of rows, so an index past the last
  // row yields an empty QVariant instead of reading outside rows_.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const GridRow& r = rows_[size_t(index.row())];
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    // A row without a running session (its pause cell "-") shows nothing of the last one: a
    // customer who logged out leaves no code, name, start or amount behind. The cells keep the
    // record's values, which the session code and the terminal files compare and store.
    const int column = index.column();
    // The session columns run from Code to Service (1 to 10). For example, when a row's Pause cell
    // is "-", its Amount column shows "-" while cells[Amount] still holds the money text; Name,
    // Program, Pause, Link, Status, Version and Package always show as stored.
    const bool sessionColumn = column >= Code && column <= Service;
    if (sessionColumn && r.cells[Pause] == QStringLiteral("-")) return QStringLiteral("-");
    return r.cells[size_t(column)];
  }
  // The colour is passed as an int so the view can compare it with the RowColour values.
  if (role == ColourRole) return int(r.colour);
  return {};
}

QVariant TerminalGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal display captions come from captions_; every other role and orientation falls
  // back to the base class.
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  // Until setCaptions has run, captions_ is empty and every header shows an empty string.
  return section < captions_.size() ? captions_[section] : QString();
}

void TerminalGridModel::setCaptions(const Language& language) {
  captions_.clear();
  // Column n is captioned by tab_rede<n>, as every grid of the program is.
  for (int i = 0; i < kColumns; ++i)
    captions_ << language.text(QStringLiteral("frmprincipal_adm"), QStringLiteral("tab_rede%1").arg(i));  // language-keys: dynamic
  // Signalling the whole header range makes the view fetch every new caption at once.
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

// The order of the checks sets precedence: a down link wins over everything, and the special
// screens win over the session state. For example, a linked record whose Programa equals
// specialScreen1 is SpecialScreen1 even while a session runs; only the remaining linked records
// become Idle, Busy or CriticalCredit.
RowColour TerminalGridModel::colourFor(const TerminalRecord& r, const TerminalTable& table) {
  const StateTexts& s = table.texts();
  if (!r.linkIsUp(s)) return RowColour::LinkDown;
  if (r.Programa == s.specialScreen1) return RowColour::SpecialScreen1;
  if (r.Programa == s.specialScreen2) return RowColour::SpecialScreen2;
  if (!r.sessionRuns(s)) return RowColour::Idle;
  return r.Credito_Critico ? RowColour::CriticalCredit : RowColour::Busy;
}

TerminalGridModel::GridRow TerminalGridModel::rowFor(const TerminalTable& table, int t,
                                                     const RegionalFormat& regional) const {
  const TerminalRecord& r = table.record(t);
  const StateTexts& s = table.texts();
  // Whether a session runs decides both the Pause and the Package cells below.
  const bool running = r.sessionRuns(s);
  GridRow row;
  auto& c = row.cells;
  c[Name] = r.Identificacao;
  c[Code] = r.Codigo;
  c[FirstName] = grid_text::firstName(r.Nome);
  c[Nick] = r.Nick;
  c[CodeType] = r.Tipo_Codigo;
  c[Start] = r.Hora_Inicial;
  c[Duration] = grid_text::hoursMinutes(r.Duracao);
  c[Credit] = grid_text::money(r.Creditos, regional);
  c[Amount] = grid_text::money(r.Valor_Atual, regional);
  c[Group] = r.Grupo;
  c[Service] = r.Servico;
  c[Program] = grid_text::program(r.Programa);
  // The "-" written here is the marker that data() tests to hide the session columns.
  c[Pause] = !running ? QStringLiteral("-") : (r.Pausado ? s.paused : s.running);
  c[Link] = r.Estado_Link;
  c[Status] = r.Status_Texto;
  // An unknown version and no package are shown as nothing, not as "0.0.0" and "0".
  const QString none = QStringLiteral("-");
  c[Version] = r.Versao_Estacao.isEmpty() ? none : r.Versao_Estacao;
  // The tick appears only while a session runs and the byte flag is nonzero, so a package left set
  // on an idle record still shows "-".
  c[Package] = running && r.Pacote_Ativo ? QStringLiteral("\u2713") : none;
  row.colour = colourFor(r, table);
  return row;
}

void TerminalGridModel::Atualizar_Tabela(TerminalTable& table, const RegionalFormat& regional) {
  // A reset is used because the number of rows may differ from the last build.
  beginResetModel();
  rows_.clear();
  for (int t = 0; t < table.count(); ++t) {
    rows_.push_back(rowFor(table, t, regional));
    // The record keeps the colour state its row was painted with, as a byte.
    table.record(t).Cor_Linha = quint8(rows_.back().colour);
  }
  endResetModel();
}

void TerminalGridModel::refreshRow(TerminalTable& table, int t, const RegionalFormat& regional) {
  // An index outside the table is ignored.
  if (!table.valid(t)) return;
  // A terminal past the current rows means the table grew since the last build, so every row is
  // rebuilt with a reset; a single-row dataChanged cannot add rows.
  if (t >= rowCount()) {
    Atualizar_Tabela(table, regional);
    return;
  }
  rows_[size_t(t)] = rowFor(table, t, regional);
  table.record(t).Cor_Linha = quint8(rows_[size_t(t)].colour);
  // Only this row's cells, from column 0 to 16, are announced as changed.
  Q_EMIT dataChanged(index(t, 0), index(t, kColumns - 1));
}

QString TerminalGridModel::cell(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns) return {};
  return rows_[size_t(row)].cells[size_t(column)];
}

void TerminalGridModel::setCell(int row, int column, const QString& text) {
  // Out-of-range positions are ignored. A written cell lasts only until rowFor rebuilds that row.
  if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns) return;
  rows_[size_t(row)].cells[size_t(column)] = text;
  Q_EMIT dataChanged(index(row, column), index(row, column));
}

RowColour TerminalGridModel::colour(int row) const {
  // Reset is returned for any row outside the grid.
  return row >= 0 && row < rowCount() ? rows_[size_t(row)].colour : RowColour::Reset;
}

// The match is exact and case-sensitive on the displayed name, and the first matching row wins,
// unlike TerminalTable::indexOfName, which ignores case.
int TerminalGridModel::Retornar_Indice_Terminal(const QString& name) const {
  for (int row = 0; row < rowCount(); ++row)
    if (rows_[size_t(row)].cells[Name] == name) return row;
  return -1;
}

int TerminalGridModel::Localizar_Terminal(const QString& name) {
  const int row = Retornar_Indice_Terminal(name);
  // The view is asked to select the row only when one is found; -1 is returned without a signal.
  if (row >= 0) Q_EMIT rowSelectionRequested(row);
  return row;
}
