/*
 * Edits stored access codes in three ways: one code's credit, URL and type; the same fields across
 * a run of codes from a first one; or the code text itself in every table that holds it. Each
 * command checks the typed input in a fixed order and refuses with an information message and
 * false. Otherwise it writes, logs the activity and reports success. The range change and the
 * rename run inside one transaction.
 */
#include "charging/access_codes/code_editing.h"

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_creation.h"
#include "charging/access_codes/code_lookups.h"
#include "charging/access_codes/code_text.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"

namespace codes {
namespace {

const QString kEdit = QStringLiteral("frmalterar_codigos");
const QString kRange = QStringLiteral("frmalterar_em_serie");
const QString kRename = QStringLiteral("frmalterar_codigo_acesso");

// Unlike the main window's commands, refusals here carry an information icon, not a warning.
bool refuse(OperatorPrompt& prompt, PromptMessage message) {
  prompt.tell(message.withIcon(PromptIcon::Information));
  return false;
}

QString typeLetter(bool prepaid) { return prepaid ? QStringLiteral("E") : QStringLiteral("I"); }

}  // namespace

bool saveCode(const CodeContext& context, const CodeChange& change) {
  OperatorPrompt& prompt = context.prompt;
  // The URL is checked before the code, so a blank URL is reported even when the code is also
  // wrong.
  if (change.url.trimmed().isEmpty()) return refuse(prompt, PromptMessage(kEdit, QStringLiteral("MsgBox4")));
  CodeRecord record;
  const QString code = access_code::padded(change.code);
  if (access_code::check(change.code) != access_code::TypedCode::Ok || !findCode(context.db, code, &record))
    return refuse(prompt, PromptMessage(kEdit, QStringLiteral("MsgBox5")));
  // A code in use (status S) cannot be edited; invalid and unknown codes share MsgBox5.
  if (record.status == u"S") return refuse(prompt, PromptMessage(kEdit, QStringLiteral("MsgBox6")));
  const std::optional<double> typed = typedCredit(context, change.credit);
  if (!typed) return false;
  const QString credit = money::format(*typed, context.regional);
  try {
    context.db.exec(QStringLiteral("UPDATE Codigo_Acesso SET Valor_Disponivel=?, URL=?, Tipo_Codigo=? Where Codigo_Acesso=?"),
                    {credit, change.url.trimmed(), typeLetter(change.prepaid), code});
  } catch (const DatabaseError& e) {
    return refuse(prompt, PromptMessage(kEdit, QStringLiteral("MsgBox8")).thenText(e.message()));
  }
  context.activity.Registrar_Atividade(context.language.text(kEdit, QStringLiteral("String1")) + code);
  prompt.tell(PromptMessage(kEdit, QStringLiteral("MsgBox7")).withIcon(PromptIcon::Information));
  return true;
}

bool changeRange(const CodeContext& context, const RangeChange& change, int* changed) {
  OperatorPrompt& prompt = context.prompt;
  bool ok = false;
  const int number = change.number.trimmed().toInt(&ok);
  // The count must be a positive whole number; text such as "10a" or "0" is refused.
  if (!ok || number <= 0) return refuse(prompt, PromptMessage(kRange, QStringLiteral("MsgBox3")));
  if (!change.changeCredit && !change.changeUrl && !change.changeType)
    return refuse(prompt, PromptMessage(kRange, QStringLiteral("MsgBox4")));
  if (change.changeUrl && change.url.trimmed().isEmpty()) return refuse(prompt, PromptMessage(kRange, QStringLiteral("MsgBox5")));
  const QString first = access_code::padded(change.firstCode);
  if (access_code::check(change.firstCode) != access_code::TypedCode::Ok || !Codigo_Existente(context.db, first))
    return refuse(prompt, PromptMessage(kRange, QStringLiteral("MsgBox6")));
  std::optional<double> credit;
  // The credit is read, and may be refused by typedCredit, only when its box is ticked.
  if (change.changeCredit && !(credit = typedCredit(context, change.credit))) return false;

  // The statement names only the ticked fields; an unticked credit keeps its value.
  QString sql = change.changeCredit ? QStringLiteral("UPDATE Codigo_Acesso SET Valor_Disponivel=?")
                                    : QStringLiteral("UPDATE Codigo_Acesso SET Valor_Disponivel=Valor_Disponivel");
  // Values follow the placeholders in order: credit, URL, type, then each row's code added below.
  // With credit and type ticked, the statement ends SET Valor_Disponivel=?, Tipo_Codigo=? Where
  // Codigo_Acesso=?, with values credit, letter, code.
  Params values;
  if (credit) values.push_back(money::format(*credit, context.regional));
  if (change.changeUrl) {
    sql += QStringLiteral(", URL=?");
    values.push_back(change.url.trimmed());
  }
  if (change.changeType) {
    sql += QStringLiteral(", Tipo_Codigo=?");
    values.push_back(typeLetter(change.prepaid));
  }
  sql += QStringLiteral(" Where Codigo_Acesso=?");
  int count = 0;
  try {
    Transaction tx(context.db);
    // Codes are taken as stored text from the first one upwards, skipping the reserved "0", at
    // most `number` of them. Unlike saveCode, codes in use are included.
    const auto rows = context.db.query(
        QStringLiteral("Select Codigo_Acesso From Codigo_Acesso Where Codigo_Acesso >= ? And Codigo_Acesso <> '0' "
                       "Order By Codigo_Acesso Limit ?"),
        {first, number});
    for (const Row& r : rows) {
      Params params = values;
      params.push_back(r.text(QStringLiteral("Codigo_Acesso")));
      // `count` adds what each update returns, and that sum, not `number`, is what gets reported
      // and logged.
      count += context.db.exec(sql, params);
    }
    tx.commit();
  } catch (const DatabaseError& e) {
    return refuse(prompt, PromptMessage(kRange, QStringLiteral("MsgBox8")).thenText(e.message()));
  }
  if (changed) *changed = count;
  context.activity.Registrar_Atividade(context.language.text(kRange, QStringLiteral("String1")) + first +
                                       QStringLiteral(" (") + QString::number(count) + u')');
  prompt.tell(PromptMessage(kRange, QStringLiteral("MsgBox7")).thenText(QString::number(count)).withIcon(PromptIcon::Information));
  return true;
}

bool renameCode(const CodeContext& context, const QString& oldCode, const QString& newCode) {
  OperatorPrompt& prompt = context.prompt;
  // The new code is checked before the old one, so a bad new code is reported ahead of an unknown
  // old one.
  if (access_code::check(newCode) != access_code::TypedCode::Ok)
    return refuse(prompt, PromptMessage(kRename, QStringLiteral("MsgBox3")));
  const QString from = access_code::padded(oldCode);
  const QString to = access_code::padded(newCode);
  CodeRecord record;
  if (access_code::check(oldCode) != access_code::TypedCode::Ok || !findCode(context.db, from, &record))
    return refuse(prompt, PromptMessage(kRename, QStringLiteral("MsgBox4")));
  // The target must not exist yet; the message names the padded new code.
  if (Codigo_Existente(context.db, to))
    return refuse(prompt, PromptMessage(kRename, QStringLiteral("MsgBox1")).thenText(to).thenKey(QStringLiteral("MsgBox1_3")));
  // A running session keeps writing its rows under the old code: rename only a code at rest.
  if (record.status == u"S") return refuse(prompt, PromptMessage(kRename, QStringLiteral("MsgBox5")));
  // All these tables are updated under one transaction, so the single commit carries the change
  // for every table together.
  static const char* const kTables[] = {"Codigo_Acesso", "Log",           "Links",
                                        "Monitor_Impressao", "Venda_Codigos", "Lista_Espera",
                                        "Clientes_Bloqueados"};
  try {
    Transaction tx(context.db);
    for (const char* table : kTables)
      context.db.exec(QStringLiteral("UPDATE %1 SET Codigo_Acesso=? WHERE Codigo_Acesso = ?").arg(QString::fromLatin1(table)),
                      {to, from});
    tx.commit();
  } catch (const DatabaseError& e) {
    return refuse(prompt, PromptMessage(kRename, QStringLiteral("MsgBox6")).thenText(e.message()));
  }
  // The log line reads the old code, an arrow, then the new code.
  context.activity.Registrar_Atividade(context.language.text(kRename, QStringLiteral("String1")) + from +
                                       QStringLiteral(" -> ") + to);
  prompt.tell(PromptMessage(kRename, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Information));
  return true;
}

}  // namespace codes
