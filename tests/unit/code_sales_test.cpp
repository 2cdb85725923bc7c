/*
 * Exercises the sale, recharge and withdrawal of access codes through codes::sell, codes::withdraw
 * and codes::sellQuickCode, along with the discount lookups and receipt numbering they use. A sale
 * validates buyer, code, amount and discount, then asks for confirmation through the scripted
 * prompt. Only after that does it write the Venda_Codigos row against the open register and update
 * the code. When the code is running on a station, its credit is changed on that station first and
 * the sale waits for the station's answer. The result arrives through a callback bound to a
 * receiver QObject.
 */
#include <gtest/gtest.h>

#include "charging/access_codes/code_lookups.h"
#include "charging/access_codes/code_sales.h"
#include "charging/access_codes/online_credit.h"
#include "charging/access_codes/quick_code.h"
#include "charging/discounts/discounts.h"
#include "charging/receipts/receipt.h"
#include "store/cash/cash_register.h"
#include "store/config/ini_file.h"
#include "store/money.h"
#include "support/code_fixture.h"
#include "support/shop_database.h"

namespace {

class CodeSales : public ::testing::Test {
 protected:
  void SetUp() override {
    // The customer's group MEIA carries a discount of 15. Reason 1 (AMIGO) is not fixed, while
    // reasons 2 and 3 are fixed: one relative at 10, one absolute at 1,00.
    Database& db = f.server->database();
    db.exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana Souza','ana','MEIA')");
    db.exec("Insert into Grupo_Clientes (Codigo, Grupo, Desconto) values (99,'MEIA','15')");
    db.exec("Delete From Descontos");
    db.exec("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values (1,'AMIGO',0,'0','0,00')");
    db.exec("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values (2,'DEZ',1,'10','0,00')");
    db.exec("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values (3,'UM REAL',1,'0','1,00')");
    // Code 1 holds 10,00 of credit; code 2 is added with 0,00 and type "I".
    f.addCode("000000000001", "10,00");
    f.addCode("000000000002", "0,00", "I");
    // The fixture is expected to have opened a register; its number is kept to check ID_Caixa and
    // to close it later.
    register_ = f.server->cash().current();
    ASSERT_TRUE(f.server->cash().Caixa_Aberto_Atual());
  }

  // Runs a sale and waits for its end (a running code waits for the station).
  bool sell(const codes::SaleInput& input, codes::SaleRecord* record = nullptr, int limitMs = 1000) {
    bool finished = false, done = false;
    QObject receiver;
    codes::sell(f.context(), input, &receiver, [&](bool ok, const codes::SaleRecord& r) {
      finished = true;
      done = ok;
      if (record) *record = r;
    });
    waitFor(finished, limitMs);
    // A sale that never calls back fails here instead of passing as a refusal.
    EXPECT_TRUE(finished);
    return done;
  }
  bool withdraw(const codes::WithdrawalInput& input) {
    bool finished = false, done = false;
    QObject receiver;
    // The same wait as sell(), with a fixed one-second limit.
    codes::withdraw(f.context(), input, &receiver, [&](bool ok, const codes::SaleRecord&) { finished = true, done = ok; });
    waitFor(finished, 1000);
    return done;
  }
  // The latest sale row, by highest Codigo.
  Row saleRow() { return f.server->database().query("Select * From Venda_Codigos Order By Codigo Desc Limit 1").front(); }

