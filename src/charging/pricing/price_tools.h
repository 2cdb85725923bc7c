#pragma once

#include <QString>
#include <QStringList>

#include "charging/tariffs/tariff_folder.h"
#include "store/config/regional.h"

class Clock;
class OperatorPrompt;

// The server's own uses of the price walk, all starting now: the converter frmconversor (value
// of a time, time of a value), the price table frmtabela_preços and the forecast of when a
// pre-paid use runs out.
class PriceTools {
 public:
  PriceTools(TariffFolder folder, OperatorPrompt& prompt, RegionalFormat regional, const Clock& clock);

  // cmdcalcular_valor_Click: blanks of the time read as "0"; a zero time (MsgBox2), more than
  // 24:00:00 (MsgBox3), minutes (MsgBox4) or seconds (MsgBox5) out of range, no tariff now
  // (MsgBox7) are refused. The value "###,##0.00", empty after a refusal.
  QString valueForTime(const QString& service, const QString& time, double discount) const;
  // cmdcalcular_tempo_Click: an empty or zero amount is refused (MsgBox1). "hh:mm:ss".
  QString timeForValue(const QString& service, const QString& value, double discount) const;
  // Tabela_Preços: the prices of 00:30:00, 01:00:00 and 02:00:00 from now ("###,##0.00");
  // empty when the service has no tariff now.
  QStringList priceTable(const QString& service) const;
  // The seconds `credit` still buys from now, -1 when the service has no tariff now.
  qint64 secondsLeft(const QString& service, double credit, double discount) const;

 private:
  bool tariffNow(const QString& service) const;
  int nowSecond() const;

  TariffFolder folder_;
  OperatorPrompt& prompt_;
  RegionalFormat regional_;
  const Clock& clock_;
};
