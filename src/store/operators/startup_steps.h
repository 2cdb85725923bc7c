#pragma once

#include <QString>
#include <functional>

class CashRegister;
class OperatorSession;

// The windows the start-up may need. The windowed server shows them; the headless server has
// nobody to ask and only writes what it did to its log.
class StartupDialogs {
 public:
  virtual ~StartupDialogs() = default;
  // Frmsenha_adm, proposing [Log] Usuário. False when the operator gave up: the server stops.
  virtual bool login(OperatorSession& session) = 0;
  // frmsegurança_adm at a shop's first start, so that the owner creates the administrator.
  virtual void createFirstOperator(OperatorSession& session) = 0;
  // frmabertura_caixa for the register just opened.
  virtual void openingAmount(CashRegister& cash, qint64 id) = 0;
};

// The headless server's start-up: nobody logs in; the register opened keeps its opening amount
// "0". Every decision is written to `log`.
class UnattendedStartup final : public StartupDialogs {
 public:
  using Log = std::function<void(const QString&)>;
  explicit UnattendedStartup(Log log) : log_(std::move(log)) {}
  bool login(OperatorSession& session) override;
  void createFirstOperator(OperatorSession& session) override;
  void openingAmount(CashRegister& cash, qint64 id) override;

 private:
  Log log_;
};

namespace startup {

// Start-up step 6: the operator logs in and the shift is checked. With no operator at all the
// shop is at its first start: it runs password-free and the owner creates the administrator
// (then logs in). With the password-free marker nobody is asked. False: the login was given up.
bool operatorLogin(OperatorSession& session, StartupDialogs& dialogs);

// Start-up step 9: when the current register is not open, a new one is opened and its opening
// amount asked. Returns the number opened, 0 when the current one was open.
qint64 openRegisterIfNeeded(CashRegister& cash, StartupDialogs& dialogs);

}  // namespace startup
