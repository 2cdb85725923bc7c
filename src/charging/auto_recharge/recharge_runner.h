#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "charging/auto_recharge/recharge_rules.h"

class ActivityLog;
class Clock;
class Database;
class Language;
class OperatorPrompt;
class Settings;

// Runs the automatic recharge rules: at start-up, when the rules dialog closes and at midnight,
// every rule due today runs at once (first check) or waits in the timed queue for its time of
// day; the owner's one-second timer calls tick(), which runs the queue. Each run is told in the
// operator's activity log and, with [Recarga Automatica] Msg "1", to the operator.
class RechargeRunner {
 public:
  // `context` gives the day names, the conventions and the settings of the moment.
  RechargeRunner(Database& db, const Clock& clock, const Settings& settings, const Language& language,
                 OperatorPrompt& prompt, ActivityLog& activity, std::function<auto_recharge::Context()> context);

  // Start-up: the due rules run and the minute of now is remembered.
  void start();
  // The rule runner: first-check rules applied, timed rules queued (the queue is rebuilt).
  void runDueRules();
  // One second of the timer: midnight runs the rule runner, queued rules of this minute run.
  void tick();
  const QList<auto_recharge::Rule>& queue() const { return queue_; }

 private:
  void run(const auto_recharge::Rule& rule, const auto_recharge::Context& context);

  Database& db_;
  const Clock& clock_;
  const Settings& settings_;
  const Language& language_;
  OperatorPrompt& prompt_;
  ActivityLog& activity_;
  std::function<auto_recharge::Context()> context_;
  QList<auto_recharge::Rule> queue_;
  QString lastMinute_;
};
