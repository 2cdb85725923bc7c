/*
 * Builds the cash control report from three tables: connections from Log, product sales and access
 * code sales, all read through one shared column shape. Customer and group filters are applied in
 * SQL, while the period is checked in code on parsed dates. The merged rows are sorted by date and
 * time, then summed by kind and paid state into totals. Those totals feed the printed lines and a
 * separate totals file.
 */
#include "store/cash/cash_control.h"

#include <QSaveFile>
#include <algorithm>

#include "store/money.h"
#include "store/cash/stored_text.h"
#include "store/database/database.h"
#include "store/language/language_file.h"

namespace {

const QString kSection = QStringLiteral("frmcontrole_caixa");

// What each table contributes, read with the same statement shape.
struct Source {
  CashControlRow::Kind kind;
  QString sql;  // selects data, hora, Nome, Nick, descricao, valor, desconto, pago, Data_Pag
};

// The three statements alias their columns alike, so one row reader serves all of them, and each
// already ends in a WHERE clause, so filters can be appended with AND. Codes are always paid and
// take their sale date as payment date. A product counts as paid when its Debito is 0.
const std::vector<Source>& sources() {
  static const std::vector<Source> all{
      {CashControlRow::Kind::Connection,
       QStringLiteral("Select data, hora_i as hora, Nome, Nick, Serviço as descricao, valor_total as valor, Desconto, "
                      "Pagamento as pago, Data_Pag from Log Where Tipo_Codigo='I' AND valor_total IS NOT NULL")},
      {CashControlRow::Kind::Product,
       QStringLiteral("Select Data as data, Hora as hora, Nome, Nick, Descrição as descricao, Valor_Total as valor, "
                      "Desconto, (Debito=0) as pago, Data_Pag from Venda_Produtos Where Valor_Total IS NOT NULL")},
      {CashControlRow::Kind::Code,
       QStringLiteral("Select Data as data, Hora as hora, Nome, Nick, Codigo_Acesso as descricao, Valor as valor, "
                      "Desconto, 1 as pago, Data as Data_Pag from Venda_Codigos Where Valor IS NOT NULL")},
  };
  return all;
}

QString caption(const Language& language, int n) {
  return language.text(kSection, QStringLiteral("DispositivoSaida%1").arg(n));  // language-keys: dynamic
}

report::Item amountItem(const Language& language, int n, double value, const RegionalFormat& regional) {
  return {QStringLiteral("DispositivoSaida%1").arg(n), caption(language, n), money::formatGrouped(value, regional),
          money::round(value)};
}

}  // namespace

// Received is paid connections, paid products and all codes, to receive is the unpaid rest, and
// general is both, so discounts never enter them. Paid connections 12.5, paid products 3 and codes
// 4.5 give 20, and with 7 unpaid the general total is 27.
double CashControlTotals::recebido() const { return money::round(conexoesPagas + produtosPagos + codigos); }
double CashControlTotals::aReceber() const { return money::round(conexoesNaoPagas + produtosNaoPagos); }
double CashControlTotals::geral() const { return money::round(recebido() + aReceber()); }

std::vector<CashControlRow> CashControlReport::rows(const CashControlFilter& filter) {
  QString where;
  Params params;
  // The same filter text and parameters go onto every source, so all three are narrowed alike. The
  // customer prefix is bound twice, once for Nome and once for Nick, with backslash as the LIKE
  // escape character.
  if (!filter.customer.isEmpty()) {
    where += QStringLiteral(" AND (Nome Like ? ESCAPE '\\' OR Nick Like ? ESCAPE '\\')");
    params.push_back(stored::likePrefix(filter.customer));
    params.push_back(stored::likePrefix(filter.customer));
  }
  if (!filter.group.isEmpty()) {
    where += QStringLiteral(" AND Nome IN (Select Nome From Clientes Where Grupo=?)");
    params.push_back(filter.group);
  }
  std::vector<std::pair<QDate, CashControlRow>> found;
  for (const Source& source : sources()) {
    db_.forEach(source.sql + where, params, [&](const Row& r) {
      CashControlRow row{source.kind,
                         r.text(QStringLiteral("data")),
                         r.text(QStringLiteral("hora")),
                         r.text(QStringLiteral("Nome")),
                         r.text(QStringLiteral("Nick")),
                         r.text(QStringLiteral("descricao")),
                         money::storedValue(r.text(QStringLiteral("valor")), regional_),
                         money::storedValue(r.text(QStringLiteral("Desconto")), regional_),
                         r.flag(QStringLiteral("pago")),
                         r.text(QStringLiteral("Data_Pag"))};
      // Stored dates are text in the configured order: the period is compared on the dates read.
      const auto date = stored::parseDate(filter.byPaymentDate ? row.dataPag : row.data, regional_);
      // Rows whose date does not parse are dropped, and both ends of the period are included.
      if (!date || *date < filter.from || *date > filter.to) return;
      // When filtering by payment date, an unpaid row is left out even if it holds a Data_Pag.
      if (filter.byPaymentDate && !row.pago) return;
      found.emplace_back(*date, std::move(row));
    });
  }
  // The sort is stable, so rows with the same date and hora keep the source order (connections,
  // products, codes) and the database order. Hora is compared as text.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.hora < b.second.hora;
  });
  std::vector<CashControlRow> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