  CodeFixture f;
  qint64 register_ = 0;
};

TEST_F(CodeSales, AWalkInSaleMarksTheCodeSoldAndPostsToTheRegister) {
  f.prompt.answer(true);
  // The input gives buyer, customer name, kind, code number and amount, optionally followed by a
  // discount flag, a discount amount and a reason; the number "1" selects code 000000000001.
  ASSERT_TRUE(sell({codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "10,00"}));
  const Row r = saleRow();
  EXPECT_EQ(r.text("Codigo_Acesso"), "000000000001");
  // A walk-in sale has no customer, so name and nick hold dashes and the discount reason has its
  // own dash placeholder.
  EXPECT_EQ(r.text("Nome"), "------");
  EXPECT_EQ(r.text("Nick"), "------");
  EXPECT_EQ(r.text("Valor"), "10,00");
  EXPECT_EQ(r.text("Desconto"), "0,00");
  EXPECT_EQ(r.text("Motivo_Desconto"), "-----------");
  EXPECT_FALSE(r.flag("Recarregamento"));
  EXPECT_TRUE(r.flag("Avulsa"));
  EXPECT_EQ(r.text("Data"), "14/03/2026");
  EXPECT_EQ(r.text("Hora"), "10:00:00");
  EXPECT_EQ(r.integer("ID_Caixa"), register_);
  EXPECT_EQ(f.field("000000000001", "Vendido"), "1");
  EXPECT_EQ(f.field("000000000001", "Vinculado"), "0");
  EXPECT_EQ(f.count("Select Count(*) From Links"), 0);
  // MsgBox26 is the confirmation answered yes and MsgBox12 the success message; one cash sound is
  // played.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmvenda_codigos/MsgBox26", "frmvenda_codigos/MsgBox12"}));
  EXPECT_EQ(f.sounds->played.size(), 1);
  // Sold: no longer offered to a new sale, offered to a walk-in recharge.
  EXPECT_TRUE(codes::offeredCodes(f.server->database(), codes::SaleKind::NewExpiring, codes::Buyer::WalkIn, "").empty());
  EXPECT_EQ(codes::offeredCodes(f.server->database(), codes::SaleKind::Recharge, codes::Buyer::WalkIn, "").size(), 1u);
}

TEST_F(CodeSales, ACustomerSaleWithADiscountLinksTheCode) {
  f.prompt.answer(true);
  codes::SaleRecord record;
  // Reason 1 is not fixed, so the typed 1,50 is taken as the discount.
  ASSERT_TRUE(sell({codes::Buyer::Customer, "Ana Souza", codes::SaleKind::NewPostPaid, "2", "5,00", true, "1,50", 1},
                   &record));
  const Row r = saleRow();
  EXPECT_EQ(r.text("Nome"), "Ana Souza");
  EXPECT_EQ(r.text("Nick"), "ana");
  EXPECT_FALSE(r.flag("Avulsa"));
  EXPECT_EQ(r.text("Desconto"), "1,50");
  EXPECT_EQ(r.text("Motivo_Desconto"), "AMIGO");
  // A customer sale links the code to the customer in Links and marks the code as linked.
  EXPECT_EQ(f.server->database().scalar("Select Nome From Links Where Codigo_Acesso='000000000002'").toString(), "Ana Souza");
  EXPECT_EQ(f.field("000000000002", "Vinculado"), "1");
  EXPECT_EQ(f.field("000000000002", "Vendido"), "1");

  // The receipt of that sale, numbered from inf.rcb.
  f.server->database().exec("Insert into Empresa (Codigo, Razao_Social, CGC, Endereco, Numero, Cidade, UF) values "
                            "(1,'Lan da Praça','12.345','Rua A','10','Recife','PE')");
  // The receipt is built from the Empresa row and from the sale record returned by the callback.
  const QStringList lines = receipts::Gerar_Recibo(f.server->database(), f.shop.shop(), f.clock, f.server->language(),
                                                   f.server->regional(), record);
  const QString text = lines.join('\n');
  EXPECT_TRUE(lines.front() == "Lan da Praça") << text.toStdString();
  EXPECT_TRUE(text.contains("Rua A, 10")) << text.toStdString();
  // The first receipt both of the day and overall, numbered from inf.rcb.
  EXPECT_TRUE(text.contains("00001 / 00001")) << text.toStdString();
  EXPECT_TRUE(text.contains("000000000002")) << text.toStdString();
  EXPECT_TRUE(text.contains("AMIGO")) << text.toStdString();
  // The net of the sale: 5,00 less 1,50.
  EXPECT_TRUE(text.contains("3,50")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString(80, '*')));
}

