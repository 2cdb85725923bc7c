#pragma once

#include <QString>

#include "store/config/regional.h"
#include "store/operators/operator_services.h"

class Clock;
class Language;
class OperatorFiles;
class ShopFolder;

// The operator at the counter: who is logged in, their rights (Restrito) and their activity
// log (Registrar_Atividade), the login and the shift keys of config.ini.
class OperatorSession final : public Permissions, public ActivityLog {
 public:
  enum class Login { Ok, Unknown, WrongPassword };

  OperatorSession(OperatorFiles& files, const ShopFolder& shop, Clock& clock, const Language& language,
                  RegionalFormat regional);

  OperatorFiles& files() const { return files_; }
  const Language& language() const { return language_; }
  const RegionalFormat& regional() const { return regional_; }
  bool loggedIn() const { return !name_.isEmpty(); }
  const QString& name() const { return name_; }
  bool administrator() const { return administrator_; }

  // [Log] Usuário: the operator proposed at the login.
  QString proposedOperator() const;

  // Frmsenha_adm's check. On success the operator is logged in, the shift keys are written when
  // the shift is not today's, and [Log] Usuário is written. A wrong password changes nothing but
  // a line in the activity log of the operator tried.
  Login login(const QString& name, const QString& password);
  // The password check alone: a wrong password is written to the log of the operator tried.
  Login check(const QString& name, const QString& password);
  // Makes `name` the logged-in operator after its password was checked; writes the shift keys
  // (always when `startShift`, else only when the shift is not today's) and [Log] Usuário.
  void becomeLoggedIn(const QString& name, bool startShift);
  // A shift starts now: [Troca_Turno] Data, Inicio and Usuario (the operator logged in).
  void newShift();
  // Nobody at the counter (password-free start, headless server).
  void logOut();

  bool Restrito(int key) const override;
  void Registrar_Atividade(const QString& text) override;
  // A line in any operator's log (a refused login goes to the log of the operator tried).
  void registrarAtividade(const QString& operatorName, const QString& text);

 private:

  OperatorFiles& files_;
  const ShopFolder& shop_;
  Clock& clock_;
  const Language& language_;
  RegionalFormat regional_;
  QString name_;
  bool administrator_ = false;
};
