/*
 * Tests of automatic recharge rules that set, add or subtract credit on chosen access codes on a
 * due day and, optionally, at a set time. The fixture fills a shop database directly with codes
 * and rules and builds RechargeRunner instances. A context callback reads today, the weekday names
 * and the post-paid setting at each call, so later ini writes take effect. Timed rules wait in a
 * TimedCreditQueue driven by the fake clock, and credits() renders each code as its last two
 * characters and credit for compact checks.
 */
#include <gtest/gtest.h>

#include "charging/auto_recharge/recharge_rules.h"
#include "charging/auto_recharge/recharge_runner.h"
#include "sessions/timed_credit_queue.h"
#include "store/config/ini_file.h"
#include "store/config/settings.h"
#include "store/operators/operator_services.h"
#include "support/qt_app.h"
#include "support/shop_database.h"

namespace {

using namespace auto_recharge;

struct RecordedActivity final : ActivityLog {
  void Registrar_Atividade(const QString& text) override { lines << text; }
  QStringList lines;
};

// The fixture's clock starts on Saturday 14 March 2026 at 10:00.
class AutoRechargeTest : public ::testing::Test {
 protected:
  ShopDatabase s;
  std::unique_ptr<Database> db = makeShopDatabase(s.shop);
  Settings settings{s.shop.shop()};
  RecordedActivity activity;
  // The comma expression makes sure the Qt application exists before the queue is built on the
  // clock.
  TimedCreditQueue timed{(ensureApplication(), s.clock)};
  Context context() {
    return {s.clock.today(), {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"}, RegionalFormat{},
            settings.read("Recarga Automatica", "Pos_Pago") == "1"};
  }
  void code(const char* code, const char* credit, const char* status = "N", const char* type = "E", int linked = 0,
            const char* url = "http://cafe") {
    db->exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Vinculado) values (?,?,?,?,?,?)",
             {code, status, credit, type, url, linked});
  }
  // The day is a weekday name or a dd/MM/yyyy date. A true first flag runs the rule at start;
  // otherwise the HH:mm time is used. The description "regra N" is what the activity line ends
  // with.
  qint64 rule(const QString& day, bool first, const QString& time, int target, const QString& parameter,
              const QString& operation, const QString& amount) {
    const qint64 key = db->nextKey("Recarga_Automatica");
    db->exec("Insert into Recarga_Automatica (Codigo,Dia,Primeira_Exe,Horario,Codigo_Validade,Valor_Condição,"
             "Tipo_Valor_Recarga,Valor_Recarga,Descrição_Recarga,IOrdena) values (?,?,?,?,?,?,?,?,?,'1')",
             {key, day, first ? 1 : 0, time, target, parameter, operation, amount, "regra " + QString::number(key)});
    return key;
  }
  // For example "01=5,00 02=9,00", in code order.
  QString credits() {
    QStringList out;
    for (const Row& r : db->query("Select Codigo_Acesso, Valor_Disponivel From Codigo_Acesso Order By Codigo_Acesso"))
      out << r.text("Codigo_Acesso").right(2) + "=" + r.text("Valor_Disponivel");
    return out.join(' ');
  }
};

TEST_F(AutoRechargeTest, ASetRuleLeavesCodesInUseAndPostPaidCodesAlone) {
  code("000000000001", "1,00");
  code("000000000002", "9,00", "S");
  code("000000000003", "0,00", "N", "I");
  rule("Sábado", true, "", AllCodes, "", "=", "5,00");
  RechargeRunner r(*db, settings, s.language, s.prompt, activity, timed, [this] { return context(); });
  r.runDueRules();
  // Code 2 has status "S" and code 3 is type "I", so only code 1 is set to 5,00.
  EXPECT_EQ(credits(), "01=5,00 02=9,00 03=0,00");
  ASSERT_EQ(activity.lines.size(), 1);
  EXPECT_TRUE(activity.lines[0].endsWith("regra 1"));

  ini::write(s.shop.shop().configIni(), "Recarga Automatica", "Pos_Pago", "1");
  // Clearing Data_Exec makes the rule due again the same day. With Pos_Pago now 1, the "I" code 3
  // is set as well.
  db->exec("UPDATE Recarga_Automatica Set Data_Exec=''");
  r.runDueRules();
  EXPECT_EQ(credits(), "01=5,00 02=9,00 03=5,00");
}

