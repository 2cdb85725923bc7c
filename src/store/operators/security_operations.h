#pragma once

#include <QString>

#include "store/operators/operator_files.h"

class OperatorPrompt;
class OperatorSession;

// The operations of the security dialog (frmsegurança_adm), each telling the operator its
// outcome with the dialog's messages. Only an administrator (or a counter nobody is logged in
// to: the first start, the password-free start) manages operators; another operator may only
// change their own password (MsgBox15 otherwise).
namespace security {

struct OperatorForm {
  QString name;
  QString password;
  QString repeat;
  bool administrator = false;
  OperatorFiles::Restrictions restrictions{};
};

// EscreverValoresArq: adds or changes an operator. MsgBox6: no usable name; MsgBox7: no password;
// MsgBox12 (title MsgBox12_2): the two entries differ; MsgBox15: not allowed; MsgBox13: saved.
// The first operator of a shop is always an administrator.
bool EscreverValoresArq(OperatorSession& session, OperatorForm form, OperatorPrompt& prompt);

// Asks MsgBox18; refuses with MsgBox19 (not allowed, the operator logged in, or the last
// administrator); MsgBox20 when done.
bool deleteOperator(OperatorSession& session, const QString& name, OperatorPrompt& prompt);

// The activity log to open: "" after MsgBox4 (no operator chosen) or MsgBox5 (no log yet).
QString activityLogToOpen(OperatorSession& session, const QString& name, OperatorPrompt& prompt);
// Asks MsgBox16 and deletes the log; MsgBox17 when done.
bool clearActivityLog(OperatorSession& session, const QString& name, OperatorPrompt& prompt);

// chksenha: creates (MsgBox1) or deletes (MsgBox3) the password-free marker.
bool setPasswordFree(OperatorSession& session, bool on, OperatorPrompt& prompt);

// Whether the logged-in operator may manage others.
bool managesOperators(const OperatorSession& session);

}  // namespace security
