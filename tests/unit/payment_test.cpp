/*
 * Exercises payment::confirm, which settles a customer's chosen debts in one write, together with
 * Info_Cliente's summary of those debts, spreadDiscount and Gerar_Recibo. SetUp fills the
 * fixture's database with sessions in Log, products and printing on account, two linked codes and
 * one discount reason, all tied to the open register. Each test fills a PaymentInput from input(),
 * calls confirm and checks the tables, the prompt keys, the register's takings and the sounds
 * played. Refusals and failures are checked by comparing a full database dump before and after.
 */
#include <gtest/gtest.h>

#include "charging/payment/account.h"
#include "charging/payment/payment.h"
#include "store/cash/cash_register.h"
#include "support/code_fixture.h"
#include "support/shop_database.h"

namespace {

using payment::PaymentInput;

// Ana owes three sessions of 1,00 today, one of 2,00 from the day before, a product and a
// printed page on account; her post-paid code 1 and pre-paid code 2 (5,00 credit) are linked.
class Payment : public ::testing::Test {
 protected:
  void SetUp() override {
    Database& db = f.server->database();
    // The open register's id goes into ID_Caixa of every inserted row, so the debts belong to that
    // register.
    reg = f.server->cash().current();
    db.exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana','ana','NENHUM')");
    // Leaves reason 1 as the only discount reason, so reason 7 is unknown.
    db.exec("Delete From Descontos");
    db.exec("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values (1,'AMIGO',0,'0','0,00')");
    f.addCode("000000000001", "0,00", "I", true, true);
    f.addCode("000000000002", "5,00", "E", true, true);
    db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana','000000000001')");
    db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (2,'Ana','000000000002')");
    // Pagamento 0 marks each session unpaid; three fall on the fixture's day and the 2,00 one on
    // the day before, which only the older-debt options reach.
    for (const char* day : {"14/03/2026", "14/03/2026", "14/03/2026"}) session(day, "1,00");
    session("13/03/2026", "2,00");
    db.exec("Insert into Venda_Produtos (Codigo, Data, Descrição, Nome, Debito, Valor_Total, Desconto, ID_Caixa) values "
            "(1,'14/03/2026','CAFÉ','Ana',1,'3,00','0,00',?)", {reg});
    db.exec("Insert into Venda_Produtos (Codigo, Data, Descrição, Nome, Debito, Valor_Total, Desconto, ID_Caixa) values "
            "(2,'14/03/2026','IMPRESSÃO','Ana',1,'0,50','0,00',?)", {reg});
    db.exec("Insert into Monitor_Impressao (Codigo, Nome, Debito) values (1,'Ana',1)");
  }
  void session(const char* day, const char* value) {
    f.server->database().exec("Insert into Log (data, Nome, Nick, Tipo_Codigo, Pagamento, valor_total, Desconto, status, "
                              "ID_Caixa, Codigo_Acesso) values (?,'Ana','ana','I',0,?,'0,00','N',?,'000000000001')",
                              {QString::fromLatin1(day), QString::fromLatin1(value), reg});
  }
  PaymentInput input() {
    PaymentInput in;
    in.nome = QStringLiteral("Ana");
    return in;
  }
  QStringList column(const QString& sql) {
    QStringList out;
    for (const Row& r : f.server->database().query(sql)) out << r.at(0).toString();
    return out;
  }
  // Everything the register took in since it opened.
  double registerTakings() {
    const CashTotals t = f.server->cash().Calcular_Totais_Caixa(reg);
    return t.totalCaixa() - t.caixaInicial;
  }

