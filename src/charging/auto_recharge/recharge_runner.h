#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "charging/auto_recharge/recharge_rules.h"
#include "store/prompt/operator_prompt.h"

class ActivityLog;
class Database;
class Language;
class OperatorPrompt;
class Settings;
class TimedWork;

// Runs the automatic recharge rules: at start-up, when the rules dialog closes and at midnight
// (the daily job of the timed work), every rule due today runs at once (first check) or waits in
// the timed work for its time of day. Each run is told in the operator's activity log and, with
// [Recarga Automatica] Msg "1", to the operator.
class RechargeRunner {
 public:
  // `context` gives the day names, the conventions and the settings of the moment.
  RechargeRunner(Database& db, const Settings& settings, const Language& language,
                 OperatorPrompt& prompt, ActivityLog& activity, TimedWork& timed,
                 std::function<auto_recharge::Context()> context);

  // Start-up: the due rules run, and the runner becomes the timed work's midnight job.
  void start();
  // The rule runner: first-check rules applied, timed rules queued (what waited is replaced).
  void runDueRules();
  // Where a run is told when it happens on the timer (shown without holding the window); by
  // default the operator prompt.
  void setNotice(std::function<void(const PromptMessage&)> notice) { notice_ = std::move(notice); }

 private:
  void run(const auto_recharge::Rule& rule, const auto_recharge::Context& context);
  void runTimed(const auto_recharge::Rule& rule);

  Database& db_;
  const Settings& settings_;
  const Language& language_;
  OperatorPrompt& prompt_;
  ActivityLog& activity_;
  TimedWork& timed_;
  std::function<auto_recharge::Context()> context_;
  std::function<void(const PromptMessage&)> notice_;
};