TEST_F(CodeSales, SalesAreRefusedWithTheirMessagesAndWriteNothing) {
  Database& db = f.server->database();
  // The customer now already has a linked code, which the post-paid case refuses with MsgBox16.
  db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000009')");
  f.addCode("000000000003", "1,00", "E", false, false, "S");
  // Each case gives its input, whether a yes is queued, and the message that must be shown last.
  // Only code 3's case passes validation and reaches the confirmation before MsgBox10.
  struct Case {
    codes::SaleInput input;
    bool confirm;
    const char* message;
  } cases[] = {
      {{codes::Buyer::Customer, " ", codes::SaleKind::NewExpiring, "1", "5"}, false, "frmvenda_codigos/MsgBox15"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "", "5"}, false, "frmvenda_codigos/MsgBox11"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "2", "5"}, false, "frmvenda_codigos/MsgBox11"},
      {{codes::Buyer::Customer, "Ana Souza", codes::SaleKind::NewPostPaid, "2", "5"}, false, "frmvenda_codigos/MsgBox16"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "5", true, "6", 1}, false, "frmvenda_codigos/MsgBox20"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "5", true, "1", 7}, false, "frmvenda_codigos/MsgBox21"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "3", "5"}, true, "frmvenda_codigos/MsgBox10"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::Recharge, "1", "0"}, false, "frmvenda_codigos/MsgBox11"},
  };
  // A dump taken before the cases shows afterwards that no refusal wrote anything.
  const QString before = dumpDatabase(db);
  for (const Case& c : cases) {
    f.prompt.clear();
    if (c.confirm) f.prompt.answer(true);
    EXPECT_FALSE(sell(c.input)) << c.message;
    EXPECT_EQ(f.prompt.shown().last(), QString::fromLatin1(c.message));
  }
  // Answered "no".
  f.prompt.clear();
  EXPECT_FALSE(sell({codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "5"}));
  EXPECT_EQ(dumpDatabase(db), before);
  EXPECT_TRUE(f.sounds->played.isEmpty());

  // An operator without permission 52 may give only fixed discounts.
  f.loginOperator("ana", {52});
  f.prompt.clear();
  // The non-fixed reason 1 is refused with MsgBox21.
  EXPECT_FALSE(sell({codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "5", true, "1", 1}));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmvenda_codigos/MsgBox21"});
  // The reason list then offers only the two fixed reasons.
  EXPECT_EQ(discounts::reasonList(db, f.server->operators()).size(), 2u);
  f.prompt.answer(true);
  // A fixed reason is still accepted with the typed 0,50.
  EXPECT_TRUE(sell({codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "5", true, "0,50", 2}));

  // No open register: nothing is sold.
  f.server->cash().close(register_, "ana", "");
  f.prompt.clear();
  EXPECT_FALSE(sell({codes::Buyer::Customer, "Ana Souza", codes::SaleKind::NewPostPaid, "2", "5"}));
  // Only the main form's MsgBox54 is shown, so the open-register check comes before the customer's
  // link check.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmprincipal_adm/MsgBox54"});
}

TEST_F(CodeSales, ARechargeOfACodeAtRestRaisesItsCredit) {
  // Code 5 holds 2,50, and the earlier sale row with Avulsa set gives it a walk-in sale.
  f.addCode("000000000005", "2,50", "E", true);
  f.server->database().exec("Insert into Venda_Codigos (Codigo, Codigo_Acesso, Avulsa) values (1,'000000000005',1)");
  f.prompt.answer(true);
  ASSERT_TRUE(sell({codes::Buyer::WalkIn, "", codes::SaleKind::Recharge, "5", "7,5"}));
  // 2,50 + 7,50; the typed "7,5" is stored as 7,50.
  EXPECT_EQ(f.field("000000000005", "Valor_Disponivel"), "10,00");
  EXPECT_TRUE(saleRow().flag("Recarregamento"));
  EXPECT_EQ(saleRow().text("Valor"), "7,50");
  // The code is not running on a station, so nothing is sent.
  EXPECT_TRUE(f.stations.sent.isEmpty());
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmvenda_codigos/MsgBox24", "frmvenda_codigos/MsgBox12"}));
  // The cash sound follows its switch.
  ini::write(f.shop.shop().configIni(), "Som", "Caixa Reg", "0");
  f.prompt.answer(true);
  ASSERT_TRUE(sell({codes::Buyer::WalkIn, "", codes::SaleKind::Recharge, "5", "1"}));
  EXPECT_EQ(f.sounds->played.size(), 1);
}

