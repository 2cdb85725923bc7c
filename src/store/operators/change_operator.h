#pragma once

#include <QString>

class CashRegister;
class OperatorPrompt;
class OperatorSession;

// frmtroca_usuario's confirm: the counter passes to another operator. The leaving operator's
// password (MsgBox1) and the new operator's password (MsgBox2) are checked, the new operator must
// exist (MsgBox3); then the open register is closed with its computed totals (remark "------"),
// a new one is opened, and the new operator logs in with a new shift (MsgBox4).
// Returns the new register's number, 0 when refused.
qint64 Trocar_Usuario(OperatorSession& session, CashRegister& cash, OperatorPrompt& prompt,
                      const QString& leavingPassword, const QString& newName, const QString& newPassword);
