/*
 * Creates a new access code and sells it in one step. checkNewCode validates the code's text,
 * typedCredit reads the credit, and checkSale checks the sale. After the operator confirms, the
 * code row and the sale rows are written in one transaction, then the cash sound plays and the
 * padded code is shown.
 */
#include "charging/access_codes/quick_code.h"

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_lookups.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"

namespace codes {
namespace {
const QString kQuick = QStringLiteral("frmcodigo_rapido");
const QString kMain = QStringLiteral("frmprincipal_adm");
}  // namespace

bool sellQuickCode(const CodeContext& context, const NewCode& code, SaleInput sale, SaleRecord* record) {
  OperatorPrompt& prompt = context.prompt;
  auto refuse = [&](PromptMessage m) {
    prompt.tell(m.withIcon(PromptIcon::Information));
    return false;
  };
  QString padded;
  // checkNewCode writes the padded code into `padded`, which both the new code row and the sale
  // use.
  switch (checkNewCode(context.db, code, &padded)) {
    case NewCodeCheck::EmptyCode: return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox1")));
    case NewCodeCheck::InvalidCode: return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox2")));
    case NewCodeCheck::EmptyUrl: return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox3")));
    case NewCodeCheck::InUse:
    case NewCodeCheck::Exists:
      // A code in use and an existing code get the same message, followed by the highest code in
      // the database.
      return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox4")).thenText(highestCode(context.db)));
    case NewCodeCheck::Ok: break;
  }
  const std::optional<double> credit = typedCredit(context, code.credit);
  // An unreadable credit returns false without any message from this function.
  if (!credit) return false;
  sale.code = padded;
  // A prepaid code is sold as an expiring code, any other as post-paid.
  sale.kind = code.prepaid ? SaleKind::NewExpiring : SaleKind::NewPostPaid;
  SaleRecord checked;
  // `known` is false because the code does not exist in Codigo_Acesso yet, so the offered-codes
  // test would always fail.
  const SaleCheck check = checkSale(context, sale, false, &checked);
  if (tellMoneyRefusal(prompt, check)) return false;
  switch (check) {
    case SaleCheck::NoCashRegister: return refuse(PromptMessage(kMain, QStringLiteral("MsgBox54")));
    case SaleCheck::NoName: return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox10")));
    case SaleCheck::PostPaidLinked: return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox14")));
    case SaleCheck::DiscountTooLarge: return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox11")));
    case SaleCheck::InvalidReason: return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox12")));
    case SaleCheck::NoCode:
    // AmountNotPositive is returned only for a recharge, so it cannot arise for the two kinds used
    // here.
    case SaleCheck::AmountNotPositive: return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox2")));
    default: break;
  }
  if (!prompt.ask(PromptMessage(kQuick, QStringLiteral("MsgBox13"))
                      .thenText(money::format(checked.amount, context.regional))
                      .thenKey(QStringLiteral("MsgBox13_3"))
                      .thenText(padded)
                      .thenKey(QStringLiteral("MsgBox13_4"))
                      .withIcon(PromptIcon::Question)))
    return false;
  // insertCode must come first: recordSale's update that marks the code sold needs the new row to
  // exist in the same transaction.
  try {
    Transaction tx(context.db);
    insertCode(context, padded, *credit, code.url, code.prepaid);
    recordSale(context, checked);
    tx.commit();
  } catch (const DatabaseError& e) {
    return refuse(PromptMessage(kQuick, QStringLiteral("MsgBox30")).thenText(e.message()));
  }
  // creditAfter is set from the typed credit rather than read back from the database.
  checked.creditAfter = *credit;
  context.sounds.play(Sound::CashRegister);
  prompt.tell(PromptMessage(kQuick, QStringLiteral("MsgBox15")).thenText(padded));
  // The record is optional; a null pointer skips the copy.
  if (record) *record = checked;
  return true;
}

}  // namespace codes
