#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "store/cash/report_text.h"
#include "store/config/regional.h"

class Database;
class Language;

// The cash control report (frmcontrole_caixa): the connections charged at the end, the product
// sales and the code sales of a period, chosen on their date or on their payment date, for a
// customer name or nick prefix and a customer group, with their totals.
struct CashControlFilter {
  QDate from, to;
  bool byPaymentDate = false;
  QString customer;  // name or nick prefix ("" for anyone)
  QString group;     // customer group ("" for any)
};

struct CashControlRow {
  enum class Kind { Connection, Product, Code } kind = Kind::Connection;
  QString data, hora, nome, nick, descricao;
  double valor = 0;
  double desconto = 0;
  bool pago = false;
  QString dataPag;

  double net() const { return valor - desconto; }
};

struct CashControlTotals {
  double conexoesPagas = 0, conexoesNaoPagas = 0, produtosPagos = 0, produtosNaoPagos = 0, codigos = 0, descontos = 0;

  double recebido() const;   // paid connections and products, and codes sold
  double aReceber() const;   // what is still owed
  double geral() const;      // both
};

class CashControlReport {
 public:
  CashControlReport(Database& db, RegionalFormat regional) : db_(db), regional_(regional) {}

  std::vector<CashControlRow> rows(const CashControlFilter& filter);
  static CashControlTotals totals(const std::vector<CashControlRow>& rows);

  // The totals with their captions (DispositivoSaida<n> of frmcontrole_caixa): the section
  // "Controle de Caixa " and the section "Geral ".
  std::vector<report::Item> controlItems(const CashControlTotals& t, const Language& language) const;
  std::vector<report::Item> generalItems(const CashControlTotals& t, const Language& language) const;

  QStringList lines(const std::vector<CashControlRow>& rows, const QString& period, const Language& language) const;

  // Relatorio_<from>_<to>.txt in `folder`: the two sections of totals, one key per total.
  // Returns the file written ("" when it could not be).
  QString writeTotalsFile(const QString& folder, const CashControlFilter& filter, const CashControlTotals& t,
                          const Language& language) const;

 private:
  Database& db_;
  RegionalFormat regional_;
};
