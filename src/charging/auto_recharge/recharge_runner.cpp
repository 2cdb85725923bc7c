/*
 * Drives the recharge rules from the timed work. start registers the midnight job and checks once.
 * Each check first clears everything queued under the Recarga_Automatica owner, then applies or
 * queues the rules that are due. Each application that goes ahead is logged and, optionally, shown
 * to the operator.
 */
#include "charging/auto_recharge/recharge_runner.h"

#include "store/config/settings.h"
#include "store/config/timed_work.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"

using namespace auto_recharge;

namespace {
// All timed rules are queued under this owner name, so one cancel removes them all.
const QString kOwner = QStringLiteral("Recarga_Automatica");
}  // namespace

RechargeRunner::RechargeRunner(Database& db, const Settings& settings, const Language& language,
                               OperatorPrompt& prompt, ActivityLog& activity, TimedWork& timed,
                               std::function<Context()> context)
    : db_(db),
      settings_(settings),
      language_(language),
      prompt_(prompt),
      activity_(activity),
      timed_(timed),
      context_(std::move(context)) {}

void RechargeRunner::start() {
  timed_.daily([this] { runDueRules(); });
  runDueRules();
}

void RechargeRunner::runDueRules() {
  const Context c = context_();
  // Cancelling first keeps a second check on the same day from queuing a timed rule twice.
  timed_.cancel(kOwner);
  try {
    for (const Rule& r : rules(db_)) {
      if (!due(r, c)) continue;
      if (r.firstCheck) run(r, c);
      else timed_.schedule(kOwner, r.time, [this, r] { runTimed(r); });
    }
  } catch (const DatabaseError&) {
    // The next check (the dialog's closing, midnight or the next start) tries again.
  }
}

void RechargeRunner::runTimed(const Rule& rule) {
  try {
    run(rule, context_());
  } catch (const DatabaseError&) {
  }
}

void RechargeRunner::run(const Rule& rule, const Context& c) {
  // Only an empty result stops here; a run that changed zero codes is still logged and reported.
  if (!apply(db_, rule, c)) return;
  activity_.Registrar_Atividade(language_.text(QStringLiteral("frmrecarga_automatica"), QStringLiteral("String1")) +
                                rule.description);
  // Any value other than "1" keeps the run out of the operator's view.
  if (settings_.read(QStringLiteral("Recarga Automatica"), QStringLiteral("Msg")) != QStringLiteral("1")) return;
  auto message = PromptMessage(QStringLiteral("frmrecarga_automatica"), QStringLiteral("MsgBox6"))
                     .thenText(rule.description)
                     .withTitle(QStringLiteral("MsgBox6_2"));
  // A notice set with setNotice takes the place of the operator prompt.
  if (notice_) notice_(message);
  else prompt_.tell(message);
}
