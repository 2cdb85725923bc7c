/*
 * Keeps who is at the counter and answers the Permissions and ActivityLog questions for them. A
 * login runs check, which reads the operator's file and verifies the hash, then becomeLoggedIn,
 * which sets the name and flag, starts a shift when needed and stores the name for the next login.
 * An empty name_ is the only sign that nobody is logged in.
 */
#include "store/operators/operator_session.h"

#include <QFile>

#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/language/language_file.h"
#include "store/operators/operator_files.h"

OperatorSession::OperatorSession(OperatorFiles& files, const ShopFolder& shop, Clock& clock, const Language& language,
                                 RegionalFormat regional)
    : files_(files), shop_(shop), clock_(clock), language_(language), regional_(regional) {}

QString OperatorSession::proposedOperator() const {
  return LerINI(shop_.configIni(), QStringLiteral("Log"), QStringLiteral("Usuário"));
}

// A missing file is Unknown and writes nothing; only a wrong password for an existing operator
// leaves a line, in that operator's own log, because nobody may be logged in yet.
OperatorSession::Login OperatorSession::check(const QString& name, const QString& password) {
  const auto record = files_.read(name);
  if (!record) return Login::Unknown;
  if (password_hash::verify(record->hash, password)) return Login::Ok;
  registrarAtividade(name, language_.text(QStringLiteral("Frmsenha_adm"), QStringLiteral("String1")));
  return Login::WrongPassword;
}

OperatorSession::Login OperatorSession::login(const QString& name, const QString& password) {
  const Login result = check(name, password);
  if (result == Login::Ok) becomeLoggedIn(name, false);
  return result;
}

void OperatorSession::becomeLoggedIn(const QString& name, bool startShift) {
  const auto record = files_.read(name);
  // name_ is set before newShift so that [Troca_Turno] Usuario names the incoming operator, and
  // before the last line so that the login line lands in their log.
  name_ = name.trimmed();
  // An operator whose file cannot be read is logged in without administrator rights.
  administrator_ = record && record->administrator;
  const QString ini = shop_.configIni();
  const auto shiftDate = stored::parseDate(LerINI(ini, QStringLiteral("Troca_Turno"), QStringLiteral("Data")), regional_);
  // A missing or unreadable shift date also starts a shift, so the first login writes the keys.
  if (startShift || !shiftDate || *shiftDate != clock_.today()) newShift();
  GravarINI(ini, QStringLiteral("Log"), QStringLiteral("Usuário"), name_);
  Registrar_Atividade(language_.text(QStringLiteral("Frmsenha_adm"), QStringLiteral("String2")));
}

void OperatorSession::newShift() {
  const QString ini = shop_.configIni();
  const QDateTime now = clock_.now();
  GravarINI(ini, QStringLiteral("Troca_Turno"), QStringLiteral("Data"), stored::date(now.date(), regional_));
  GravarINI(ini, QStringLiteral("Troca_Turno"), QStringLiteral("Inicio"), now.time().toString(QStringLiteral("HH:mm")));
  GravarINI(ini, QStringLiteral("Troca_Turno"), QStringLiteral("Usuario"), name_);
}

void OperatorSession::logOut() {
  name_.clear();
  administrator_ = false;
}

bool OperatorSession::Restrito(int key) const {
  // Key n maps to index n - 1, so key 1 is the first restriction; keys outside 1 .. kRestrictions
  // are never restricted.
  if (!loggedIn() || administrator_ || key < 1 || key > OperatorFiles::kRestrictions) return false;
  return files_.restrictions(name_)[key - 1];
}

void OperatorSession::Registrar_Atividade(const QString& text) {
  if (loggedIn()) registrarAtividade(name_, text);
}

void OperatorSession::registrarAtividade(const QString& operatorName, const QString& text) {
  const QString path = files_.activityLogPath(operatorName);
  // Failing to find or open the log is silent, so writing an activity line never stops the
  // operation that asked for it.
  if (path.isEmpty()) return;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const QDateTime now = clock_.now();
  // A line is the stored date, "-(", the stored time, "): " and the text, ended by CR LF and
  // written as UTF-8.
  const QString line = stored::date(now.date(), regional_) + QStringLiteral("-(") + stored::time(now.time()) +
                       QStringLiteral("): ") + text + QStringLiteral("\r\n");
  f.write(line.toUtf8());
}
