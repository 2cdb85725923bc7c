/*
 * Lists, checks and stores mileage discount tiers and bonus tiers, and removes them. Each save
 * runs its checks in a fixed order and tells only the first failed check's frmmilhagem message,
 * returning false before any write. `codigo` 0 inserts a row under the table's next key, and a
 * positive one updates after the operator confirms. Thresholds are stored as the trimmed
 * "hh:mm:ss" text that mileage::seconds reads later. Credit amounts are stored reformatted with
 * two decimals in the regional format.
 */
#include "charging/mileage/mileage_tiers.h"

#include <QRegularExpression>

#include "charging/mileage/mileage.h"
#include "store/cash/stored_text.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"

namespace mileage {
namespace {

const QString kTiers = QStringLiteral("frmmilhagem");
// Stored in Data_Validade when no validity date is given.
const QString kNoValidity = QStringLiteral("-----");

bool refuse(const groups::GroupContext& context, const char* key) {
  context.prompt.tell(PromptMessage(kTiers, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
  return false;
}

// A threshold "hh:mm:ss" (hours may have more digits, up to the field's 10 characters).
bool validTime(const QString& text) {
  // Two to four hour digits, and minutes and seconds from 00 to 59. For example, "120:30:00"
  // passes, while "1:00:00" and "00:60:00" fail. "00:00:00" matches the pattern but is refused
  // because it is zero seconds.
  static const QRegularExpression time(QStringLiteral("^\\d{2,4}:[0-5]\\d:[0-5]\\d$"));
  return time.match(text.trimmed()).hasMatch() && seconds(text) > 0;
}

// The row being edited is left out, so an edit can keep its own name. With `codigo` 0, only a row
// coded 0 is passed over.
bool nameTaken(Database& db, const QString& table, const QString& name, qint64 codigo) {
  return db.scalar(QStringLiteral("Select Codigo From %1 Where Milhagem=? AND Codigo <> ?").arg(table), {name, codigo}).isValid();
}

bool confirmChange(const groups::GroupContext& context) {
  return context.prompt.ask(PromptMessage(kTiers, QStringLiteral("MsgBox14")).withIcon(PromptIcon::Question));
}

}  // namespace

// Sorted by group, then by numeric discount.
std::vector<DiscountTier> discountTiers(Database& db) {
  std::vector<DiscountTier> out;
  db.forEach(QStringLiteral("Select * From Milhagem Order By Grupo, Val(Desconto)"), {}, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Milhagem")), r.text(QStringLiteral("Desconto")),
                   r.text(QStringLiteral("Tempo_Acumulado")), r.text(QStringLiteral("Data_Validade")),
                   r.text(QStringLiteral("Grupo"))});
  });
  return out;
}

std::vector<BonusTierRow> bonusTiers(Database& db) {
  std::vector<BonusTierRow> out;
  db.forEach(QStringLiteral("Select * From Milhagem_Creditos Order By Grupo, Codigo"), {}, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Milhagem")), r.text(QStringLiteral("Creditos")),
                   r.text(QStringLiteral("Tempo_Acumulado")), r.text(QStringLiteral("Grupo"))});
  });
  return out;
}

