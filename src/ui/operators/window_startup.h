#pragma once

#include "store/operators/startup_steps.h"
#include "ui/first_run/first_start_wizard.h"

class Server;

// The start-up windows of the windowed server: the login, the first-start wizard of a new shop,
// and the opening amount of a new register (taken from the wizard when it asked it).
class WindowStartup final : public StartupDialogs {
 public:
  explicit WindowStartup(Server& server) : server_(server) {}
  bool login(OperatorSession& session) override;
  void createFirstOperator(OperatorSession& session) override;
  std::optional<double> openingAmount(CashRegister& cash, qint64 id) override;

  // What the first-start wizard left for after the start (the terminals); empty otherwise.
  const FirstStartPlan& firstStartPlan() const { return plan_; }

 private:
  Server& server_;
  FirstStartPlan plan_;
};
