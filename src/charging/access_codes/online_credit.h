#pragma once

#include <QString>
#include <functional>

#include "store/config/regional.h"

class QObject;
class RunningCodes;

namespace codes {

// How long a station has to confirm a credit change with <RecOnline>.
inline constexpr int kCreditReplyLimitMs = 5000;

enum class CreditChange { Recharge, Withdrawal };

// Recarregamento_Online (and the withdrawal's own wait): sends "<carga>" + amount + "</carga>"
// (or <descarga>) to the terminal that runs `code`, and calls `done(true)` once the station
// confirms within the limit; then [Info] Créditos of the terminal's file in Terminais has already
// been raised (or lowered) by the amount. `done(false)` when no terminal runs the code, the send
// is impossible or the station stays silent: nothing is written then. The wait runs on the event
// loop (no nested loop); `receiver` going away cancels it and `done` is not called.
void changeCreditOnline(RunningCodes& running, const RegionalFormat& regional,
                        const QString& code, double amount, CreditChange kind, QObject* receiver,
                        std::function<void(bool)> done, int limitMs = kCreditReplyLimitMs);

// The credit of a terminal's file, [Info] Créditos, moved by `delta`. False when there is no file
// or it cannot be written.
bool addTerminalCredit(const QString& terminalFile, double delta, const RegionalFormat& regional);

}  // namespace codes
