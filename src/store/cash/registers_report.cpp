/*
 * Builds the registers report from the Registro_Caixa table. `list` puts together one
 * parameterised SELECT from the parts of the filter that are set, and turns each row into a
 * RegisterRow. `sums` reads each listed register again by id and adds up the stored total fields
 * named by `summedFields`. Dates and amounts are stored as regional text, so both methods use the
 * RegionalFormat given at construction.
 */
#include "store/cash/registers_report.h"

#include <QMap>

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
  // Id_Caixa > 0 gives a WHERE clause that each filter extends with AND. Rows with id 0 or below
  // never appear.
  QString sql = QStringLiteral("Select * from Registro_Caixa Where Id_Caixa > 0");
  Params params;
  if (filter.year) {
    sql += QStringLiteral(" AND format(Data_I,'yyyy')=?");
    params.push_back(QString::number(*filter.year));
  }
  if (filter.month) {
    sql += QStringLiteral(" AND format(Data_I,'%1')=?").arg(RegionalFormat::monthPattern());
    // The month is bound zero-padded with its year, so March 2026 is "03/2026". It is compared
    // with Data_I formatted by the regional month pattern.
    params.push_back(QStringLiteral("%1/%2").arg(filter.month->first, 2, 10, QChar(u'0')).arg(filter.month->second));
  }
  if (filter.from || filter.to) {
    sql += QStringLiteral(" AND ((cdate(?) <= cdate(Data_I) AND cdate(?) >= cdate(Data_I)) and \"IsNull\"(Data_I)=False)");
    // A missing end of the period becomes 1 January 100 or 31 December 9999, so a single bound
    // still filters.
    params.push_back(stored::date(filter.from.value_or(QDate(100, 1, 1)), regional_));
    params.push_back(stored::date(filter.to.value_or(QDate(9999, 12, 31)), regional_));
  }
  if (!filter.usuario.isEmpty()) {
    sql += QStringLiteral(" AND (Usuario Like ? ESCAPE '\\')");
    params.push_back(stored::likePrefix(filter.usuario));
  }
  // CDate orders by date value rather than by text, which gives the opening order.
  sql += QStringLiteral(" Order By CDate(Data_I),CDate(Hora_I)");
  std::vector<RegisterRow> rows;
  db_.forEach(sql, params, [&](const Row& r) {
    rows.push_back({r.integer(QStringLiteral("ID_Caixa")), r.text(QStringLiteral("Data_I")), r.text(QStringLiteral("Hora_I")),
                    r.text(QStringLiteral("Data_F")), r.text(QStringLiteral("Hora_F")), r.text(QStringLiteral("Total_Caixa")),
                    r.text(QStringLiteral("Valor_Caixa")), r.text(QStringLiteral("Usuario")), r.text(QStringLiteral("Obs")),
                    r.flag(QStringLiteral("Caixa_Aberto"))});
  });
  return rows;
}

std::vector<std::pair<QString, double>> RegistersReport::sums(const std::vector<RegisterRow>& rows) {
  QMap<QString, double> total;
  for (const RegisterRow& row : rows) {
    // Each register is read again by its id, because RegisterRow holds only some of the summed
    // fields. A register that no longer exists is skipped.
    const auto stored = db_.query(QStringLiteral("Select * From Registro_Caixa Where Id_Caixa=?"), {row.idCaixa});
    if (stored.empty()) continue;
    // QMap's operator[] starts each field at 0 before the first addition.
    for (const QString& f : summedFields()) total[f] += money::storedValue(stored.front().text(f), regional_);
  }
  std::vector<std::pair<QString, double>> out;
  // The sums are rounded to cents once, at the end, in summedFields order. With no rows every
  // field is 0.
  for (const QString& f : summedFields()) out.emplace_back(f, money::round(total.value(f)));
  return out;
}