TEST_F(CodeSales, ARechargeOfARunningCodeWaitsForTheStation) {
  f.server->database().exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000001')");
  // stations.running maps the code to station index 1, whose state file is Micro02.dat in these
  // tests.
  f.stations.running.insert("000000000001", 1);
  ini::write(f.shop.path("Terminais/Micro02.dat"), "Info", "Créditos", "3,00");
  f.prompt.answer(true);
  ASSERT_TRUE(sell({codes::Buyer::Customer, "Ana Souza", codes::SaleKind::Recharge, "1", "5"}));
  // The station receives the amount in a carga message. Its file goes to 3,00 + 5,00 and the
  // code's credit to 10,00 + 5,00.
  EXPECT_EQ(f.stations.sent, QByteArrayList{"<carga>5,00</carga>"});
  EXPECT_EQ(ini::read(f.shop.path("Terminais/Micro02.dat"), "Info", "Créditos"), "8,00");
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), "15,00");
}

TEST_F(CodeSales, ASilentStationWithinFiveSecondsMeansNothingIsWritten) {
  f.server->database().exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000001')");
  f.stations.running.insert("000000000001", 1);
  // The station never answers, so the sale can only end when the wait times out.
  f.stations.answers = false;
  ini::write(f.shop.path("Terminais/Micro02.dat"), "Info", "Créditos", "3,00");
  const QString before = dumpDatabase(f.server->database());
  f.prompt.answer(true);
  QElapsedTimer waited;
  waited.start();
  // The 8-second limit leaves room for the wait of about five seconds; 4900 ms allows for timer
  // slack.
  EXPECT_FALSE(sell({codes::Buyer::Customer, "Ana Souza", codes::SaleKind::Recharge, "1", "5"}, nullptr, 8000));
  EXPECT_GE(waited.elapsed(), 4900);
  // MsgBox25 reports the timeout, and neither the database nor the station file changed.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmvenda_codigos/MsgBox24", "frmvenda_codigos/MsgBox25"}));
  EXPECT_EQ(dumpDatabase(f.server->database()), before);
  EXPECT_EQ(ini::read(f.shop.path("Terminais/Micro02.dat"), "Info", "Créditos"), "3,00");
}

TEST_F(CodeSales, AWaitWhoseWindowClosedEndsWithoutAWord) {
  // Station index 0 pairs with Micro01.dat.
  f.stations.running.insert("000000000001", 0);
  bool called = false;
  auto receiver = std::make_unique<QObject>();
  // Calls the online credit change directly, without a sale, and destroys the receiver at once.
  codes::changeCreditOnline(f.stations, f.server->regional(), "000000000001", 2, codes::CreditChange::Recharge,
                            receiver.get(), [&](bool) { called = true; });
  receiver.reset();
  bool never = false;
  waitFor(never, 200);  // the station confirms meanwhile
  EXPECT_FALSE(called);
  // With the receiver gone, the callback never runs and the station file is never written.
  EXPECT_FALSE(QFile::exists(f.shop.path("Terminais/Micro01.dat")));
}

