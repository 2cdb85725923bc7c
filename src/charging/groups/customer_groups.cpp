/*
 * Operator dialogs for customer groups (frmtipodecliente) and discount reasons
 * (frmcadastro_descontos): listing, adding, editing and removing rows. Each add or edit runs the
 * shared field checks, then the uniqueness queries and, for edits, a confirmation before writing.
 * Each refusal shows a warning from the dialog's section and returns false. Renaming a group
 * carries the new name into the tables that refer to it by name. Removals go through removeChosen,
 * which wraps all deletions in one transaction.
 */
#include "charging/groups/customer_groups.h"

#include <functional>

#include "store/customers/customer_records.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"

namespace groups {
namespace {

const QString kGroups = QStringLiteral("frmtipodecliente");
const QString kReasons = QStringLiteral("frmcadastro_descontos");
constexpr int kGroupNameSize = 30;
constexpr int kReasonSize = 30;

bool refuse(const GroupContext& context, const QString& section, const char* key) {
  context.prompt.tell(PromptMessage(section, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
  // Returning false lets each caller refuse in a single return statement.
  return false;
}

// A whole percentage 0..100 as the operator typed it, or -1.
int percentageOf(const QString& text) {
  bool ok = false;
  const int p = text.trimmed().toInt(&ok);
  // For example, "15" gives 15, while "101", "-1", "7.5" and "" give -1.
  return ok && p >= 0 && p <= 100 ? p : -1;
}

// The checks of a group's name and percentage shared by adding and editing.
bool groupFieldsValid(const GroupContext& context, const QString& name, const QString& percentage) {
  if (name.isEmpty()) return refuse(context, kGroups, "MsgBox1");
  // The no-group name is reserved, in any case, for customers without a group.
  if (name.compare(QLatin1String(customers::kNoGroup), Qt::CaseInsensitive) == 0)
    return refuse(context, kGroups, "MsgBox2");
  if (name.size() > kGroupNameSize) return refuse(context, kGroups, "MsgBox3");
  // An empty percentage has its own warning, given before the range check.
  if (percentage.trimmed().isEmpty()) return refuse(context, kGroups, "MsgBox4");
  if (percentageOf(percentage) < 0) return refuse(context, kGroups, "MsgBox5");
  return true;
}

bool confirmed(const GroupContext& context, const QString& section, const char* key, const char* titleKey) {
  return context.prompt.ask(PromptMessage(section, QString::fromLatin1(key))
                                .withTitle(QString::fromLatin1(titleKey))
                                .withIcon(PromptIcon::Question));
}

// The removal of chosen rows of a list: nothing chosen, the confirmation, the statements in one
// transaction, the closing message (MsgBox12 to MsgBox15 of the dialog).
bool removeChosen(const GroupContext& context, const QString& section, const std::vector<qint64>& codigos,
                  const std::function<void(qint64)>& removeOne) {
  if (codigos.empty()) return refuse(context, section, "MsgBox12");  // language-keys: dynamic
  if (!confirmed(context, section, "MsgBox13", "MsgBox14")) return false;  // language-keys: dynamic
  // Every removal in the batch happens in one transaction, committed only after the last one.
  Transaction tx(context.db);
  for (qint64 c : codigos) removeOne(c);
  tx.commit();
  // The closing message is shown only after the commit.
  context.prompt.tell(PromptMessage(section, QStringLiteral("MsgBox15")));  // language-keys: dynamic
  return true;
}

}  // namespace

std::vector<Group> listGroups(Database& db) {
  std::vector<Group> out;
  db.forEach(QStringLiteral("Select * From Grupo_Clientes Order By Grupo"), {}, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Grupo")), r.text(QStringLiteral("Desconto"))});
  });
  return out;
}

bool addGroup(const GroupContext& context, const QString& rawName, const QString& percentage) {
  const QString name = rawName.trimmed();
  if (!groupFieldsValid(context, name, percentage)) return false;
  Database& db = context.db;
  // A valid scalar means a row was found; names are compared as stored, after trimming.
  if (db.scalar(QStringLiteral("Select Codigo From Grupo_Clientes Where Grupo=?"), {name}).isValid())
    return refuse(context, kGroups, "MsgBox6");
  db.exec(QStringLiteral("Insert into Grupo_Clientes (Codigo, Grupo,Desconto) values (?,?,?)"),
          {db.nextKey(QStringLiteral("Grupo_Clientes")), name, QString::number(percentageOf(percentage))});
  return true;
}

bool editGroup(const GroupContext& context, qint64 codigo, const QString& rawName, const QString& percentage) {
  const QString name = rawName.trimmed();
  if (codigo <= 0) return refuse(context, kGroups, "MsgBox7");
  if (!groupFieldsValid(context, name, percentage)) return false;
  Database& db = context.db;
  // Leaving the edited row out of the check lets a group keep its own name.
  if (db.scalar(QStringLiteral("Select Codigo From Grupo_Clientes Where Grupo=? AND Codigo <> ?"), {name, codigo})
          .isValid())
    return refuse(context, kGroups, "MsgBox6");
  if (!confirmed(context, kGroups, "MsgBox8", "MsgBox8_2")) return false;
  // The old name is read before the update so that its references can be moved.
  const QString old = db.scalar(QStringLiteral("Select Grupo From Grupo_Clientes Where Codigo=?"), {codigo}).toString();
  Transaction tx(db);
  db.exec(QStringLiteral("Update Grupo_Clientes Set Grupo = ?, Desconto =? Where Codigo = ?"),
          {name, QString::number(percentageOf(percentage)), codigo});
  // A rename updates customers, mileage tiers, mileage credits and blocked groups in the same
  // transaction as the group row.
  if (!old.isEmpty() && old != name)
    for (const char* table : {"Clientes", "Milhagem", "Milhagem_Creditos", "Grupos_Bloqueados"})
      db.exec(QStringLiteral("UPDATE %1 Set Grupo=? Where Grupo=?").arg(QString::fromLatin1(table)), {name, old});
  tx.commit();
  return true;
}

bool removeGroups(const GroupContext& context, const std::vector<qint64>& codigos) {
  Database& db = context.db;
  return removeChosen(context, kGroups, codigos, [&db](qint64 codigo) {
    // The group's name is needed because the other tables refer to the group by name, not by code.
    const QString grupo = db.scalar(QStringLiteral("Select Grupo From Grupo_Clientes Where Codigo=?"), {codigo}).toString();
    // Customers of the removed group fall back to NENHUM, and the group's mileage tiers and
    // mileage credits are deleted with it.
    db.exec(QStringLiteral("UPDATE Clientes Set Grupo='NENHUM' Where Grupo=?"), {grupo});
    db.exec(QStringLiteral("DELETE FROM Milhagem Where Grupo=?"), {grupo});
    db.exec(QStringLiteral("DELETE FROM Milhagem_Creditos Where Grupo=?"), {grupo});
    db.exec(QStringLiteral("DELETE FROM Grupo_Clientes WHERE Codigo=?"), {codigo});
  });
}

std::vector<Reason> listReasons(Database& db) {
  std::vector<Reason> out;
  db.forEach(QStringLiteral("Select * from Descontos Where Codigo>0 Order By Codigo"), {}, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Motivo_Desconto")),
                   r.flag(QStringLiteral("Fixo")), r.text(QStringLiteral("Relativo")), r.text(QStringLiteral("Absoluto"))});
  });
  return out;
}