bool saveDiscountTier(const groups::GroupContext& context, qint64 codigo, const DiscountTierInput& in) {
  Database& db = context.db;
  const QString name = in.milhagem.trimmed();
  // -1 is an edit with no tier chosen.
  if (codigo < 0) return refuse(context, "MsgBox13");
  if (name.isEmpty() || name.size() > 30) return refuse(context, "MsgBox1");
  if (in.desconto.trimmed().isEmpty()) return refuse(context, "MsgBox2");
  bool ok = false;
  // Only whole numbers pass, so "12.5" is refused with MsgBox3.
  const int percentage = in.desconto.trimmed().toInt(&ok);
  if (!ok || percentage < 0 || percentage > 100) return refuse(context, "MsgBox3");
  if (in.tempo.trimmed().isEmpty()) return refuse(context, "MsgBox4");
  if (!validTime(in.tempo)) return refuse(context, "MsgBox5");
  const QString validade = in.validade.trimmed();
  // A validity must be empty, the no-validity marker, or a date that parses in the regional
  // format.
  if (!validade.isEmpty() && validade != kNoValidity && !stored::parseDate(validade, context.regional))
    return refuse(context, "MsgBox6");
  if (in.grupo.trimmed().isEmpty()) return refuse(context, "MsgBox7");
  // Two discount tiers of one group may not share the same threshold text. The bonus tiers have no
  // such check.
  if (db.scalar(QStringLiteral("Select Codigo From Milhagem Where Tempo_Acumulado=? AND Grupo=? AND Codigo <> ?"),
                {in.tempo.trimmed(), in.grupo, codigo})
          .isValid())
    return refuse(context, "MsgBox9");
  if (nameTaken(db, QStringLiteral("Milhagem"), name, codigo)) return refuse(context, "MsgBox10");
  // The percentage is stored as the parsed number, so " 050" becomes "50". An empty validity is
  // stored as the marker.
  const Params values{name, QString::number(percentage), in.tempo.trimmed(), validade.isEmpty() ? kNoValidity : validade,
                      in.grupo};
  if (codigo == 0) {
    Params p = values;
    // The new key goes first to match the column order of the Insert.
    p.insert(p.begin(), db.nextKey(QStringLiteral("Milhagem")));
    db.exec(QStringLiteral("Insert into Milhagem (Codigo, Milhagem,Desconto,Tempo_Acumulado,Data_Validade,Grupo) values "
                           "(?,?,?,?,?,?)"),
            p);
    context.prompt.tell(PromptMessage(kTiers, QStringLiteral("MsgBox8")));
    return true;
  }
  // Only an added tier is followed by a success message. An edit ends silently after the update.
  if (!confirmChange(context)) return false;
  Params p = values;
  p.push_back(codigo);
  db.exec(QStringLiteral("Update Milhagem Set Milhagem=?, Desconto=?, Tempo_Acumulado=?, Data_Validade=?, Grupo=? Where "
                         "Codigo = ?"),
          p);
  return true;
}

bool saveBonusTier(const groups::GroupContext& context, qint64 codigo, const BonusTierInput& in) {
  Database& db = context.db;
  const QString name = in.milhagem.trimmed();
  if (codigo < 0) return refuse(context, "MsgBox13");
  if (name.isEmpty() || name.size() > 30) return refuse(context, "MsgBox1");
  const auto credits = money::parseTyped(in.creditos, context.regional);
  // The credit must parse in the regional format and be above zero.
  if (!credits || *credits <= 0) return refuse(context, "MsgBox11");
  if (!validTime(in.tempo)) return refuse(context, "MsgBox12");
  if (in.grupo.trimmed().isEmpty()) return refuse(context, "MsgBox7");
  if (nameTaken(db, QStringLiteral("Milhagem_Creditos"), name, codigo)) return refuse(context, "MsgBox10");
  const Params values{name, money::formatPattern(*credits, QStringLiteral("####0.00"), context.regional), in.tempo.trimmed(),
                      in.grupo};
  if (codigo == 0) {
    Params p = values;
    p.insert(p.begin(), db.nextKey(QStringLiteral("Milhagem_Creditos")));
    db.exec(QStringLiteral("Insert into Milhagem_Creditos (Codigo,Milhagem,Creditos,Tempo_Acumulado,Grupo) values (?,?,?,?,?)"), p);
    context.prompt.tell(PromptMessage(kTiers, QStringLiteral("MsgBox8")));
    return true;
  }
  if (!confirmChange(context)) return false;
  Params p = values;
  p.push_back(codigo);
  db.exec(QStringLiteral("Update Milhagem_Creditos Set Milhagem=?, Creditos=?, Tempo_Acumulado=?, Grupo=? Where Codigo = ?"), p);
  return true;
}

// `bonus` selects the table, so one call removes tiers of only one kind. No list at all is refused
// before any question.
bool removeTiers(const groups::GroupContext& context, bool bonus, const std::vector<qint64>& codigos) {
  if (codigos.empty()) return refuse(context, "MsgBox18");
  if (!context.prompt.ask(PromptMessage(kTiers, QStringLiteral("MsgBox19"))
                              .withTitle(QStringLiteral("MsgBox20"))
                              .withIcon(PromptIcon::Question)))
    return false;
  const QString table = bonus ? QStringLiteral("Milhagem_Creditos") : QStringLiteral("Milhagem");
  // All deletions commit together.
  Transaction tx(context.db);
  for (qint64 c : codigos) context.db.exec(QStringLiteral("DELETE FROM %1 WHERE Codigo=?").arg(table), {c});
  tx.commit();
  context.prompt.tell(PromptMessage(kTiers, QStringLiteral("MsgBox21")));
  return true;
}

}  // namespace mileage
