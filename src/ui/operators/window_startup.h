#pragma once

#include "store/operators/startup_steps.h"

class Server;

// The start-up windows of the windowed server: the login, the security dialog at a shop's
// first start, and the opening amount of a new register.
class WindowStartup final : public StartupDialogs {
 public:
  explicit WindowStartup(Server& server) : server_(server) {}
  bool login(OperatorSession& session) override;
  void createFirstOperator(OperatorSession& session) override;
  void openingAmount(CashRegister& cash, qint64 id) override;

 private:
  Server& server_;
};