TEST_F(AutoRechargeTest, ASubtractionNeverLeavesANegativeCreditAndRunsOnceADay) {
  code("000000000001", "1,50");
  code("000000000002", "3,00");
  const qint64 key = rule("14/03/2026", true, "", AllCodes, "", "-", "2,00");
  ini::write(s.shop.shop().configIni(), "Recarga Automatica", "Msg", "1");
  {
    RechargeRunner r(*db, settings, s.language, s.prompt, activity, timed, [this] { return context(); });
    r.start();
  }
  // A subtraction stops at zero: 1,50 - 2,00 gives 0,00, while 3,00 - 2,00 gives 1,00.
  EXPECT_EQ(credits(), "01=0,00 02=1,00");
  // Data_Exec holds the day the rule ran, and that is what keeps a restart from running it again.
  EXPECT_EQ(db->scalar("Select Data_Exec From Recarga_Automatica Where Codigo=?", {key}).toString(), "14/03/2026");
  EXPECT_EQ(s.prompt.shown(), QStringList({"frmrecarga_automatica/MsgBox6"}));
  // A restart the same day: nothing runs again.
  RechargeRunner again(*db, settings, s.language, s.prompt, activity, timed, [this] { return context(); });
  again.start();
  EXPECT_EQ(credits(), "01=0,00 02=1,00");
  EXPECT_EQ(activity.lines.size(), 1);
  // Another day's rule, or another weekday's, is not due.
  rule("Domingo", true, "", AllCodes, "", "+", "1,00");
  rule("15/03/2026", true, "", AllCodes, "", "+", "1,00");
  again.runDueRules();
  EXPECT_EQ(credits(), "01=0,00 02=1,00");
}

TEST_F(AutoRechargeTest, AMidnightRuleRunsAtMidnightOnlyOnIdleCodesOnce) {
  s.clock.set(QDateTime(QDate(2026, 3, 13), QTime(23, 59, 30)));  // Friday
  code("000000000001", "1,00");
  code("000000000002", "1,00", "S");
  rule("Sábado", false, "00:00", AllCodes, "", "+", "2,50");
  RechargeRunner r(*db, settings, s.language, s.prompt, activity, timed, [this] { return context(); });
  r.start();
  // At 23:59:30 on Friday the Saturday rule is not yet queued.
  EXPECT_EQ(timed.waiting(), 0);
  auto second = [this](qint64 ms) {
    s.clock.advanceMs(ms);
    timed.check();
    timed.runReady();
  };
  // 23:59:50: nothing has run yet.
  second(20000);
  EXPECT_EQ(credits(), "01=1,00 02=1,00");
  second(10000);  // 00:00:00: the runner queues Saturday's rule, which is due this very minute
  // 1,00 + 2,50 = 3,50 on the idle code only; code 2 has status "S" and keeps its credit.
  EXPECT_EQ(credits(), "01=3,50 02=1,00");
  second(1000);
  r.runDueRules();  // the dialog closed: already run today
  second(1000);
  EXPECT_EQ(credits(), "01=3,50 02=1,00");
  EXPECT_EQ(timed.waiting(), 0);
}

