/*
 * Carries out the security dialog's changes to operators, checking rights with managesOperators
 * and same before anything is written, and reporting each outcome through the prompt. Each refusal
 * goes through tell, which shows the message and returns false, so a check and its message fit in
 * one return. A successful save, deletion or password-free change leaves a line in the logged-in
 * operator's activity log; clearing a log does not.
 */
#include "store/operators/security_operations.h"

#include <QFile>

#include "store/language/language_file.h"
#include "store/operators/operator_session.h"
#include "store/prompt/operator_prompt.h"

namespace security {
namespace {

const QString kSection = QStringLiteral("frmsegurança_adm");

bool tell(OperatorPrompt& prompt, PromptMessage message, PromptIcon icon = PromptIcon::Warning) {
  prompt.tell(message.withIcon(icon));
  return false;
}

QString text(const OperatorSession& session, const QString& key) {
  return session.language().text(kSection, key);  // language-keys: dynamic
}

// Two names count as one operator when Nome_Arquivo_Operador gives them the same file name.
bool same(const QString& a, const QString& b) {
  return OperatorFiles::Nome_Arquivo_Operador(a) == OperatorFiles::Nome_Arquivo_Operador(b);
}

// Reads every operator's file; a file that cannot be read does not count as an administrator.
int administrators(const OperatorFiles& files) {
  int n = 0;
  for (const QString& name : files.list()) {
    const auto r = files.read(name);
    if (r && r->administrator) ++n;
  }
  return n;
}

}  // namespace

bool managesOperators(const OperatorSession& session) { return !session.loggedIn() || session.administrator(); }

bool EscreverValoresArq(OperatorSession& session, OperatorForm form, OperatorPrompt& prompt) {
  OperatorFiles& files = session.files();
  if (OperatorFiles::Nome_Arquivo_Operador(form.name).isEmpty())
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox6")));
  // A password made only of blanks counts as empty here, and the two entries are compared by their
  // significant parts, so "abc " and "abc" match.
  if (password_hash::significant(form.password).isEmpty())
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox7")));
  if (password_hash::significant(form.password) != password_hash::significant(form.repeat)) {
    prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox12")).withTitle(QStringLiteral("MsgBox12_2")).withIcon(PromptIcon::Warning));
    return false;
  }
  // A non-manager passes only with the flag off and the restrictions exactly as stored, so saving
  // cannot widen their rights.
  if (!managesOperators(session)) {
    // Their own password only: same name, same flag, same restrictions.
    const bool own = same(form.name, session.name()) && !form.administrator &&
                     form.restrictions == files.restrictions(session.name());
    if (!own) return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox15")));
  }
  // This is read before saving so the log line below can tell a change (String2) from a new
  // operator (String1).
  const auto before = files.read(form.name);
  // With no operator file yet, the operator being saved becomes an administrator whatever the form
  // says.
  if (!files.anyOperator()) form.administrator = true;
  // The shop keeps at least one administrator.
  if (before && before->administrator && !form.administrator && administrators(files) == 1) form.administrator = true;
  // The restrictions are saved only after the password save succeeds; either failure shows
  // MsgBox14 with the critical icon.
  if (!files.save(form.name, form.password, form.administrator) || !files.saveRestrictions(form.name, form.restrictions))
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox14")), PromptIcon::Critical);
  session.Registrar_Atividade(text(session, before ? QStringLiteral("String2") : QStringLiteral("String1")) +
                              form.name.trimmed());
  tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox13")), PromptIcon::Information);
  return true;
}

bool deleteOperator(OperatorSession& session, const QString& name, OperatorPrompt& prompt) {
  OperatorFiles& files = session.files();
  if (!files.exists(name)) return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox4")));
  // The confirmation is asked before the rights and last-administrator checks, so a refusal with
  // MsgBox19 comes after the question.
  if (!prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox18")).withIcon(PromptIcon::Question))) return false;
  const auto record = files.read(name);
  // An administrator can be removed only while another one exists; an unreadable file counts as
  // not an administrator.
  const bool lastAdministrator = record && record->administrator && administrators(files) == 1;
  if (!managesOperators(session) || same(name, session.name()) || lastAdministrator)
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox19")));
  if (!files.remove(name))
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox19")), PromptIcon::Critical);
  session.Registrar_Atividade(text(session, QStringLiteral("String3")) + name.trimmed());
  tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox20")), PromptIcon::Information);
  return true;
}

QString activityLogToOpen(OperatorSession& session, const QString& name, OperatorPrompt& prompt) {
  // The comma expression shows the message, then returns an empty path.
  if (!session.files().exists(name)) return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox4"))), QString();
  // Without manager rights, an operator may open only their own log.
  if (!managesOperators(session) && !same(name, session.name()))
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox15"))), QString();
  const QString path = session.files().activityLogPath(name);
  if (!QFile::exists(path))
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox5")), PromptIcon::Information), QString();
  return path;
}

bool clearActivityLog(OperatorSession& session, const QString& name, OperatorPrompt& prompt) {
  if (!session.files().exists(name)) return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox4")));
  // Clearing has no exception for one's own log: only a manager may clear a log.
  if (!managesOperators(session)) return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox15")));
  const QString path = session.files().activityLogPath(name);
  if (!QFile::exists(path))
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox5")), PromptIcon::Information);
  if (!prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox16")).withIcon(PromptIcon::Question))) return false;
  if (!QFile::remove(path))
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox14")), PromptIcon::Critical);
  tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox17")), PromptIcon::Information);
  return true;
}

bool setPasswordFree(OperatorSession& session, bool on, OperatorPrompt& prompt) {
  if (!managesOperators(session)) return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox15")));
  if (!session.files().setPasswordFree(on))
    return tell(prompt, PromptMessage(kSection, QStringLiteral("MsgBox14")), PromptIcon::Critical);
  // The change is logged only after the marker was written or removed.
  session.Registrar_Atividade(text(session, on ? QStringLiteral("String4") : QStringLiteral("String5")));
  tell(prompt, on ? PromptMessage(kSection, QStringLiteral("MsgBox1")) : PromptMessage(kSection, QStringLiteral("MsgBox3")),
       PromptIcon::Information);
  return true;
}

}  // namespace security