  CodeFixture f;
  qint64 reg = 0;
};

TEST_F(Payment, TheSummaryShowsEachLineLessItsDiscounts) {
  Database& db = f.server->database();
  // With 0,25 off the older session, today's sessions stay at 3,00 while all periods give 3,00 +
  // 2,00 − 0,25 = 4,75.
  db.exec("Update Log Set Desconto='0,25' Where data='13/03/2026'");
  const payment::Period today{payment::Period::Kind::Today, QDate(2026, 3, 14), {}, {}};
  const auto s = payment::Info_Cliente(db, QStringLiteral("Ana"), today);
  EXPECT_DOUBLE_EQ(s.credit, 5.0);
  EXPECT_DOUBLE_EQ(s.unpaidSessions, 3.0);
  EXPECT_DOUBLE_EQ(s.productsOnAccount, 3.0);
  EXPECT_DOUBLE_EQ(s.printingOnAccount, 0.5);
  EXPECT_DOUBLE_EQ(payment::Info_Cliente(db, QStringLiteral("Ana"), payment::Period::all()).unpaidSessions, 4.75);
}

TEST_F(Payment, ADiscountIsSpreadToTheCentAndTodayOnlyLeavesOlderDebts) {
  PaymentInput in = input();
  // Pays today's sessions with a 1,00 discount under reason 1, leaving 3,00 − 1,00 = 2,00 due,
  // exactly what is handed over.
  in.sessions = {true, true, QStringLiteral("1,00"), 1};
  in.handedOver = QStringLiteral("2,00");
  const auto done = payment::confirm(f.context(), in);
  ASSERT_TRUE(done) << f.prompt.shown().join(u' ').toStdString();
  EXPECT_DOUBLE_EQ(done->total, 2.0);
  EXPECT_DOUBLE_EQ(done->change, 0.0);
  // 1,00 over three equal rows is 0,33 each, with the last row taking the rounding as 0,34.
  EXPECT_EQ(column("Select Desconto From Log Where data='14/03/2026' Order By codigo"),
            (QStringList{"0,33", "0,33", "0,34"}));
  EXPECT_EQ(column("Select Motivo_Desconto From Log Where data='14/03/2026'"), (QStringList{"AMIGO", "AMIGO", "AMIGO"}));
  // The older session stays unpaid, since only today's debts were chosen.
  EXPECT_EQ(column("Select Pagamento From Log Order By codigo"), (QStringList{"1", "1", "1", "0"}));
  EXPECT_EQ(column("Select Id_Caixa_Pago From Log Where Pagamento=1"), (QStringList(3, QString::number(reg))));
  EXPECT_EQ(column("Select Hora_Pag From Log Where Pagamento=1").value(0), u"10:00:00");
  EXPECT_DOUBLE_EQ(registerTakings(), 2.0);
  EXPECT_EQ(f.sounds->played.size(), 1);
}

TEST_F(Payment, EverythingWithOlderDebtsCreditAndChangeToCredit) {
  PaymentInput in = input();
  in.sessions.pay = in.products.pay = in.printing.pay = true;
  in.olderDebts = in.olderSessions = true;
  in.payWithCredit = true;
  in.changeToCredit = true;
  in.handedOver = QStringLiteral("10,00");
  // 3,00 + 3,00 + 0,50 + 2,00 older = 8,50; 5,00 from the credit, 3,50 in cash, 6,50 change.
  const auto done = payment::confirm(f.context(), in);
  ASSERT_TRUE(done) << f.prompt.shown().join(u' ').toStdString();
  EXPECT_DOUBLE_EQ(done->total, 8.5);
  EXPECT_DOUBLE_EQ(done->creditUsed, 5.0);
  EXPECT_DOUBLE_EQ(done->change, 6.5);
  EXPECT_TRUE(f.prompt.showed("frmefetuar_pagamento/MsgBox1"));
  // The pre-paid code's 5,00 is spent and the 6,50 change lands on the post-paid code;
  // Venda_Codigos records both movements.
  EXPECT_EQ(f.field("000000000002", "Valor_Disponivel"), u"0,00");
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), u"6,50");
  EXPECT_EQ(f.count("Select Count(*) From Log Where Pagamento=0"), 0);
  EXPECT_EQ(f.count("Select Count(*) From Venda_Produtos Where Debito=1"), 0);
  EXPECT_EQ(f.count("Select Count(*) From Monitor_Impressao Where Debito=1"), 0);
  EXPECT_EQ(column("Select Valor From Venda_Codigos Order By Codigo"), (QStringList{"-5,00", "6,50"}));
  // The register received what was handed over: debts less the credit used, plus the change kept.
  EXPECT_DOUBLE_EQ(registerTakings(), 10.0);
  const auto s = payment::Info_Cliente(f.server->database(), QStringLiteral("Ana"), payment::Period::all());
  EXPECT_DOUBLE_EQ(s.unpaidSessions + s.productsOnAccount + s.printingOnAccount, 0.0);

  // The receipt lines carry the total paid and the change.
  const QStringList receipt = payment::Gerar_Recibo(f.context(), *done);
  EXPECT_TRUE(receipt.join(u'\n').contains(QStringLiteral("8,50")));
  EXPECT_TRUE(receipt.join(u'\n').contains(QStringLiteral("6,50")));
}

