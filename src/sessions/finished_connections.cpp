/*
 * Keeps finished sessions as a three-column table model and mirrors each entry in a .dat file
 * under the terminals folder. add refuses duplicates, drops the oldest row at the maximum, then
 * appends and writes the file; every removal deletes the file before the row. At start-up
 * Deletar_Log_Antigos deletes stale files and Recuperar_Log_Finalizadas rebuilds the rows from the
 * rest. Dates are written and parsed with the pattern from regional_, so setRegional must come
 * before either.
 */
#include "sessions/finished_connections.h"

#include <QDir>
#include <QFile>

#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"

namespace {
const QString kInfo = QStringLiteral("Info");
constexpr int kStaleDays = 2;

// Qt patterns read M as month and m as minute, so every lowercase m becomes M.
QString qtPattern(const RegionalFormat& regional) {
  QString p = regional.fullDatePattern();
  p.replace(u'm', u'M');
  return p;
}

// The code as the list shows it: "( code )" where a customer is known.
QString codeCell(const QString& code, const QString& name) {
  return name.isEmpty() || name == QStringLiteral("-") ? code : QStringLiteral("( ") + code + QStringLiteral(" )");
}

// Reverses codeCell: "( 123 )" gives "123"; a cell without a parenthesised part comes back
// trimmed.
QString codeOf(const QString& cell) {
  const qsizetype open = cell.indexOf(u'('), close = cell.indexOf(u')');
  return open >= 0 && close > open ? cell.mid(open + 1, close - open - 1).trimmed() : cell.trimmed();
}
}  // namespace

FinishedConnections::FinishedConnections(const ShopFolder& shop, const Clock& clock, QObject* parent)
    : CaptionedTableModel(3, parent), shop_(shop), clock_(clock) {}

int FinishedConnections::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QString FinishedConnections::cell(int row, int column) const {
  if (row < 0 || row >= rowCount()) return {};
  const Entry& e = entries_[size_t(row)];
  return column == Terminal ? e.terminal : column == Identification ? e.identification : e.code;
}

QVariant FinishedConnections::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return cell(index.row(), index.column());
}

int FinishedConnections::maximum() const {
  const QString n = LerINI(shop_.configIni(), QStringLiteral("Ultimas conexoes"), QStringLiteral("Numero")).trimmed();
  bool ok = false;
  const int v = n.toInt(&ok);
  // A missing or non-numeric Numero falls back to the field value; zero or less is raised to 1.
  return std::max(1, !n.isEmpty() && ok ? v : fieldMaximum_);
}

QString FinishedConnections::today() const { return clock_.today().toString(qtPattern(regional_)); }

QString FinishedConnections::fileOf(const Entry& e) const {
  QString base = e.terminal + u'_' + e.identification;
  // Slashes, backslashes and colons become underscores so the name stays one file: "PC:1" with
  // "Ana 10-15-00" gives "PC_1_Ana 10-15-00.dat".
  for (QChar bad : {u'/', u'\\', u':'}) base.replace(bad, u'_');
  return shop_.terminalsFolder() + u'/' + base + QStringLiteral(".dat");
}

void FinishedConnections::write(const Entry& e) const {
  QDir().mkpath(shop_.terminalsFolder());
  ini::writeMany(fileOf(e), kInfo,
                 {{QStringLiteral("Data"), today()},
                  {QStringLiteral("Hora"), clock_.timeOfDay().toString(QStringLiteral("hh:mm:ss"))},
                  {QStringLiteral("Finalizada"), QStringLiteral("1")},
                  {QStringLiteral("Micro"), e.terminal},
                  {QStringLiteral("Identificação"), e.identification},
                  {QStringLiteral("Codigo"), e.code},
                  {QStringLiteral("Nome"), e.name},
                  {QStringLiteral("Nick"), e.nick}});
}

bool FinishedConnections::Buscar_Codigo_Finalizado(const QString& code, const QString& name, const QString& nick) const {
  // Compares the bare code with name and nick exactly; the terminal is not compared.
  for (const Entry& e : entries_)
    if (codeOf(e.code) == code && e.name == name && e.nick == nick) return true;
  return false;
}

bool FinishedConnections::add(const QString& terminal, const QString& code, const QString& name, const QString& nick) {
  if (code.isEmpty() || code == QStringLiteral("-") || Buscar_Codigo_Finalizado(code, name, nick)) return false;
  // The identification names the entry's file: the customer (or the code) and the time it ended.
  const QString who = name.isEmpty() || name == QStringLiteral("-") ? code : name;
  // The time uses dashes, not colons, because the identification becomes part of the file name.
  Entry e{terminal, who + u' ' + clock_.timeOfDay().toString(QStringLiteral("hh-mm-ss")), codeCell(code, name), name, nick};
  // Only the single oldest row (the front) and its file go before appending.
  if (rowCount() >= maximum()) {
    QFile::remove(fileOf(entries_.front()));
    beginRemoveRows({}, 0, 0);
    entries_.erase(entries_.begin());
    endRemoveRows();
  }
  beginInsertRows({}, rowCount(), rowCount());
  entries_.push_back(e);
  endInsertRows();
  write(e);
  return true;
}

void FinishedConnections::Retirar_Conexao_Finalizada(const QString& terminal) {
  // Walks backwards so erasing a row does not shift rows still to be checked.
  for (int row = rowCount() - 1; row >= 0; --row)
    if (entries_[size_t(row)].terminal.compare(terminal, Qt::CaseInsensitive) == 0) removeEntry(row);
}

void FinishedConnections::removeEntry(int row) {
  if (row < 0 || row >= rowCount()) return;
  QFile::remove(fileOf(entries_[size_t(row)]));
  beginRemoveRows({}, row, row);
  entries_.erase(entries_.begin() + row);
  endRemoveRows();
}

void FinishedConnections::clearAll() {
  for (const Entry& e : entries_) QFile::remove(fileOf(e));
  beginResetModel();
  entries_.clear();
  endResetModel();
}

void FinishedConnections::Deletar_Log_Antigos() {
  const QDir dir(shop_.terminalsFolder());
  for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files)) {
    const QString file = dir.filePath(name);
    const QString written = LerINI(file, kInfo, QStringLiteral("Data")).trimmed();
    if (written.isEmpty()) continue;
    const QDate date = QDate::fromString(written, qtPattern(regional_));
    // The distance counts either way: a file dated the 10th is removed on the 12th or the 8th.
    // Undated or unparsable files stay.
    if (date.isValid() && std::abs(date.daysTo(clock_.today())) >= kStaleDays) QFile::remove(file);
  }
}

void FinishedConnections::Recuperar_Log_Finalizadas() {
  beginResetModel();
  entries_.clear();
  const QDir dir(shop_.terminalsFolder());
  // Reversed time order lists the oldest file first, matching add, which appends at the back and
  // evicts the front.
  for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Time | QDir::Reversed)) {
    const QString file = dir.filePath(name);
    if (LerINI(file, kInfo, QStringLiteral("Finalizada")) != QStringLiteral("1")) continue;
    entries_.push_back({LerINI(file, kInfo, QStringLiteral("Micro")), LerINI(file, kInfo, QStringLiteral("Identificação")),
                        LerINI(file, kInfo, QStringLiteral("Codigo")), LerINI(file, kInfo, QStringLiteral("Nome")),
                        LerINI(file, kInfo, QStringLiteral("Nick"))});
  }
  endResetModel();
}
