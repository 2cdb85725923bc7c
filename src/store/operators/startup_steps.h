#pragma once

#include <QString>
#include <functional>
#include <optional>

class ActivityLog;
class CashRegister;
class Language;
class OperatorSession;

// The windows the start-up may need. The windowed server shows them; the headless server has
// nobody to ask and only writes what it did to its log.
class StartupDialogs {
 public:
  virtual ~StartupDialogs() = default;
  // Frmsenha_adm, proposing [Log] Usuário. False when the operator gave up: the server stops.
  virtual bool login(OperatorSession& session) = 0;
  // A shop's first start, so that the owner creates the administrator (and may log it in).
  virtual void createFirstOperator(OperatorSession& session) = 0;
  // frmabertura_caixa before register `id` opens: the amount it opens with; empty opens it with
  // "0" (the operator corrects it later in the closing window).
  virtual std::optional<double> openingAmount(CashRegister& cash, qint64 id) = 0;
  // True once the start-up must stop (a termination signal): nothing more is opened or asked.
  virtual bool stopped() const { return false; }
};

// The headless server's start-up: nobody logs in; the register opened keeps its opening amount
// "0". Every decision is written to `log`.
class UnattendedStartup final : public StartupDialogs {
 public:
  using Log = std::function<void(const QString&)>;
  explicit UnattendedStartup(Log log) : log_(std::move(log)) {}
  bool login(OperatorSession& session) override;
  void createFirstOperator(OperatorSession& session) override;
  std::optional<double> openingAmount(CashRegister& cash, qint64 id) override;

 private:
  Log log_;
};

namespace startup {

// Start-up step 6: the operator logs in and the shift is checked. With no operator at all the
// shop is at its first start: it runs password-free and the owner creates the administrator
// (then logs in). With the password-free marker nobody is asked. False: the login was given up.
bool operatorLogin(OperatorSession& session, StartupDialogs& dialogs);

// Start-up step 9: when the current register is not open, the opening amount of the next one is
// asked, then it is opened with that amount. Returns the number opened, 0 when the current one was
// open or the start-up was stopped while the amount was asked (no register opens with 0 then).
qint64 openRegisterIfNeeded(CashRegister& cash, StartupDialogs& dialogs, ActivityLog& activity, const Language& language);

}  // namespace startup
