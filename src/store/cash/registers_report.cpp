#include "store/cash/registers_report.h"

#include <QMap>
#include <algorithm>

#include "store/money.h"
#include "store/cash/stored_text.h"
#include "store/database/database.h"

const QStringList& RegistersReport::summedFields() {
  static const QStringList fields{
      QStringLiteral("Total_Caixa"),       QStringLiteral("Conexoes_Pagas"),     QStringLiteral("Produtos_Pagos"),
      QStringLiteral("Codigos_Pre_Pagos"), QStringLiteral("Conexoes_Nao_Pagas"), QStringLiteral("Produtos_Nao_Pagos"),
      QStringLiteral("Suprimento_Caixa"),  QStringLiteral("Retirada_Caixa"),     QStringLiteral("Debito_Quitado")};
  return fields;
}

std::vector<RegisterRow> RegistersReport::list(const RegisterFilter& filter) {
  QString sql = QStringLiteral("Select * from Registro_Caixa Where Id_Caixa > 0");
  Params params;
  if (!filter.usuario.isEmpty()) {
    // A prefix match; the operator's text is a value, never a pattern.
    QString prefix = filter.usuario;
    prefix.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    sql += QStringLiteral(" AND (Usuario Like ? ESCAPE '\\')");
    params.push_back(prefix + u'%');
  }
  struct Keyed {
    QDateTime opened;
    RegisterRow row;
  };
  std::vector<Keyed> found;
  db_.forEach(sql, params, [&](const Row& r) {
    RegisterRow row{r.integer(QStringLiteral("ID_Caixa")), r.text(QStringLiteral("Data_I")), r.text(QStringLiteral("Hora_I")),
                    r.text(QStringLiteral("Data_F")),      r.text(QStringLiteral("Hora_F")), r.text(QStringLiteral("Total_Caixa")),
                    r.text(QStringLiteral("Valor_Caixa")), r.text(QStringLiteral("Usuario")), r.text(QStringLiteral("Obs")),
                    r.flag(QStringLiteral("Caixa_Aberto"))};
    // Dates are stored as text in the configured order, so the date filters work on the dates read.
    const auto opened = stored::parseDate(row.dataI, regional_);
    const bool dated = filter.year || filter.month || filter.from || filter.to;
    if (dated && !opened) return;
    if (filter.year && opened->year() != *filter.year) return;
    if (filter.month && (opened->month() != filter.month->first || opened->year() != filter.month->second)) return;
    if (filter.from && *opened < *filter.from) return;
    if (filter.to && *opened > *filter.to) return;
    const QTime at = stored::parseTime(row.horaI).value_or(QTime(0, 0));
    found.push_back({QDateTime(opened.value_or(QDate()), at), std::move(row)});
  });
  std::stable_sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) { return a.opened < b.opened; });
  std::vector<RegisterRow> rows;
  rows.reserve(found.size());
  for (Keyed& k : found) rows.push_back(std::move(k.row));
  return rows;
}

std::vector<std::pair<QString, double>> RegistersReport::sums(const std::vector<RegisterRow>& rows) {
  QMap<QString, double> total;
  for (const RegisterRow& row : rows) {
    const auto stored = db_.query(QStringLiteral("Select * From Registro_Caixa Where Id_Caixa=?"), {row.idCaixa});
    if (stored.empty()) continue;
    for (const QString& f : summedFields()) total[f] += money::storedValue(stored.front().text(f), regional_);
  }
  std::vector<std::pair<QString, double>> out;
  for (const QString& f : summedFields()) out.emplace_back(f, money::round(total.value(f)));
  return out;
}