TEST_F(CodeSales, AWithdrawalTakesCreditBackThroughTheRegister) {
  f.server->database().exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000001')");
  // 10,01 exceeds the code's 10,00 credit (MsgBox4). An empty customer name gives MsgBox2, and a
  // walk-in buyer gives MsgBox3.
  EXPECT_FALSE(withdraw({codes::Buyer::Customer, "Ana Souza", "1", "10,01"}));
  EXPECT_FALSE(withdraw({codes::Buyer::Customer, "", "1", "1"}));
  EXPECT_FALSE(withdraw({codes::Buyer::WalkIn, "", "1", "1"}));
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmretirar_creditos/MsgBox4", "frmretirar_creditos/MsgBox2",
                                           "frmretirar_creditos/MsgBox3"}));
  f.stations.running.insert("000000000001", 0);
  f.prompt.clear();
  f.prompt.answer(true);
  ASSERT_TRUE(withdraw({codes::Buyer::Customer, "Ana Souza", "1", "3"}));
  EXPECT_EQ(f.stations.sent, QByteArrayList{"<descarga>3,00</descarga>"});
  // The station file had no credit entry, so taking 3,00 leaves -3,00.
  EXPECT_EQ(ini::read(f.shop.path("Terminais/Micro01.dat"), "Info", "Créditos"), "-3,00");
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), "7,00");
  // The withdrawal is recorded as a negative sale in the open register.
  EXPECT_EQ(saleRow().text("Valor"), "-3,00");
  EXPECT_EQ(saleRow().integer("ID_Caixa"), register_);
  // MsgBox5 is the confirmation and MsgBox8 the success message.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmretirar_creditos/MsgBox5", "frmretirar_creditos/MsgBox8"}));
}

// Each money fault of the sale and withdrawal windows is refused before anything is sent to a
// station or written: signs and free text, a stored credit that is no number, amounts that would
// not fit the rows they go to.
TEST_F(CodeSales, MoneyThatCannotBeRecordedIsRefusedBeforeTheStationIsAsked) {
  Database& db = f.server->database();
  db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000001')");
  db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (2,'Ana Souza','000000000006')");
  db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (3,'Ana Souza','000000000007')");
  f.addCode("000000000006", "abc", "E", true, true);        // a damaged credit
  f.addCode("000000000007", "50000,00", "E", true, true);   // a large one
  // All three codes run on a station, so any case that passed validation would send a message;
  // none may.
  for (const char* code : {"000000000001", "000000000006", "000000000007"}) f.stations.running.insert(code, 1);
  const codes::Buyer customer = codes::Buyer::Customer;
  // A negative amount or discount, words, or a dot as decimal point give Valores/MsgBox1. A
  // discount above the amount gives MsgBox20 and the damaged stored credit MsgBox3. Totals too
  // large for the row give MsgBox2, whether 50000,00 + 60000,00 or 123.456,00 alone.
  struct Case {
    codes::SaleInput sale;
    const char* message;
  } sales[] = {
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "-10,00"}, "Valores/MsgBox1"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "10,00", true, "-5,00", 1}, "Valores/MsgBox1"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "dez reais"}, "Valores/MsgBox1"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "1.50"}, "Valores/MsgBox1"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "10,00", true, "12,00", 1}, "frmvenda_codigos/MsgBox20"},
      {{customer, "Ana Souza", codes::SaleKind::Recharge, "1", "-5"}, "Valores/MsgBox1"},
      {{customer, "Ana Souza", codes::SaleKind::Recharge, "6", "5"}, "Valores/MsgBox3"},
      {{customer, "Ana Souza", codes::SaleKind::Recharge, "7", "60.000,00"}, "Valores/MsgBox2"},
      {{codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "1", "123.456,00"}, "Valores/MsgBox2"},
  };
  struct Withdrawal {
    codes::WithdrawalInput input;
    const char* message;
  } withdrawals[] = {
      {{customer, "Ana Souza", "1", "-3"}, "Valores/MsgBox1"},
      {{customer, "Ana Souza", "6", "1"}, "Valores/MsgBox3"},
      {{customer, "Ana Souza", "7", "10.000,00"}, "Valores/MsgBox2"},  // "-10000,00" does not fit Valor
  };
  const QString before = dumpDatabase(db);
  for (const Case& c : sales) {
    f.prompt.clear();
    f.prompt.answer(true);
    EXPECT_FALSE(sell(c.sale)) << c.message;
    // value(0) requires the money message to be shown first, before any confirmation.
    EXPECT_EQ(f.prompt.shown().value(0), QString::fromLatin1(c.message)) << c.sale.amount.toStdString();
  }
  for (const Withdrawal& w : withdrawals) {
    f.prompt.clear();
    f.prompt.answer(true);
    EXPECT_FALSE(withdraw(w.input)) << w.message;
    EXPECT_EQ(f.prompt.shown().value(0), QString::fromLatin1(w.message)) << w.input.amount.toStdString();
  }
  // Nothing reached a station, and the dump matches the one taken before.
  EXPECT_TRUE(f.stations.sent.isEmpty());
  EXPECT_EQ(dumpDatabase(db), before);
  EXPECT_EQ(f.field("000000000006", "Valor_Disponivel"), "abc");  // never turned into NULL

  // The largest withdrawal that fits the sale row goes through.
  f.prompt.clear();
  f.prompt.answer(true);
  // Taken from the 50000,00 credit; the row stores -9999,99.
  EXPECT_TRUE(withdraw({customer, "Ana Souza", "7", "9.999,99"}));
  EXPECT_EQ(saleRow().text("Valor"), "-9999,99");
}

