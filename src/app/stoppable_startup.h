#pragma once

#include "store/operators/startup_steps.h"

// The windowed start-up until a termination signal arrives: from then on no start-up window
// opens any more and the remaining steps run as on the headless server.
class StoppableStartup final : public StartupDialogs {
 public:
  StoppableStartup(StartupDialogs& windows, UnattendedStartup::Log log) : windows_(windows), unattended_(std::move(log)) {}

  void stopAsking() { asking_ = false; }
  bool login(OperatorSession& session) override { return current().login(session); }
  void createFirstOperator(OperatorSession& session) override { current().createFirstOperator(session); }
  std::optional<double> openingAmount(CashRegister& cash, qint64 id) override { return current().openingAmount(cash, id); }
  bool stopped() const override { return !asking_; }

 private:
  StartupDialogs& current() { return asking_ ? windows_ : static_cast<StartupDialogs&>(unattended_); }

  StartupDialogs& windows_;
  UnattendedStartup unattended_;
  bool asking_ = true;
};
