#pragma once

#include <QString>
#include <optional>

#include "store/cash/cash_totals.h"

class ActivityLog;
class CashRegister;
class Language;
class OperatorPrompt;
class ShopFolder;

// The cash commands of the main window and the confirm buttons of the cash dialogs, without
// any window: the dialogs call them and tests run them directly.
namespace cash_commands {

// Start-register command: asks MsgBox17, refuses with MsgBox18 while a register is open, else
// opens one. Returns its number, 0 when nothing was opened.
qint64 startRegister(CashRegister& cash, OperatorPrompt& prompt);

// Close and shift-change commands: false (MsgBox54) when the current register is not open.
bool canClose(CashRegister& cash, OperatorPrompt& prompt);
// [Valor Caixa] Ativo is "1" and the current register has no counted amount yet.
bool blindCountFirst(CashRegister& cash, const ShopFolder& shop);

// frmabertura_caixa's confirm: stores the opening amount and logs it.
void recordOpeningAmount(CashRegister& cash, qint64 id, double amount, ActivityLog& activity, const Language& language);
// frmfechamento_caixa's confirm: stores the counted amount and logs it.
void recordCountedAmount(CashRegister& cash, qint64 id, double amount, ActivityLog& activity, const Language& language);

// frmfechamento / frmtroca_turno's confirm: asks MsgBox11 (shift change MsgBox4), closes the
// register with its totals computed at that moment (the window's figures may be older), and
// confirms with MsgBox12 (MsgBox5). The totals stored; nothing when the operator said no or the
// register was no longer open.
std::optional<CashTotals> closeRegister(CashRegister& cash, qint64 id, const QString& usuario, const QString& obs,
                                        bool shiftChange, OperatorPrompt& prompt, ActivityLog& activity,
                                        const Language& language);

// frmrelatorio_caixa: closes a listed register that is still open with its totals computed now
// (MsgBox1 asks, MsgBox5 confirms; MsgBox7 when it is already closed).
bool closeListedRegister(CashRegister& cash, qint64 id, const QString& usuario, OperatorPrompt& prompt);

}  // namespace cash_commands
