#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "store/cash/cash_register.h"
#include "store/cash/report_text.h"

class Language;

// What the closing dialog, the shift-change dialog and the registers report show of one
// register: the same items in the window, on paper, in the text file and in the spreadsheet.
struct ClosingReport {
  qint64 idCaixa = 0;
  QString operador;
  QString abertura;    // opening date and time
  QString fechamento;  // closing date and time ("" while open)
  CashTotals totals;
  QString obs;

  // The open register with its totals computed now, for the operator who closes it.
  static ClosingReport computed(CashRegister& cash, qint64 id, const QString& operador);
  // A register as stored (its totals computed now while it is still open).
  static ClosingReport stored(CashRegister& cash, qint64 id);

  // Captions are the keys DispositivoSaida<n> of the window's language section.
  std::vector<report::Item> items(const Language& language, const QString& section, const RegionalFormat& regional) const;
  QStringList lines(const Language& language, const QString& section, const RegionalFormat& regional) const;
};

QStringList stockLines(const std::vector<StockLine>& stock, const Language& language, const QString& section);