TEST_F(Payment, RefusalsWriteNothing) {
  // Each case breaks one check of an otherwise valid 3,00 cash payment of today's sessions: no
  // name, nothing chosen, a discount above the debt or negative, an unknown reason, too little
  // cash, unreadable or negative cash, and a date range with an impossible first date, an
  // unreadable last date or a last date before the first.
  struct Case {
    const char* expected;
    std::function<void(PaymentInput&)> change;
  } cases[] = {
      {"frmefetuar_pagamento/MsgBox9", [](PaymentInput& in) { in.nome.clear(); }},
      {"frmefetuar_pagamento/MsgBox16", [](PaymentInput& in) { in.sessions.pay = false; }},
      {"frmefetuar_pagamento/MsgBox10", [](PaymentInput& in) { in.sessions.discount = true, in.sessions.discountAmount = "3,01", in.sessions.reason = 1; }},
      {"frmefetuar_pagamento/MsgBox10", [](PaymentInput& in) { in.sessions.discount = true, in.sessions.discountAmount = "-1", in.sessions.reason = 1; }},
      {"frmefetuar_pagamento/MsgBox11", [](PaymentInput& in) { in.sessions.discount = true, in.sessions.discountAmount = "1", in.sessions.reason = 7; }},
      {"frmefetuar_pagamento/MsgBox17", [](PaymentInput& in) { in.handedOver = "2,99"; }},
      {"frmefetuar_pagamento/MsgBox18", [](PaymentInput& in) { in.handedOver = "1,2,3x"; }},
      {"frmefetuar_pagamento/MsgBox18", [](PaymentInput& in) { in.handedOver = "-5"; }},
      {"frmefetuar_pagamento/MsgBox3", [](PaymentInput& in) { in.todayOnly = false, in.firstDate = "31/02/2026", in.lastDate = "14/03/2026"; }},
      {"frmefetuar_pagamento/MsgBox4", [](PaymentInput& in) { in.todayOnly = false, in.firstDate = "01/03/2026", in.lastDate = "x"; }},
      {"frmefetuar_pagamento/MsgBox5", [](PaymentInput& in) { in.todayOnly = false, in.firstDate = "14/03/2026", in.lastDate = "01/03/2026"; }},
  };
  // The dump covers every table, so an update in place is caught as well as an insert.
  const QString before = dumpDatabase(f.server->database());
  for (const Case& c : cases) {
    PaymentInput in = input();
    in.sessions.pay = true;
    in.handedOver = QStringLiteral("3,00");
    c.change(in);
    f.prompt.clear();
    EXPECT_FALSE(payment::confirm(f.context(), in)) << c.expected;
    EXPECT_EQ(f.prompt.shown(), QStringList{QString::fromLatin1(c.expected)});
  }
  EXPECT_EQ(dumpDatabase(f.server->database()), before);
}

