/*
 * Works out a customer's accumulated session time, turns it into a discount percentage or a bonus
 * tier, and grants that bonus by recording a recharge sale and marking the tier's seconds as used.
 * Session lengths are stored as "hh:mm:ss" text and summed in SQL. Each session row's Milhagem
 * column holds how much of that session has already been converted. CalcularTempoAcumulado and
 * DebitarMilhagem build the same customer and period condition and walk the archive table before
 * the current one, so time is spent oldest first. grantBonus writes the sale and the debit in one
 * transaction, after the running station accepts the credit when the code is online.
 */
#include "charging/mileage/mileage.h"

#include <QStringList>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_sales.h"
#include "charging/access_codes/online_credit.h"
#include "charging/access_codes/running_codes.h"
#include "store/cash/stored_text.h"
#include "store/config/settings.h"
#include "store/customers/customer_dates.h"
#include "store/customers/customer_records.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"

namespace mileage {
namespace {

// Section of the operator messages told by grantBonus.
const QString kGrant = QStringLiteral("frmgratifica_milhagem");
const QString kArchive = QStringLiteral("LogOti");
const QString kCurrent = QStringLiteral("Log");
// The rows of a customer that hold a session time.
const QString kWithTime =
    QStringLiteral(" And \"IsNull\"(Tempo_Total)=False And \"IsNull\"(Nome)=False and \"IsNull\"(Nick)=False");
// A session's used part; a row written before mileage existed has none, which means nothing used.
const QString kUsed = QStringLiteral("Coalesce(Milhagem,'00:00:00')");

// Reads hours, minutes and seconds at fixed text positions 1-2, 4-5 and 7-8. For example,
// "01:30:15" adds 3600 + 1800 + 15 = 5415.
QString sumOfSeconds(const QString& field) {
  return QStringLiteral("((Sum(Cdbl(MID(%1,1,2)))*3600)+(Sum(Cdbl(MID(%1,4,2)))*60)+(Sum(Cdbl(MID(%1,7,2)))))").arg(field);
}

// The customer condition with the period, and its parameters.
QString condition(const QString& nome, const Period& period, Params* params) {
  *params = {nome};
  // The name is always the first parameter. The period applies only when both ends are set, and
  // its dates are passed as ISO text after the name.
  QString sql = QStringLiteral("Nome=?");
  if (period.first && period.last) {
    // Filtering on the payment date also drops unpaid sessions, through Pagamento=True.
    sql += period.onPaymentDate
               ? QStringLiteral(" AND (CDate(Data_Pag) >= ? AND CDate(Data_Pag) <= ?) AND Pagamento=True")
               : QStringLiteral(" AND (cdate(data) >= ? AND cdate(data) <= ?)");
    params->push_back(period.first->toString(Qt::ISODate));
    params->push_back(period.last->toString(Qt::ISODate));
  }
  return sql;
}

QStringList sessionTables(Database& db) {
  QStringList out;
  if (db.tableExists(kArchive)) out << kArchive;  // the archive first: its sessions are the older ones
  out << kCurrent;
  return out;
}

// The SQL sum comes back as a number that is truncated to whole seconds.
qint64 sum(Database& db, const QString& sql, const Params& params) {
  return qint64(db.scalar(sql, params).toDouble());
}

}  // namespace

// Each part multiplies the running total by 60. For example, "01:02:03" gives (1*60+2)*60+3 =
// 3723. Any part count other than three, any non-number and any negative part all give 0. Minutes
// are not bounded, so "00:75:00" gives 4500.
qint64 seconds(const QString& text) {
  const QStringList parts = text.trimmed().split(u':');
  if (parts.size() != 3) return 0;
  qint64 total = 0;
  for (const QString& p : parts) {
    bool ok = false;
    const int n = p.toInt(&ok);
    if (!ok || n < 0) return 0;
    total = total * 60 + n;
  }
  return total;
}

// Hours do not wrap at 24. For example, 90061 seconds give "25:01:01".
QString timeText(qint64 s) {
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

Period systemPeriod(const QString& sistema, const QDate& today) {
  Period p;
  if (sistema == QLatin1String("Anual")) {
    p.first = QDate(today.year(), 1, 1);
    p.last = QDate(today.year(), 12, 31);
  } else if (sistema == QLatin1String("Mensal")) {
    p.first = QDate(today.year(), today.month(), 1);
    // The first day of the next month minus one day gives the last day, whatever the month's
    // length.
    p.last = p.first->addMonths(1).addDays(-1);
  } else if (sistema == QLatin1String("Semanal")) {
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Wednesday (3) steps back two days to its
    // Monday.
    p.first = today.addDays(1 - today.dayOfWeek());
    p.last = p.first->addDays(6);
  }
  return p;
}

// Adds, table by table, the total of the timed sessions and the part already converted. The used
// sum skips rows whose Milhagem is null, which count as nothing used.
Accumulated CalcularTempoAcumulado(Database& db, const QString& nome, const Period& period) {
  Params params;
  const QString where = condition(nome, period, &params);
  Accumulated a;
  for (const QString& table : sessionTables(db)) {
    a.total += sum(db, QStringLiteral("Select %1 from %2 Where %3%4").arg(sumOfSeconds(QStringLiteral("Tempo_Total")),
                                                                         table, where, kWithTime),
                   params);
    a.used += sum(db, QStringLiteral("Select %1 from %2 Where %3%4 And \"IsNull\"(Milhagem)=False")
                          .arg(sumOfSeconds(QStringLiteral("Milhagem")), table, where, kWithTime),
                  params);
  }
  return a;
}

QString tierGroup(Database& db, const Settings& settings, const QString& nome) {
  const QString grupo = customers::Grupo_Cliente(db, nome);
  // An empty group and the kNoGroup marker both fall back to the configured default group.
  if (grupo.isEmpty() || grupo == QLatin1String(customers::kNoGroup)) return settings.defaultCustomerGroup();
  return grupo;
}

// The tiers come in ascending numeric discount, and each reached tier overwrites the last, so the
// largest reached discount wins. The threshold is compared with the period's total time, not with
// what bonuses have left.
double mileageDiscount(Database& db, const Settings& settings, const QString& nome, const QDate& today,
                       const RegionalFormat& regional) {
  const qint64 reached =
      CalcularTempoAcumulado(db, nome, systemPeriod(settings.mileageSystem(), today)).total;
  double discount = 0;
  db.forEach(QStringLiteral("Select * From Milhagem Where Grupo=? Order By Val(Desconto)"),
             {tierGroup(db, settings, nome)}, [&](const Row& r) {
               const auto validUntil = stored::parseDate(r.text(QStringLiteral("Data_Validade")), regional);
               // A validity that does not parse counts as no limit. Only a parsed date before
               // today skips the tier.
               if (validUntil && *validUntil < today) return;
               // For example, with 7200 seconds reached, a tier at "01:30:00" (5400) counts.
               if (seconds(r.text(QStringLiteral("Tempo_Acumulado"))) <= reached)
                 discount = money::storedValue(r.text(QStringLiteral("Desconto")), regional);
             });
  return discount;
}

std::optional<BonusTier> RetornarBonus(Database& db, const QString& grupo, qint64 available,
                                       const RegionalFormat& regional) {
  std::optional<BonusTier> best;
  db.forEach(QStringLiteral("Select * From Milhagem_Creditos Where Grupo=?"), {grupo}, [&](const Row& r) {
    const BonusTier tier{r.text(QStringLiteral("Milhagem")),
                         money::storedValue(r.text(QStringLiteral("Creditos")), regional),
                         seconds(r.text(QStringLiteral("Tempo_Acumulado")))};
    // Tiers with no usable threshold (0 seconds) are ignored. On equal credits, the first row read
    // is kept.
    if (tier.seconds > 0 && tier.seconds <= available && (!best || tier.creditos > best->creditos)) best = tier;
  });
  return best;
}

// Each table's sessions with time left (used text differs from total) are read in Codigo order and
// filled one after another until `toMark` is spent.
void DebitarMilhagem(Database& db, const QString& nome, const Period& period, qint64 toMark) {
  Params params;
  const QString where = condition(nome, period, &params);
  for (const QString& table : sessionTables(db)) {
    struct Open {
      qint64 codigo;
      qint64 total, used;
    };
    // The rows are gathered first, and the updates are issued after the read has finished.
    std::vector<Open> rows;
    db.forEach(QStringLiteral("Select Codigo, Tempo_Total, %1 As Usado from %2 Where %3%4 And %1<>Tempo_Total "
                              "Order By Codigo")
                   .arg(kUsed, table, where, kWithTime),
               params, [&](const Row& r) {
                 rows.push_back({r.integer(QStringLiteral("Codigo")), seconds(r.text(QStringLiteral("Tempo_Total"))),
                                 seconds(r.text(QStringLiteral("Usado")))});
               });
    for (const Open& row : rows) {
      // Once everything is marked, the walk stops, and the later tables are not visited either.
      if (toMark <= 0) return;
      const qint64 unused = row.total - row.used;
      if (unused <= 0) continue;
      // For example, toMark 5400 against a row of total 3600 and used 600: take is 3000, Milhagem
      // becomes "01:00:00", and 2400 is left for the next row.
      const qint64 take = std::min(unused, toMark);
      db.exec(QStringLiteral("UPDATE %1 Set Milhagem=? Where Codigo=?").arg(table), {timeText(row.used + take), row.codigo});
      toMark -= take;
    }
  }
}

void grantBonus(const CodeContext& context, const QString& nome, const Period& period, QObject* receiver,
                std::function<void(bool)> finished) {
  auto refuse = [&](const char* key) {
    context.prompt.tell(PromptMessage(kGrant, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
    finished(false);
  };
  if (nome.trimmed().isEmpty()) return refuse("MsgBox6");
  const Accumulated time = CalcularTempoAcumulado(context.db, nome, period);
  // The bonus is chosen from the time still available, not the total, so time already converted
  // cannot buy a second bonus.
  const auto tier =
      RetornarBonus(context.db, tierGroup(context.db, context.settings, nome), time.available(), context.regional);
  if (!tier) return refuse("MsgBox5");
  codes::SaleRecord sale;
  sale.kind = codes::SaleKind::Recharge;
  sale.nome = nome;
  sale.nick = context.db.scalar(QStringLiteral("Select Nick From Clientes Where Nome=?"), {nome}).toString();
  // The customer's link with the lowest Codigo receives the credit.
  sale.code = context.db.scalar(QStringLiteral("Select Codigo_Acesso from Links Where Nome=? Order By Codigo"), {nome})
                  .toString();
  if (sale.code.isEmpty()) return refuse("MsgBox2");
  sale.amount = tier->creditos;
  // A bonus brings no money into the register: its whole value is the sale's discount.
  sale.discount = tier->creditos;
  sale.reason = QString::fromLatin1(codes::kNoReason);
  // The callback captures copies, so it stays usable if changeCreditOnline calls it later, when
  // the station answers.
  auto record = [context, sale, period, tier = *tier, finished](bool confirmed) {
    if (!confirmed) {
      // A declined online credit tells the same message as a customer with no code.
      context.prompt.tell(PromptMessage(kGrant, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
      return finished(false);
    }
    // The sale and the debit are committed together. A DatabaseError from either leaves both
    // uncommitted and ends with `finished(false)`.
    try {
      Transaction tx(context.db);
      codes::recordSale(context, sale);
      DebitarMilhagem(context.db, sale.nome, period, tier.seconds);
      tx.commit();
    } catch (const DatabaseError& e) {
      context.prompt.tell(PromptMessage(kGrant, QStringLiteral("MsgBox3")).thenText(e.message()).withIcon(PromptIcon::Critical));
      return finished(false);
    }
    context.sounds.play(Sound::CashRegister);
    context.prompt.tell(PromptMessage(kGrant, QStringLiteral("MsgBox1")));
    finished(true);
  };
  // With no running-code list, or a code that is not online, the grant is recorded at once as if
  // confirmed.
  if (!context.running || !context.running->Codigo_OnLine_Lista(sale.code)) return record(true);
  codes::changeCreditOnline(*context.running, context.regional, sale.code, sale.amount, codes::CreditChange::Recharge,
                            receiver, record);
}

}  // namespace mileage