TEST_F(CodeSales, AStationsConfirmationIsRecordedAfterItsWindowClosed) {
  Database& db = f.server->database();
  db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000001')");
  f.stations.running.insert("000000000001", 1);
  ini::write(f.shop.path("Terminais/Micro02.dat"), "Info", "Créditos", "3,00");
  bool reported = false;
  f.prompt.answer(true);
  {
    // Each window is destroyed at the end of its block while the station is still being asked.
    QObject window;
    codes::sell(f.context(), {codes::Buyer::Customer, "Ana Souza", codes::SaleKind::Recharge, "1", "5"}, &window,
                [&](bool, const codes::SaleRecord&) { reported = true; });
  }  // the window closes while the station is asked
  // The withdrawal needs its own queued yes.
  f.prompt.answer(true);
  {
    QObject window;
    codes::withdraw(f.context(), {codes::Buyer::Customer, "Ana Souza", "1", "2"}, &window,
                    [&](bool, const codes::SaleRecord&) { reported = true; });
  }
  bool never = false;
  waitFor(never, 300);  // the station confirms both
  // Both messages reach the station in order and both sales are written. The code ends at 10 + 5 -
  // 2, and the station file at 3 + 5 - 2.
  EXPECT_EQ(f.stations.sent, (QByteArrayList{"<carga>5,00</carga>", "<descarga>2,00</descarga>"}));
  EXPECT_EQ(f.count("Select Count(*) From Venda_Codigos Where Codigo_Acesso='000000000001'"), 2);
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), "13,00");
  EXPECT_EQ(ini::read(f.shop.path("Terminais/Micro02.dat"), "Info", "Créditos"), "6,00");
  EXPECT_FALSE(reported) << "the closed window is not called back";
  // Only the two confirmations were shown; no success message followed either closed window.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmvenda_codigos/MsgBox24", "frmretirar_creditos/MsgBox5"}));
}

TEST_F(CodeSales, AWithdrawalLeavesNoCreditBelowZero) {
  Database& db = f.server->database();
  db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000001')");
  f.addCode("000000000008", "-1,50", "E", true);  // spent beyond its credit by a running use
  f.prompt.answer(true);
  // Only code 1 is linked to the customer, so the 4,00 comes off its 10,00.
  ASSERT_TRUE(withdraw({codes::Buyer::Customer, "Ana Souza", "1", "4"}));
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), "6,00");
  // Code 8's negative credit is expected to read 0,00 afterwards, though it was not the code
  // withdrawn from.
  EXPECT_EQ(f.field("000000000008", "Valor_Disponivel"), "0,00");
}

