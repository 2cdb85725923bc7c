/*
 * Runs the cash-register commands as plain functions over CashRegister and OperatorPrompt. Each
 * one asks or tells the operator through a PromptMessage key of a dialog section, then reads or
 * changes the register. Opening is startRegister, then recordOpeningAmount. Closing is canClose,
 * then optionally blindCountFirst with recordCountedAmount, then closeRegister.
 * closeListedRegister closes a register picked in the report list. recordOpeningAmount,
 * recordCountedAmount and closeRegister also log an entry through Registrar_Atividade with the
 * register number and a grouped amount.
 */
#include "store/cash/register_commands.h"

#include "store/cash/cash_register.h"
#include "store/money.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/language/language_file.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"

namespace cash_commands {
namespace {
// These are the dialog sections that the prompt keys and the log texts are looked up under.
const QString kMain = QStringLiteral("frmprincipal_adm");
const QString kClosing = QStringLiteral("frmfechamento");
const QString kShiftChange = QStringLiteral("frmtroca_turno");
const QString kReport = QStringLiteral("frmrelatorio_caixa");
}  // namespace

qint64 startRegister(CashRegister& cash, OperatorPrompt& prompt) {
  // A "no" to the question changes nothing and returns 0.
  if (!prompt.ask(PromptMessage(kMain, QStringLiteral("MsgBox17")).withIcon(PromptIcon::Question))) return 0;
  // The current register is read again before the open check, so Caixa_Aberto_Atual reflects that
  // read.
  cash.Ler_Caixa_Atual();
  if (cash.Caixa_Aberto_Atual()) {
    prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox18")).withIcon(PromptIcon::Information));
    return 0;
  }
  // The number that Abrir_Caixa returns is passed on as it is.
  return cash.Abrir_Caixa();
}

bool canClose(CashRegister& cash, OperatorPrompt& prompt) {
  cash.Ler_Caixa_Atual();
  if (cash.Caixa_Aberto_Atual()) return true;
  prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox54")).withIcon(PromptIcon::Information));
  return false;
}

bool blindCountFirst(CashRegister& cash, const ShopFolder& shop) {
  // Because of &&, Caixa_Informado is consulted only when the blind count is switched on.
  return LerINI(shop.configIni(), QStringLiteral("Valor Caixa"), QStringLiteral("Ativo")).trimmed() == u"1" &&
         !cash.Caixa_Informado();
}

void recordOpeningAmount(CashRegister& cash, qint64 id, double amount, ActivityLog& activity, const Language& language) {
  // The amount is stored first. The log line is String1 of the section, then the number, ": " and
  // the grouped amount, for example "<String1>12: 1.234,50".
  cash.setOpeningAmount(id, amount);
  activity.Registrar_Atividade(language.text(QStringLiteral("frmabertura_caixa"), QStringLiteral("String1")) +
                               QString::number(id) + QStringLiteral(": ") + money::formatGrouped(amount, cash.regional()));
}

void recordCountedAmount(CashRegister& cash, qint64 id, double amount, ActivityLog& activity, const Language& language) {
  cash.setCountedAmount(id, amount);
  activity.Registrar_Atividade(language.text(QStringLiteral("frmfechamento_caixa"), QStringLiteral("String1")) +
                               QString::number(id) + QStringLiteral(": ") + money::formatGrouped(amount, cash.regional()));
}

std::optional<CashTotals> closeRegister(CashRegister& cash, qint64 id, const QString& usuario, const QString& obs,
                                        bool shiftChange, OperatorPrompt& prompt, ActivityLog& activity,
                                        const Language& language) {
  PromptMessage confirm = shiftChange ? PromptMessage(kShiftChange, QStringLiteral("MsgBox4"))
                                      : PromptMessage(kClosing, QStringLiteral("MsgBox11"));
  // The confirmation key depends on the mode: MsgBox4 of the shift-change section, or MsgBox11 of
  // the closing section.
  if (!prompt.ask(confirm.withIcon(PromptIcon::Question))) return std::nullopt;
  // The totals come from close itself, computed at the moment of closing, not from the figures
  // shown in the dialog.
  const std::optional<CashTotals> totals = cash.close(id, usuario, obs);
  // No totals means the register was no longer open. This is reported with the main window's
  // MsgBox54, like canClose.
  if (!totals) {
    prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox54")).withIcon(PromptIcon::Information));
    return std::nullopt;
  }
  const QString entry = shiftChange ? language.text(kShiftChange, QStringLiteral("String1"))
                                    : language.text(kClosing, QStringLiteral("String1"));
  // The log entry carries the total cash of the totals just stored.
  activity.Registrar_Atividade(entry + QString::number(id) + QStringLiteral(": ") +
                               money::formatGrouped(totals->totalCaixa(), cash.regional()));
  PromptMessage done = shiftChange ? PromptMessage(kShiftChange, QStringLiteral("MsgBox5"))
                                   : PromptMessage(kClosing, QStringLiteral("MsgBox12"));
  prompt.tell(done.withIcon(PromptIcon::Information));
  return totals;
}

bool closeListedRegister(CashRegister& cash, qint64 id, const QString& usuario, OperatorPrompt& prompt) {
  // The check comes before the question, so a register already closed gets MsgBox7 without being
  // asked about.
  if (!cash.Caixa_Aberto(id)) {
    prompt.tell(PromptMessage(kReport, QStringLiteral("MsgBox7")).withIcon(PromptIcon::Information));
    return false;
  }
  if (!prompt.ask(PromptMessage(kReport, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Question))) return false;
  // A failed close returns false without any message.
  if (!cash.close(id, usuario, QString())) return false;
  prompt.tell(PromptMessage(kReport, QStringLiteral("MsgBox5")).withIcon(PromptIcon::Information));
  return true;
}

}  // namespace cash_commands
