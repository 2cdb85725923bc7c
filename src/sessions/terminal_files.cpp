#include "sessions/terminal_files.h"

#include <QDir>

#include "sessions/terminal_grid_model.h"
#include "sessions/terminal_table.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"

TerminalFiles::TerminalFiles(const ShopFolder& shop, const Clock& clock, std::function<QString(const QString&)> codeKey)
    : shop_(shop), clock_(clock), codeKey_(std::move(codeKey)) {}

void TerminalFiles::Criar_Pasta_Terminais() const { QDir().mkpath(shop_.terminalsFolder()); }

QString TerminalFiles::fileOf(const QString& terminalName) const {
  QString base = terminalName;
  for (QChar bad : {u'/', u'\\', u':'}) base.replace(bad, u'_');
  if (base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral("..")) base = QStringLiteral("_");
  return shop_.terminalsFolder() + u'/' + base + QStringLiteral(".dat");
}

void TerminalFiles::writeInfo(const QString& terminalName, const QString& key, const QString& value) const {
  Criar_Pasta_Terminais();
  GravarINI(fileOf(terminalName), QStringLiteral("Info"), key, value);
}

bool TerminalFiles::Criar_Log_Terminal(const TerminalTable& table, const TerminalGridModel& grid, int t) const {
  if (!table.valid(t)) return false;
  const TerminalRecord& r = table.record(t);
  const StateTexts& s = table.texts();
  using C = TerminalGridModel;
  if (!r.linkIsUp(s) || !r.sessionRuns(s) || grid.cell(t, C::Code) == QStringLiteral("-")) return false;
  const QString file = fileOf(r.Identificacao);
  const QString info = QStringLiteral("Info");
  const QDateTime now = clock_.now();
  QString date = regional_.fullDatePattern();
  date.replace(u'm', u'M');
  const std::pair<const char*, QString> fields[] = {
      {"Data", now.date().toString(date)},
      {"Hora", now.time().toString(QStringLiteral("hh:mm:ss"))},
      {"Codigo", grid.cell(t, C::Code)},
      {"Nome", grid.cell(t, C::FirstName)},
      {"Nick", grid.cell(t, C::Nick)},
      {"Grupo", grid.cell(t, C::Group)},
      {"Serviço", grid.cell(t, C::Service)},
      {"Pausado", grid.cell(t, C::Pause)},
      {"Tipo_Codigo", grid.cell(t, C::CodeType)},
      {"Hora_Inicial", grid.cell(t, C::Start)},
      {"Duração", grid.cell(t, C::Duration)},
      {"Valor_Atual", grid.cell(t, C::Amount)},
      {"Codigo_BD", codeKey_ ? codeKey_(grid.cell(t, C::Code)) : QString()},
      {"Hora_Atual", QStringLiteral("-")},
      {"Créditos", r.Creditos},
  };
  QList<std::pair<QString, QString>> values;
  for (const auto& [key, value] : fields) values.append({QString::fromUtf8(key), value});
  // The folder is made when the server starts; it is made again only when a write fails
  // (someone removed it), not at each of the hundreds of writes a minute.
  if (ini::writeSnapshot(file, info, values)) return true;
  Criar_Pasta_Terminais();
  return ini::writeSnapshot(file, info, values);
}