TEST_F(CodeSales, AQuickCodeIsCreatedAndSoldInOneStep) {
  f.prompt.answer(true);
  codes::SaleRecord record;
  // The quick-code input gives the number, the credit in padded form and two further settings. The
  // code is created padded to twelve digits with 3,00 of credit and sold in the same call.
  ASSERT_TRUE(codes::sellQuickCode(f.context(), {"321", "00003,00", "www", true},
                                   {codes::Buyer::WalkIn, "", codes::SaleKind::NewExpiring, "", "3,00"}, &record));
  EXPECT_EQ(f.field("000000000321", "Vendido"), "1");
  EXPECT_EQ(f.field("000000000321", "Valor_Disponivel"), "3,00");
  EXPECT_EQ(saleRow().text("Codigo_Acesso"), "000000000321");
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmcodigo_rapido/MsgBox13", "frmcodigo_rapido/MsgBox15"}));
  f.prompt.clear();
  // Number 321 now exists, so it is refused with MsgBox4.
  EXPECT_FALSE(codes::sellQuickCode(f.context(), {"321", "1", "www", true}, {}, nullptr));
  // A customer buyer with no name is refused with MsgBox10, and code 322 is not created, so
  // validation runs before the code is made.
  EXPECT_FALSE(codes::sellQuickCode(f.context(), {"322", "1", "www", true}, {codes::Buyer::Customer, ""}, nullptr));
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmcodigo_rapido/MsgBox4", "frmcodigo_rapido/MsgBox10"}));
  EXPECT_FALSE(codes::Codigo_Existente(f.server->database(), "000000000322"));
}

TEST_F(CodeSales, DiscountLookups) {
  Database& db = f.server->database();
  const RegionalFormat& regional = f.server->regional();
  // DEZ takes 10 % of 7,35, which is 0,735, expected as 0,74. UM REAL gives its fixed 1,00. AMIGO
  // is not fixed and yields 0.
  EXPECT_DOUBLE_EQ(discounts::fixedDiscount(db, 2, 7.35, regional), 0.74);
  EXPECT_DOUBLE_EQ(discounts::fixedDiscount(db, 3, 7.35, regional), 1.00);
  EXPECT_DOUBLE_EQ(discounts::fixedDiscount(db, 1, 7.35, regional), 0);
  EXPECT_EQ(discounts::Validar_Motivo(db, 2), "DEZ");
  // An unknown reason code yields an empty name.
  EXPECT_EQ(discounts::Validar_Motivo(db, 8), "");
  // The customer's group MEIA gives 15; a name with no customer gives 0.
  EXPECT_DOUBLE_EQ(discounts::groupDiscount(db, "Ana Souza", regional), 15);
  EXPECT_DOUBLE_EQ(discounts::groupDiscount(db, "Ninguém", regional), 0);
  // With no restricted operator logged in, all three reasons are listed.
  EXPECT_EQ(discounts::reasonList(db, f.server->operators()).size(), 3u);
}

TEST_F(CodeSales, ReceiptNumbersRestartEachDayAndKeepTheirTotal) {
  const RegionalFormat& regional = f.server->regional();
  // ofDay counts the receipts of the current day and total counts all receipts, both kept in
  // inf.rcb.
  EXPECT_EQ(receipts::nextNumber(f.shop.shop(), f.clock, regional).ofDay, 1);
  const ReceiptNumber second = receipts::nextNumber(f.shop.shop(), f.clock, regional);
  EXPECT_EQ(second.ofDay, 2);
  EXPECT_EQ(second.total, 2);
  // A new day restarts ofDay at 1 while total goes on to 3, and inf.rcb's Recibo/Data holds the
  // new day.
  f.clock.set(QDateTime(QDate(2026, 3, 15), QTime(8, 0)));
  const ReceiptNumber next = receipts::nextNumber(f.shop.shop(), f.clock, regional);
  EXPECT_EQ(next.ofDay, 1);
  EXPECT_EQ(next.total, 3);
  EXPECT_EQ(ini::read(f.shop.path("inf.rcb"), "Recibo", "Data"), "15/03/2026");
}

}  // namespace
