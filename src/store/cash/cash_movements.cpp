/*
 * Adds, edits, removes, searches and prints either withdrawals or supplies, the kind chosen at
 * construction fixing the table and language section every method uses. Writes refuse through tell
 * with a message key of that section, validate the typed fields through check, which turns date,
 * time and amount into stored text, then write and log an activity line. add also needs the
 * current register to be open and stamps each row with its number; edit and remove refuse rows of
 * a closed register.
 */
#include "store/cash/cash_movements.h"

#include "store/cash/cash_register.h"
#include "store/money.h"
#include "store/cash/report_text.h"
#include "store/cash/stored_text.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"

CashMovements::CashMovements(Kind kind, CashRegister& cash, const Language& language, ActivityLog& activity)
    : kind_(kind),
      cash_(cash),
      language_(language),
      activity_(activity),
      table_(kind == Kind::Retirada ? QStringLiteral("Retirada_Caixa") : QStringLiteral("Suprimento_Caixa")),
      section_(kind == Kind::Retirada ? QStringLiteral("frmretirada_caixa") : QStringLiteral("frmsuprimento_caixa")) {}

void CashMovements::tell(OperatorPrompt& prompt, const QString& key) const {
  prompt.tell(PromptMessage(section_, key).withIcon(PromptIcon::Information));  // language-keys: dynamic
}

// Checks in a fixed order and stops at the first failure: reason, time, amount, date. Only on
// success is out filled; on failure it is left untouched.
bool CashMovements::check(const CashMovementInput& input, OperatorPrompt& prompt, Checked* out) const {
  const RegionalFormat& regional = cash_.regional();
  if (input.motivo.trimmed().isEmpty()) return tell(prompt, QStringLiteral("MsgBox2")), false;
  QString hora = input.hora;
  // The time is first tested with its colons removed, so an empty mask such as " : " is refused as
  // MsgBox3 before any parsing.
  if (hora.remove(u':').trimmed().isEmpty()) return tell(prompt, QStringLiteral("MsgBox3")), false;
  // The copy was consumed by remove, so the typed time is taken again and its blanks turned to
  // zeros: " 9:3 " becomes "09:30".
  hora = input.hora;
  hora.replace(u' ', u'0');
  const auto time = stored::parseTime(hora);
  if (!time) return tell(prompt, QStringLiteral("MsgBox3")), false;
  const auto amount = money::parseTyped(input.valor, regional);
  // Zero and negative amounts are refused, as are amounts that do not parse.
  if (!amount || *amount <= 0) return tell(prompt, QStringLiteral("MsgBox5")), false;
  const auto date = stored::parseDate(input.data, regional);
  if (!date) return tell(prompt, QStringLiteral("MsgBox7")), false;
  out->data = stored::date(*date, regional);
  out->hora = time->toString(QStringLiteral("HH:mm"));
  out->valor = money::format(*amount, regional);
  return true;
}

bool CashMovements::add(const CashMovementInput& input, OperatorPrompt& prompt, qint64* codigo) {
  // The test uses CashRegister's cached current number, so nothing is validated or written when
  // that register is closed or none has been read yet.
  if (!cash_.Caixa_Aberto_Atual()) return tell(prompt, QStringLiteral("MsgBox1")), false;
  Checked c;
  if (!check(input, prompt, &c)) return false;
  Database& db = cash_.database();
  qint64 code = 0;
  try {
    // The key is taken and the row inserted in one transaction; a DatabaseError skips the commit
    // and the logging, and shows MsgBox4.
    Transaction tx(db);
    code = db.nextKey(table_);
    db.exec(QStringLiteral("Insert into %1 (Codigo, Data,Hora,Valor,Motivo, Id_Caixa) values (?,?,?,?,?,?)").arg(table_),
            {code, c.data, c.hora, c.valor, input.motivo.trimmed(), cash_.current()});
    tx.commit();
  } catch (const DatabaseError&) {
    return tell(prompt, QStringLiteral("MsgBox4")), false;
  }
  activity_.Registrar_Atividade(language_.text(section_, QStringLiteral("String1")) + c.valor + QStringLiteral(" - ") +  // language-keys: dynamic
                                input.motivo.trimmed());
  if (codigo) *codigo = code;
  tell(prompt, QStringLiteral("MsgBox6"));
  return true;
}

// True at the first code whose register has Caixa_Aberto 0; a code with no row, or no register
// row, drops out of the join and counts as not closed.
bool CashMovements::ofClosedRegister(const QList<qint64>& codigos) {
  const QString sql = QStringLiteral("Select Count(*) From %1 m Join Registro_Caixa r On r.ID_Caixa=m.ID_Caixa "
                                     "Where m.Codigo=? And r.Caixa_Aberto=0").arg(table_);
  for (qint64 code : codigos)
    if (cash_.database().scalar(sql, {code}).toLongLong() > 0) return true;
  return false;
}