TEST_F(AutoRechargeTest, ATimedRuleWaitsForItsTimeAndTellsWithoutABox) {
  code("000000000001", "4,00");
  rule("Sábado", false, "10:30", AllCodes, "", "-", "5,00");
  ini::write(s.shop.shop().configIni(), "Recarga Automatica", "Msg", "1");
  RechargeRunner r(*db, settings, s.language, s.prompt, activity, timed, [this] { return context(); });
  QStringList notices;
  r.setNotice([&notices](const PromptMessage& m) { notices << m.section + "/" + m.key; });
  r.start();
  // Calling the runner again does not queue the rule a second time.
  r.runDueRules();  // run again (the dialog closed): still one entry waiting
  EXPECT_EQ(timed.waiting(), 1);
  // At 10:29 the rule is still waiting.
  s.clock.advanceMs(29 * 60 * 1000);
  timed.check();
  timed.runReady();
  EXPECT_EQ(credits(), "01=4,00");
  // The loop was busy through 10:30: the rule runs at the next check all the same, once.
  s.clock.advanceMs(3 * 60 * 1000);
  timed.check();
  EXPECT_EQ(credits(), "01=4,00");  // handed to the event loop, not run inside the check
  timed.runReady();
  EXPECT_EQ(credits(), "01=0,00");
  // With a notice callback set, the message goes to it and no prompt box is shown.
  EXPECT_EQ(notices, QStringList({"frmrecarga_automatica/MsgBox6"}));
  EXPECT_TRUE(s.prompt.shown().isEmpty());
  EXPECT_EQ(timed.waiting(), 0);
}

TEST_F(AutoRechargeTest, TargetsChooseTheCodes) {
  code("000000000001", "1,00", "N", "E", 1);
  code("000000000002", "4,00", "N", "E", 0, "http://jogos");
  code("000000000003", "7,00");
  db->exec("Insert into Clientes (Codigo,Nome,Nick,Grupo) values (1,'Ana','ana','VIP')");
  // Code 3 belongs to the VIP customer only through Links, while code 1 has the Vinculado flag
  // set.
  db->exec("Insert into Links (Codigo,Nome,Codigo_Acesso) values (1,'Ana','000000000003')");
  db->exec("Insert into Log (Codigo_Acesso,data) values ('000000000001','01/03/2026'),('000000000001','10/03/2026'),"
           "('000000000002','01/02/2026')");
  struct Case {
    int target;
    const char* parameter;
    const char* result;
  };
  // Every rule sets credit to 0,00, so the zeroed codes are those the target picked. UnusedForDays
  // 30 picks code 2 (last log 01/02) but neither code 1 (log on 10/03) nor code 3, which has no
  // log. OneCode takes the unpadded "2".
  const Case cases[] = {
      {LinkedCodes, "", "01=0,00 02=4,00 03=7,00"},  {UnlinkedCodes, "", "01=1,00 02=0,00 03=0,00"},
      {UnusedForDays, "30", "01=1,00 02=0,00 03=7,00"}, {CreditEqual, "4,00", "01=1,00 02=0,00 03=7,00"},
      {CreditBelow, "4,00", "01=0,00 02=4,00 03=7,00"}, {CreditAbove, "4,00", "01=1,00 02=4,00 03=0,00"},
      {OneCode, "2", "01=1,00 02=0,00 03=7,00"},       {CodesWithUrl, "http://jogos", "01=1,00 02=0,00 03=7,00"},
      {CustomerGroup, "VIP", "01=1,00 02=4,00 03=0,00"},
  };
  for (const Case& c : cases) {
    const qint64 key = rule("Sábado", true, "", c.target, c.parameter, "=", "0,00");
    Rule r;
    for (const Rule& each : rules(*db))
      if (each.key == key) r = each;
    EXPECT_TRUE(apply(*db, r, context()));
    EXPECT_EQ(credits(), c.result) << c.target;
    db->exec("UPDATE Codigo_Acesso Set Valor_Disponivel=CASE Codigo_Acesso WHEN '000000000001' THEN '1,00' "
             "WHEN '000000000002' THEN '4,00' ELSE '7,00' END");  // every case from the same credits
  }
  // An unknown operation makes apply return false.
  Rule bad;
  bad.operation = "*";
  bad.amount = "1,00";
  EXPECT_FALSE(apply(*db, bad, context()));
}

}  // namespace
