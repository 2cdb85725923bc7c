/*
 * Sends a credit change to the terminal that runs a code, then waits on the event loop for either
 * the station's reply or a timer. Both paths call one shared finish, and only the first call
 * counts. A confirmation moves the credit in the terminal's file before `done` runs, and a
 * receiver that disappears cancels the report.
 */
#include "charging/access_codes/online_credit.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "charging/access_codes/running_codes.h"
#include "store/config/ini_file.h"
#include "store/money.h"

namespace codes {

// Reads the stored credit, adds `delta` and writes the sum back in the regional money format; the
// result is the write's success.
bool addTerminalCredit(const QString& terminalFile, double delta, const RegionalFormat& regional) {
  if (terminalFile.isEmpty()) return false;
  const QString section = QStringLiteral("Info");
  const QString key = QStringLiteral("Créditos");
  const double credit = money::storedValue(ini::read(terminalFile, section, key), regional) + delta;
  return ini::write(terminalFile, section, key, money::format(credit, regional));
}

void changeCreditOnline(RunningCodes& running, const RegionalFormat& regional,
                        const QString& code, double amount, CreditChange kind, QObject* receiver,
                        std::function<void(bool)> done, int limitMs) {
  const std::optional<int> terminal = running.terminalRunning(code.toUpper());
  if (!terminal) return done(false);
  const QByteArray tag = kind == CreditChange::Recharge ? QByteArrayLiteral("carga") : QByteArrayLiteral("descarga");
  // The amount is sent positive inside a <carga> tag for a recharge or a <descarga> tag for a
  // withdrawal.
  const QByteArray message = '<' + tag + '>' + money::format(amount, regional).toLatin1() + "</" + tag + '>';

  struct Wait {
    bool finished = false;
    bool guarded = false;  // a receiver was given: its end cancels the wait
    QPointer<QObject> receiver;
    std::function<void(bool)> finish;
  };
  auto wait = std::make_shared<Wait>();
  wait->guarded = receiver != nullptr;
  wait->receiver = receiver;
  const QString file = running.terminalFile(*terminal);
  const double delta = kind == CreditChange::Recharge ? amount : -amount;
  // Capturing a raw pointer avoids a cycle, since Wait owns finish. The timer and send callbacks
  // hold the shared_ptr that keeps Wait alive until both have run.
  wait->finish = [wait = wait.get(), done = std::move(done), regional, file, delta](bool confirmed) {
    // A reply after the timeout, or a timeout after the reply, does nothing. A destroyed receiver
    // drops the result without calling `done`.
    if (wait->finished || (wait->guarded && !wait->receiver)) return;
    wait->finished = true;
    if (confirmed) addTerminalCredit(file, delta, regional);
    done(confirmed);
  };
  // The limit runs on a precise Qt timer of its own (a coarse one may end it 5 % early), whatever
  // the shop's clock says.
  if (receiver) QTimer::singleShot(limitMs, Qt::PreciseTimer, receiver, [wait] { wait->finish(false); });
  else QTimer::singleShot(limitMs, Qt::PreciseTimer, [wait] { wait->finish(false); });
  // The station's answer goes through the same finish as the timer, so whichever arrives first
  // decides.
  running.sendCreditChange(*terminal, message, [wait](bool confirmed) { wait->finish(confirmed); });
}

}  // namespace codes
