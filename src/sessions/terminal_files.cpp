/*
 * Keeps one INI file per terminal in the shop's terminals folder. fileOf turns a terminal name
 * into a path inside that folder. writeInfo writes a single Info key, and Criar_Log_Terminal
 * writes the whole Info section from the grid and the record as one snapshot. dateText caches the
 * formatted date across these frequent writes.
 */
#include "sessions/terminal_files.h"

#include <QDir>
#include <algorithm>

#include "sessions/terminal_grid_model.h"
#include "sessions/terminal_table.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"

TerminalFiles::TerminalFiles(const ShopFolder& shop, const Clock& clock, std::function<QString(const QString&)> codeKey)
    : shop_(shop), clock_(clock), codeKey_(std::move(codeKey)) {}

void TerminalFiles::Criar_Pasta_Terminais() const { QDir().mkpath(shop_.terminalsFolder()); }

QString TerminalFiles::fileOf(const QString& terminalName) const {
  // For example, "A/B:1" maps to "A_B_1.dat". The names are scanned first, so that names without
  // bad characters are left untouched.
  const auto bad = [](QChar c) { return c == u'/' || c == u'\\' || c == u':'; };
  QString base = terminalName;
  if (std::any_of(base.cbegin(), base.cend(), bad))
    for (QChar& c : base)
      if (bad(c)) c = u'_';
  // Empty, "." and ".." become "_", so the path always names a file inside the folder.
  if (base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral("..")) base = QStringLiteral("_");
  return shop_.terminalsFolder() + u'/' + base + QStringLiteral(".dat");
}

void TerminalFiles::writeInfo(const QString& terminalName, const QString& key, const QString& value) const {
  // Unlike Criar_Log_Terminal, this makes the folder before every single write.
  Criar_Pasta_Terminais();
  GravarINI(fileOf(terminalName), QStringLiteral("Info"), key, value);
}

QString TerminalFiles::dateText(QDate date) const {
  // The text is rebuilt only when the date changes; setRegional clears shownDate_, so a new
  // pattern is applied on the next call.
  if (date != shownDate_) {
    QString pattern = regional_.fullDatePattern();
    // Qt reads "m" as minutes and "M" as month, so each "m" in the pattern is turned into "M".
    pattern.replace(u'm', u'M');
    shownDateText_ = date.toString(pattern);
    shownDate_ = date;
  }
  return shownDateText_;
}

bool TerminalFiles::Criar_Log_Terminal(const TerminalTable& table, const TerminalGridModel& grid, int t) const {
  if (!table.valid(t)) return false;
  const TerminalRecord& r = table.record(t);
  const StateTexts& s = table.texts();
  using C = TerminalGridModel;
  // Nothing is written unless the link is up, a session runs and the grid shows a code; in any of
  // these cases the call returns false.
  if (!r.linkIsUp(s) || !r.sessionRuns(s) || grid.cell(t, C::Code) == QStringLiteral("-")) return false;
  const QString file = fileOf(r.Identificacao);
  const QString info = QStringLiteral("Info");
  const QDateTime now = clock_.now();
  const QList<std::pair<QString, QString>> values = {
      {QStringLiteral("Data"), dateText(now.date())},
      {QStringLiteral("Hora"), now.time().toString(Qt::ISODate)},
      {QStringLiteral("Codigo"), grid.cell(t, C::Code)},
      {QStringLiteral("Nome"), grid.cell(t, C::FirstName)},
      {QStringLiteral("Nick"), grid.cell(t, C::Nick)},
      {QStringLiteral("Grupo"), grid.cell(t, C::Group)},
      {QStringLiteral("Serviço"), grid.cell(t, C::Service)},
      {QStringLiteral("Pausado"), grid.cell(t, C::Pause)},
      {QStringLiteral("Tipo_Codigo"), grid.cell(t, C::CodeType)},
      {QStringLiteral("Hora_Inicial"), grid.cell(t, C::Start)},
      {QStringLiteral("Duração"), grid.cell(t, C::Duration)},
      {QStringLiteral("Valor_Atual"), grid.cell(t, C::Amount)},
      {QStringLiteral("Codigo_BD"), codeKey_ ? codeKey_(grid.cell(t, C::Code)) : QString()},
      {QStringLiteral("Hora_Atual"), QStringLiteral("-")},
      {QStringLiteral("Créditos"), r.Creditos},
  };
  // The folder is made when the server starts; it is made again only when a write fails
  // (someone removed it), not at each of the hundreds of writes a minute.
  if (ini::writeSnapshot(file, info, values)) return true;
  // The write is retried once, after making the folder again.
  Criar_Pasta_Terminais();
  return ini::writeSnapshot(file, info, values);
}
