#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The terminal table's view of the codes in use, as the access-code operations need it. The
// station link implements it over its terminal records and socket pool.
class RunningCodes {
 public:
  virtual ~RunningCodes() = default;

  // Codigo_OnLine_Lista: some terminal record runs this code now.
  virtual bool Codigo_OnLine_Lista(const QString& code) const = 0;

  // The terminal whose link is up and whose session runs this code, not paused (the code
  // compared in upper case); empty when there is none.
  virtual std::optional<int> terminalRunning(const QString& code) const = 0;

  // The terminal's file in Terminais (named after its Identificação); "" when there is none.
  virtual QString terminalFile(int terminal) const = 0;

  // Sends `message` (<carga> or <descarga>) to the terminal with the guarded send and sets its
  // credit reply flag; `done(true)` is called once when the station confirms with <RecOnline>
  // "1", `done(false)` when the send is impossible. The caller bounds the wait; a reply that
  // comes after it gave up is ignored.
  virtual void sendCreditChange(int terminal, const QByteArray& message, std::function<void(bool confirmed)> done) = 0;
};
