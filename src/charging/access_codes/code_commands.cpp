/*
 * Three operator commands on one access code. Each validates the typed code and pads it to its
 * stored form. It refuses with a prompt message when a rule forbids the change and asks for
 * confirmation where needed. It then writes to Codigo_Acesso, and to Log or Links, and tells the
 * operator the result. The texts come from the language sections named by kMain and kLink.
 */
#include "charging/access_codes/code_commands.h"

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_lookups.h"
#include "charging/access_codes/code_text.h"
#include "charging/access_codes/running_codes.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"

namespace codes {
namespace {

const QString kMain = QStringLiteral("frmprincipal_adm");
const QString kLink = QStringLiteral("frmvincular_codigo");

// Shows the message with a warning icon and gives false, so each refusal is a single return
// statement.
bool refuse(OperatorPrompt& prompt, PromptMessage message) {
  prompt.tell(message.withIcon(PromptIcon::Warning));
  return false;
}

}  // namespace

bool Alterar_Tipo_Codigo(const CodeContext& context, const QString& typed) {
  OperatorPrompt& prompt = context.prompt;
  // The permission test comes first, so an operator without permission 48 gets MsgBox22 even for a
  // mistyped code.
  if (context.permissions.Restrito(kChangeType)) return refuse(prompt, PromptMessage(kMain, QStringLiteral("MsgBox22")));
  // An empty or invalid code, like an unknown one below, returns false with no message.
  if (access_code::check(typed) != access_code::TypedCode::Ok) return false;
  const QString code = access_code::padded(typed);
  const auto rows = context.db.query(
      QStringLiteral("Select Status,Tipo_Codigo,Valor_Disponivel From Codigo_Acesso Where Codigo_Acesso =?"), {code});
  if (rows.empty()) return false;
  const Row& row = rows.front();
  if (row.text(QStringLiteral("Status")) == u"S") return refuse(prompt, PromptMessage(kMain, QStringLiteral("MsgBox23")));
  // With no running-code view wired in, only the stored Status guards against changing a code in
  // use.
  if (context.running && context.running->Codigo_OnLine_Lista(code))
    return refuse(prompt, PromptMessage(kMain, QStringLiteral("MsgBox24")));
  const bool toPostPaid = row.text(QStringLiteral("Tipo_Codigo")) == u"E";
  const QString letter = toPostPaid ? QStringLiteral("I") : QStringLiteral("E");
  const QString symbol = context.settings.shownCurrencySymbol();
  // The available credit is formatted for the post-paid question only: the symbol, a space and the
  // amount in the ##,###0.00 pattern.
  const QString credit = money::formatPattern(money::storedValue(row.text(QStringLiteral("Valor_Disponivel")), context.regional),
                                              QStringLiteral("##,###0.00"), context.regional);
  const bool yes = toPostPaid ? prompt.ask(PromptMessage(kMain, QStringLiteral("MsgBox25"))
                                               .thenText(symbol + u' ' + credit)
                                               .thenKey(QStringLiteral("MsgBox25_4"))
                                               .withTitle(QStringLiteral("MsgBox25_2"))
                                               .withIcon(PromptIcon::Question))
                              : prompt.ask(PromptMessage(kMain, QStringLiteral("MsgBox26"))
                                               .withTitle(QStringLiteral("MsgBox27_2"))
                                               .withIcon(PromptIcon::Question));
  if (!yes) return false;
  try {
    context.db.exec(QStringLiteral("UPDATE Codigo_Acesso SET Tipo_Codigo=? WHERE Codigo_Acesso=?"), {letter, code});
  } catch (const DatabaseError& e) {
    return refuse(prompt, PromptMessage(kMain, QStringLiteral("MsgBox30")).thenText(e.message()));
  }
  // The activity line is String120, the code, an arrow and the new letter, for example the code
  // followed by " -> I".
  context.activity.Registrar_Atividade(context.language.text(kMain, QStringLiteral("String120")) + code +
                                       QStringLiteral(" -> ") + letter);
  prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox27")).withIcon(PromptIcon::Information));
  return true;
}

bool Alterar_Status_Codigo(const CodeContext& context, const QString& typed) {
  OperatorPrompt& prompt = context.prompt;
  if (access_code::check(typed) != access_code::TypedCode::Ok) return false;
  const QString code = access_code::padded(typed);
  if (!prompt.ask(PromptMessage(kMain, QStringLiteral("MsgBox28")).thenText(code).withIcon(PromptIcon::Question)))
    return false;
  try {
    // Freeing the code and closing its Log rows still marked S are committed together, only after
    // both statements succeed.
    Transaction tx(context.db);
    context.db.exec(QStringLiteral("UPDATE Codigo_Acesso SET status='N' WHERE Codigo_Acesso=?"), {code});
    context.db.exec(QStringLiteral("UPDATE Log SET status='N' WHERE Status='S' AND Codigo_Acesso=?"), {code});
    tx.commit();
  } catch (const DatabaseError& e) {
    return refuse(prompt, PromptMessage(kMain, QStringLiteral("MsgBox30")).thenText(e.message()));
  }
  prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox29")).withIcon(PromptIcon::Information));
  return true;
}

bool Vincular_Codigo(const CodeContext& context, const QString& typed, const QString& nome) {
  OperatorPrompt& prompt = context.prompt;
  // The code is padded before the checks, but the short-circuit order means Codigo_Existente runs
  // only for a valid code with a non-blank name.
  const QString code = access_code::padded(typed);
  if (access_code::check(typed) != access_code::TypedCode::Ok || nome.trimmed().isEmpty() ||
      !Codigo_Existente(context.db, code))
    return refuse(prompt, PromptMessage(kLink, QStringLiteral("MsgBox13")));
  if (Retornar_Status_Codigo(context.db, code) == u"S") return refuse(prompt, PromptMessage(kLink, QStringLiteral("MsgBox10")));
  const Situacao situacao = Retornar_Situacao_Codigo(context.db, code);
  // Only a code that is both sold and linked is refused; one sold but unlinked, or linked but
  // unsold, gets a new link.
  if (situacao.vendido && situacao.vinculado) return refuse(prompt, PromptMessage(kLink, QStringLiteral("MsgBox11")));
  try {
    Transaction tx(context.db);
    // The Links row takes the next key of Links and the trimmed name; the flags are set in the
    // same transaction as the row.
    context.db.exec(QStringLiteral("Insert into Links (Codigo,Nome,Codigo_Acesso) values (?,?,?)"),
                    {context.db.nextKey(QStringLiteral("Links")), nome.trimmed(), code});
    context.db.exec(QStringLiteral("UPDATE Codigo_Acesso Set Vinculado=True, Vendido=True Where Codigo_Acesso=?"), {code});
    tx.commit();
  } catch (const DatabaseError& e) {
    return refuse(prompt, PromptMessage(kLink, QStringLiteral("MsgBox14")).thenText(e.message()));
  }
  prompt.tell(PromptMessage(kLink, QStringLiteral("MsgBox12")).withIcon(PromptIcon::Information));
  return true;
}

}  // namespace codes
