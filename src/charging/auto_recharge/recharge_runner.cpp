#include "charging/auto_recharge/recharge_runner.h"

#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"

using namespace auto_recharge;

RechargeRunner::RechargeRunner(Database& db, const Clock& clock, const Settings& settings, const Language& language,
                               OperatorPrompt& prompt, ActivityLog& activity, std::function<Context()> context)
    : db_(db),
      clock_(clock),
      settings_(settings),
      language_(language),
      prompt_(prompt),
      activity_(activity),
      context_(std::move(context)) {}

void RechargeRunner::start() {
  runDueRules();
  lastMinute_ = clock_.now().toString(QStringLiteral("hh:mm"));
}

void RechargeRunner::runDueRules() {
  const Context c = context_();
  queue_.clear();
  try {
    for (const Rule& r : rules(db_)) {
      if (!due(r, c)) continue;
      if (r.firstCheck) run(r, c);
      else queue_ << r;
    }
  } catch (const DatabaseError&) {
    // The next check (the dialog's closing, midnight or the next start) tries again.
  }
}

void RechargeRunner::tick() {
  const QString minute = clock_.now().toString(QStringLiteral("hh:mm"));
  if (minute == lastMinute_) return;
  lastMinute_ = minute;
  if (minute == QStringLiteral("00:00")) runDueRules();
  const Context c = context_();
  for (qsizetype i = queue_.size() - 1; i >= 0; --i) {
    const Rule rule = queue_.at(i);
    if (QTime::fromString(rule.time.trimmed().left(5), QStringLiteral("H:mm")).toString(QStringLiteral("hh:mm")) != minute)
      continue;
    queue_.removeAt(i);
    try {
      run(rule, c);
    } catch (const DatabaseError&) {
    }
  }
}

void RechargeRunner::run(const Rule& rule, const Context& c) {
  if (!apply(db_, rule, c)) return;
  activity_.Registrar_Atividade(language_.text(QStringLiteral("frmrecarga_automatica"), QStringLiteral("String1")) +
                                rule.description);
  if (settings_.read(QStringLiteral("Recarga Automatica"), QStringLiteral("Msg")) == QStringLiteral("1"))
    prompt_.tell(PromptMessage(QStringLiteral("frmrecarga_automatica"), QStringLiteral("MsgBox6"))
                     .thenText(rule.description)
                     .withTitle(QStringLiteral("MsgBox6_2")));
}
