#pragma once

#include "charging/access_codes/running_codes.h"

class StationLink;

// The access codes' view of the terminal table: which code runs where, and the credit change
// sent to a station (<carga>/<descarga>) with the reply flag Resposta_Credito, which the
// dispatcher sets to 2 when the station answers <RecOnline> "1".
class StationRunningCodes final : public RunningCodes {
 public:
  explicit StationRunningCodes(StationLink& link) : link_(link) {}

  bool Codigo_OnLine_Lista(const QString& code) const override;
  std::optional<int> terminalRunning(const QString& code) const override;
  QString terminalFile(int terminal) const override;
  // Sends the message after the identity header and watches the flag every 10 ms; the flag
  // goes back to 0 when the station confirmed or after the reply limit.
  void sendCreditChange(int terminal, const QByteArray& message, std::function<void(bool confirmed)> done) override;

 private:
  StationLink& link_;
};
