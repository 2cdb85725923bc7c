#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/cash/cash_totals.h"
#include "store/config/regional.h"

class Clock;
class Database;

// One product of the closing's stock list: how many were sold in the register.
struct StockLine {
  QString descricao;
  double quantidade = 0;
};

// The cash registers of table Registro_Caixa: opening, the current register, its stored fields,
// the totals computed from the rows stamped with its number, and the closing.
class CashRegister {
 public:
  CashRegister(Database& db, Clock& clock, RegionalFormat regional);

  const RegionalFormat& regional() const { return regional_; }
  Database& database() const { return db_; }
  Clock& clock() const { return clock_; }

  // Ler_Caixa_Atual: reloads the current register number (the largest ID_Caixa, 0 for none).
  qint64 Ler_Caixa_Atual();
  // The number every money row is stamped with.
  qint64 current() const { return current_; }

  // Abrir_Caixa: opens register (largest + 1) with opening amount "0" and makes it current.
  // Returns its number; 0 when the current register is still open (only one may be open).
  qint64 Abrir_Caixa();

  bool Caixa_Aberto_Atual();  // the current register is open
  bool Caixa_Informado();     // the current register has a counted amount

  // Single fields of one register; absent or null reads as "" ("0" for the opening amount).
  QString Caixa_Inicial(qint64 id);
  QString Obs(qint64 id);
  QString Data_I(qint64 id);
  QString Data_F(qint64 id);
  QString Hora_I(qint64 id);
  QString Hora_F(qint64 id);
  bool Caixa_Aberto(qint64 id);
  QString Valor_Caixa(qint64 id);
  QString Usuario(qint64 id);

  // The opening dialog's amount, stored "###,##0.00".
  void setOpeningAmount(qint64 id, double amount);
  // The blind count, stored "####0.00".
  void setCountedAmount(qint64 id, double amount);

  // Calcular_Totais_Caixa.
  CashTotals Calcular_Totais_Caixa(qint64 id);
  // The register's takings alone (connections paid, products paid, codes sold; the other totals
  // stay 0): six sums instead of the sixteen of every total, for figures shown while it runs.
  CashTotals takings(qint64 id);
  // The totals stored at the register's closing.
  CashTotals storedTotals(qint64 id);

  // Closes register `id` with its totals computed inside the closing transaction, so that a row
  // written while the closing window was open is counted. An empty remark is stored "------".
  // The totals stored; nothing (nothing written) when the register is not open.
  std::optional<CashTotals> close(qint64 id, const QString& usuario, const QString& obs);

  // Products that are not services, with the quantity sold in register `id`.
  std::vector<StockLine> stockList(qint64 id);

 private:
  QString field(qint64 id, const QString& name);

  Database& db_;
  Clock& clock_;
  RegionalFormat regional_;
  qint64 current_ = 0;
};