bool CashMovements::edit(qint64 codigo, const CashMovementInput& input, OperatorPrompt& prompt) {
  // Unlike add, editing does not need the current register to be open; a row keeps its Id_Caixa
  // and is refused only when that register is closed.
  if (codigo <= 0) return tell(prompt, QStringLiteral("MsgBox10")), false;
  if (ofClosedRegister({codigo})) return tell(prompt, QStringLiteral("MsgBox18")), false;
  Checked c;
  if (!check(input, prompt, &c)) return false;
  try {
    cash_.database().exec(
        QStringLiteral("Update %1 Set Motivo = ?, Data =?, Hora=?, Valor=? Where Codigo = ?").arg(table_),
        {input.motivo.trimmed(), c.data, c.hora, c.valor, codigo});
  } catch (const DatabaseError&) {
    return tell(prompt, QStringLiteral("MsgBox4")), false;
  }
  activity_.Registrar_Atividade(language_.text(section_, QStringLiteral("String2")) + QString::number(codigo) +  // language-keys: dynamic
                                QStringLiteral(": ") + c.valor + QStringLiteral(" - ") + input.motivo.trimmed());
  tell(prompt, QStringLiteral("MsgBox11"));
  return true;
}

bool CashMovements::remove(const QList<qint64>& codigos, OperatorPrompt& prompt) {
  if (codigos.isEmpty()) return tell(prompt, QStringLiteral("MsgBox15")), false;
  // The closed-register check comes before the question, so the operator is not asked about rows
  // that cannot be removed; answering no returns false with no message.
  if (ofClosedRegister(codigos)) return tell(prompt, QStringLiteral("MsgBox18")), false;
  if (!prompt.ask(PromptMessage(section_, QStringLiteral("MsgBox14")).withIcon(PromptIcon::Question))) return false;  // language-keys: dynamic
  Database& db = cash_.database();
  try {
    Transaction tx(db);
    for (qint64 code : codigos) db.exec(QStringLiteral("DELETE FROM %1 WHERE Codigo=?").arg(table_), {code});
    tx.commit();
  } catch (const DatabaseError&) {
    return tell(prompt, QStringLiteral("MsgBox16")), false;
  }
  QStringList names;
  for (qint64 code : codigos) names << QString::number(code);
  // For codes 3 and 7 the log line ends in "3, 7", in selection order.
  activity_.Registrar_Atividade(language_.text(section_, QStringLiteral("String3")) + names.join(QStringLiteral(", ")));  // language-keys: dynamic
  tell(prompt, QStringLiteral("MsgBox17"));
  return true;
}

std::vector<CashMovement> CashMovements::rows(const QString& sql, const std::vector<QVariant>& params) {
  std::vector<CashMovement> out;
  cash_.database().forEach(sql, params, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Data")), r.text(QStringLiteral("Hora")),
                   r.text(QStringLiteral("Valor")), r.text(QStringLiteral("Motivo")), r.integer(QStringLiteral("ID_Caixa"))});
  });
  return out;
}

std::vector<CashMovement> CashMovements::all() {
  return rows(QStringLiteral("Select * from %1 Where Codigo > 0 Order By Codigo").arg(table_), {});
}

bool CashMovements::search(const QString& from, const QString& to, OperatorPrompt& prompt,
                           std::vector<CashMovement>* found) {
  const RegionalFormat& regional = cash_.regional();
  const auto first = stored::parseDate(from, regional);
  if (!first) return tell(prompt, QStringLiteral("MsgBox7")), false;
  const auto last = stored::parseDate(to, regional);
  if (!last) return tell(prompt, QStringLiteral("MsgBox8")), false;
  // A one-day period is accepted; the bounds go to the query in stored form and are compared
  // through cdate, so rows match by date, not by text.
  if (*last < *first) return tell(prompt, QStringLiteral("MsgBox9")), false;
  *found = rows(QStringLiteral("Select * from %1 Where Codigo > 0 AND (cdate(Data) >= cdate(?) AND cdate(Data) <= cdate(?))"
                               " Order By Codigo")
                    .arg(table_),
                {stored::date(*first, regional), stored::date(*last, regional)});
  return true;
}

QStringList CashMovements::listing(const std::vector<CashMovement>& rows, const QString& period) const {
  const RegionalFormat& regional = cash_.regional();
  auto text = [&](const char* key) { return language_.text(section_, QString::fromLatin1(key)); };  // language-keys: dynamic
  QStringList lines{text("DispositivoSaida1"), text("DispositivoSaida2") + period, report::separator()};
  lines << report::columns({text("DispositivoSaida3"), text("DispositivoSaida4"), text("DispositivoSaida5"),
                            text("DispositivoSaida6"), text("DispositivoSaida7")},
                           {8, 12, 7, 14, 0});
  double total = 0;
  for (const CashMovement& m : rows) {
    // Each stored amount is read back through money::storedValue and summed unformatted, so rows
    // worth 10 and 5.5 give a total line of 15.5, printed with grouping like the rows.
    const double v = money::storedValue(m.valor, regional);
    total += v;
    lines << report::columns({QString::number(m.codigo), m.data, m.hora, money::formatGrouped(v, regional), m.motivo},
                             {8, 12, 7, 14, 0});
  }
  lines << report::separator();
  lines << report::captioned(text("DispositivoSaida8"), money::formatGrouped(total, regional));
  return lines;
}