CashControlTotals CashControlReport::totals(const std::vector<CashControlRow>& rows) {
  CashControlTotals t;
  for (const CashControlRow& r : rows) {
    // Discounts are summed over every row, paid or not and of any kind. Each total is rounded once
    // after summing, not row by row.
    t.descontos += r.desconto;
    switch (r.kind) {
      case CashControlRow::Kind::Connection: (r.pago ? t.conexoesPagas : t.conexoesNaoPagas) += r.net(); break;
      case CashControlRow::Kind::Product: (r.pago ? t.produtosPagos : t.produtosNaoPagos) += r.net(); break;
      case CashControlRow::Kind::Code: t.codigos += r.net(); break;
    }
  }
  for (double* v : {&t.conexoesPagas, &t.conexoesNaoPagas, &t.produtosPagos, &t.produtosNaoPagos, &t.codigos, &t.descontos})
    *v = money::round(*v);
  return t;
}

std::vector<report::Item> CashControlReport::controlItems(const CashControlTotals& t, const Language& language) const {
  return {amountItem(language, 5, t.conexoesPagas, regional_), amountItem(language, 6, t.conexoesNaoPagas, regional_),
          amountItem(language, 7, t.produtosPagos, regional_), amountItem(language, 8, t.produtosNaoPagos, regional_),
          amountItem(language, 9, t.codigos, regional_), amountItem(language, 10, t.descontos, regional_)};
}

std::vector<report::Item> CashControlReport::generalItems(const CashControlTotals& t, const Language& language) const {
  return {amountItem(language, 11, t.recebido(), regional_), amountItem(language, 12, t.aReceber(), regional_),
          amountItem(language, 13, t.geral(), regional_)};
}

QStringList CashControlReport::lines(const std::vector<CashControlRow>& rows, const QString& period,
                                     const Language& language) const {
  // Captions 1 and 2 title the report, 14 to 19 head the columns, and 20 or 21 mark a row paid or
  // unpaid; Nick is not printed. The totals are computed from these same rows, so they match the
  // listing.
  QStringList out{caption(language, 1), caption(language, 2) + period, report::separator()};
  const QList<int> widths{12, 9, 22, 22, 12, 0};
  QStringList header;
  for (int n : {14, 15, 16, 17, 18, 19}) header << caption(language, n);
  out << report::columns(header, widths);
  for (const CashControlRow& r : rows)
    out << report::columns({r.data, r.hora, r.nome, r.descricao, money::formatGrouped(r.net(), regional_),
                            r.pago ? caption(language, 20) : caption(language, 21)},
                           widths);
  const CashControlTotals t = totals(rows);
  out << report::lines(caption(language, 3), controlItems(t, language));
  out << report::lines(caption(language, 4), generalItems(t, language));
  return out;
}

QString CashControlReport::writeTotalsFile(const QString& folder, const CashControlFilter& filter,
                                           const CashControlTotals& t, const Language& language) const {
  // Slashes in the stored date become dashes, so "dd/mm/yyyy" text gives a usable file name part.
  auto name = [&](const QDate& d) { return stored::date(d, regional_).replace(u'/', u'-'); };
  const QString path = folder + QStringLiteral("/Relatorio_%1_%2.txt").arg(name(filter.from), name(filter.to));
  // Written whole: a report of its own, not a settings file to merge into.
  QByteArray text;
  auto section = [&](const char* title, const std::vector<report::Item>& items) {
    text += QByteArray("[") + title + "]\r\n";
    for (const report::Item& i : items)
      text += (i.caption + u'=' + money::format(i.cell.toDouble(), regional_)).toUtf8() + "\r\n";
  };
  section("Controle de Caixa ", controlItems(t, language));
  section("Geral ", generalItems(t, language));
  QSaveFile out(path);
  // QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier
  // report in place and returns an empty path.
  const bool ok = out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
  return ok ? path : QString();
}