namespace {

struct CheckedReason {
  QString motivo;
  bool fixo = false;
  QString relativo = QStringLiteral("0.00");
  QString absoluto = QStringLiteral("0.00");
};

// The fields shared by adding and editing: the reason text and the fixed value.
bool reasonFieldsValid(const GroupContext& context, const ReasonInput& input, CheckedReason* out) {
  out->motivo = input.motivo.trimmed();
  // The same warning covers an empty reason text and one that is too long.
  if (out->motivo.isEmpty() || out->motivo.size() > kReasonSize) return refuse(context, kReasons, "MsgBox3");
  // A reason without a fixed value keeps fixo false and both values at "0.00".
  if (input.kind == FixedKind::None) return true;
  const auto value = money::parseTyped(input.value, context.regional);
  // Both kinds need a positive value; a relative value is a percentage and may not exceed 100.
  const bool valid = value && *value > 0 && (input.kind == FixedKind::Absolute || *value <= 100);
  if (!valid) return refuse(context, kReasons, "MsgBox4");
  out->fixo = true;
  // Only the value of the chosen kind replaces its "0.00"; the other keeps the default.
  if (input.kind == FixedKind::Relative)
    out->relativo = money::plainText(*value, context.regional);
  else
    out->absoluto = money::format(*value, context.regional);
  return true;
}

}  // namespace

bool addReason(const GroupContext& context, const ReasonInput& input) {
  // The operator types the reason code; it is not drawn from nextKey.
  if (input.code.trimmed().isEmpty()) return refuse(context, kReasons, "MsgBox1");
  bool ok = false;
  const qint64 codigo = input.code.trimmed().toLongLong(&ok);
  // For example, "0", "-3" and "abc" are refused.
  if (!ok || codigo <= 0) return refuse(context, kReasons, "MsgBox2");
  CheckedReason r;
  if (!reasonFieldsValid(context, input, &r)) return false;
  Database& db = context.db;
  // A code already taken and a text already taken have separate warnings.
  if (db.scalar(QStringLiteral("Select Codigo From Descontos Where Codigo=?"), {codigo}).isValid())
    return refuse(context, kReasons, "MsgBox5");
  if (db.scalar(QStringLiteral("Select Codigo From Descontos Where Motivo_Desconto=?"), {r.motivo}).isValid())
    return refuse(context, kReasons, "MsgBox6");
  db.exec(QStringLiteral("Insert into Descontos (Codigo,Motivo_Desconto,Fixo,Relativo,Absoluto) values (?,?,?,?,?)"),
          {codigo, r.motivo, r.fixo, r.relativo, r.absoluto});
  return true;
}

bool editReason(const GroupContext& context, qint64 codigo, const ReasonInput& input) {
  if (codigo <= 0) return refuse(context, kReasons, "MsgBox7");
  CheckedReason r;
  if (!reasonFieldsValid(context, input, &r)) return false;
  Database& db = context.db;
  // The edited reason itself is left out of the check, so it may keep its text.
  if (db.scalar(QStringLiteral("Select Codigo From Descontos Where Motivo_Desconto=? AND Codigo <> ?"), {r.motivo, codigo})
          .isValid())
    return refuse(context, kReasons, "MsgBox6");
  if (!confirmed(context, kReasons, "MsgBox8", "MsgBox8_2")) return false;
  // An edit never changes the code.
  db.exec(QStringLiteral("Update Descontos Set Motivo_Desconto = ?, Fixo = ?, Relativo =?, Absoluto = ? Where Codigo = ?"),
          {r.motivo, r.fixo, r.relativo, r.absoluto, codigo});
  return true;
}

bool removeReasons(const GroupContext& context, const std::vector<qint64>& codigos) {
  Database& db = context.db;
  return removeChosen(context, kReasons, codigos, [&db](qint64 codigo) {
    db.exec(QStringLiteral("DELETE FROM Descontos WHERE Codigo=?"), {codigo});
  });
}

}  // namespace groups