TEST_F(Payment, AFailureBeforeTheLastStatementLeavesTheAccountAsItWas) {
  // Aborts only an insert of a 6,50 row into Venda_Codigos, so every earlier write of the payment
  // has already run when it fires.
  f.server->database().exec(
      "Create Trigger fail_change Before Insert On Venda_Codigos When New.Valor='6,50' Begin Select Raise(Abort, 'disk'); End");
  const QString before = dumpDatabase(f.server->database());
  PaymentInput in = input();
  in.sessions = {true, true, QStringLiteral("0,50"), 1};
  in.products.pay = in.printing.pay = true;
  in.olderDebts = in.olderSessions = true;
  in.payWithCredit = in.changeToCredit = true;
  // 8,00 to pay, 5,00 from the credit, 3,00 in cash: the change of 6,50 is refused at the very end.
  in.handedOver = QStringLiteral("9,50");
  EXPECT_FALSE(payment::confirm(f.context(), in));
  EXPECT_TRUE(f.prompt.showed("frmefetuar_pagamento/MsgBox21"));
  // An unchanged dump means the session, product, printing and credit writes made before the abort
  // were all undone, and MsgBox21 reports the failure.
  EXPECT_EQ(dumpDatabase(f.server->database()), before);
  EXPECT_TRUE(f.sounds->played.empty());
}

TEST_F(Payment, ARunningCodeAsksFirstAndChangeNeedsACodeAtRest) {
  // Marking code 2 as running makes confirm ask MsgBox19 first; with no yes queued it stops and no
  // session is paid.
  f.stations.running.insert(QStringLiteral("000000000002"), 0);
  PaymentInput in = input();
  in.sessions.pay = true;
  in.handedOver = QStringLiteral("3,00");
  EXPECT_FALSE(payment::confirm(f.context(), in));
  EXPECT_TRUE(f.prompt.showed("frmefetuar_pagamento/MsgBox19"));
  EXPECT_EQ(f.count("Select Count(*) From Log Where Pagamento=1"), 0);

  // With status 'S' on code 1, the code the change would be credited to, change to credit is
  // refused with MsgBox2 alone.
  f.server->database().exec("Update Codigo_Acesso Set status='S' Where Codigo_Acesso='000000000001'");
  in.changeToCredit = true;
  in.handedOver = QStringLiteral("4,00");
  f.prompt.clear();
  EXPECT_FALSE(payment::confirm(f.context(), in));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmefetuar_pagamento/MsgBox2"});

  in.changeToCredit = false;
  // Without change to credit, a yes to the running-code question lets the three sessions be paid.
  f.prompt.answer(true);
  EXPECT_TRUE(payment::confirm(f.context(), in));
  EXPECT_EQ(f.count("Select Count(*) From Log Where Pagamento=1"), 3);
}

// spreadDiscount shares a discount among rows in proportion to their values, to the cent, with the
// last row taking what rounding leaves: 0.01 over values 1 and 2 gives the first 0.0033, rounded
// to 0.00, so the last gets the whole 0.01.
TEST_F(Payment, SharesOfADiscount) {
  using payment::DebtRow;
  struct Case {
    std::vector<double> values;
    double discount;
    std::vector<double> shares;
  } cases[] = {
      {{1, 1, 1}, 1, {0.33, 0.33, 0.34}},
      {{2, 1, 1}, 1, {0.5, 0.25, 0.25}},
      {{3}, 0.7, {0.7}},
      {{1, 2}, 0.01, {0.0, 0.01}},
  };
  for (const Case& c : cases) {
    std::vector<DebtRow> rows;
    for (double v : c.values) rows.push_back({0, v, 0});
    const auto shares = payment::spreadDiscount(rows, c.discount);
    ASSERT_EQ(shares.size(), c.shares.size());
    for (size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(shares[i], c.shares[i], 1e-9) << i;
  }
}

}  // namespace
