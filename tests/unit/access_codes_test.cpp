/*
 * Unit tests for access codes: text checks, padding and generation as plain functions, then
 * creating, renaming, editing, retyping, freeing and linking codes in a shop database. The
 * database cases share a CodeFixture that supplies the context, a prompt that records each message
 * key and can be given an answer, and helpers to add codes and read single fields. Failure cases
 * check the one exact prompt key shown and often compare a database dump taken before with one
 * taken after, so a refusal that writes anything fails. The draws helper feeds fixed random values
 * so generated and series codes can be predicted.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "charging/access_codes/code_commands.h"
#include "charging/access_codes/code_creation.h"
#include "charging/access_codes/code_editing.h"
#include "charging/access_codes/code_lookups.h"
#include "charging/access_codes/code_text.h"
#include "store/config/ini_file.h"
#include "support/code_fixture.h"
#include "support/shop_database.h"

namespace {

// Draws that return the given values in turn (and 0 afterwards).
access_code::RandomDraw draws(std::deque<double> values) {
  // The queue sits behind a shared_ptr captured by value, so every copy of the returned draw pops
  // from the same queue and the values come out in order.
  auto queue = std::make_shared<std::deque<double>>(std::move(values));
  return [queue] {
    // An exhausted or empty queue yields 0.0, so draws({}) is a draw that always returns zero.
    if (queue->empty()) return 0.0;
    const double v = queue->front();
    queue->pop_front();
    return v;
  };
}

// The cases show the padding rule: surrounding spaces are trimmed, and the result is left-filled
// with zeros to 12 characters. Letters pass, empty input is Empty but still pads to all zeros, and
// an apostrophe or a 13th character is Invalid, so padding is not checked there.
TEST(CodeText, TypedCodesArePaddedAndCheckedBeforeAnyDatabaseAccess) {
  struct Case {
    const char* typed;
    access_code::TypedCode check;
    const char* padded;
  } cases[] = {
      {"12", access_code::TypedCode::Ok, "000000000012"},
      {"4711", access_code::TypedCode::Ok, "000000004711"},
      {" 4711 ", access_code::TypedCode::Ok, "000000004711"},
      {"ABC123456789", access_code::TypedCode::Ok, "ABC123456789"},
      {"", access_code::TypedCode::Empty, "000000000000"},
      {"12'; DROP", access_code::TypedCode::Invalid, nullptr},
      {"1234567890123", access_code::TypedCode::Invalid, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(access_code::check(QString::fromUtf8(c.typed)), c.check) << c.typed;
    if (c.padded) {
      EXPECT_EQ(access_code::padded(QString::fromUtf8(c.typed)), QString::fromUtf8(c.padded)) << c.typed;
    }
  }
  // With the flag set every one of the 12 characters is masked; without it the code is returned
  // unchanged.
  EXPECT_EQ(access_code::shown("000000004711", true), "************");
  EXPECT_EQ(access_code::shown("000000004711", false), "000000004711");
}

TEST(CodeText, TheGeneratorWritesTheChosenNumberOfDigits) {
  EXPECT_EQ(access_code::generate(4, draws({0.3817})), "3817");
  EXPECT_EQ(access_code::generate(4, draws({0.00005})), "0000");  // 0.49995 rounds to 0, written as 4 digits
  // 0.0000042 with 6 digits scales to 4.2, rounds to 4 and is written with leading zeros as
  // "000004".
  EXPECT_EQ(access_code::generate(6, draws({0.0000042})), "000004");
  // For these digit counts the code always comes out as 12 digits. The system source is used
  // because the values do not matter, so only the length and the digit characters are checked.
  for (int digits : {0, 12, 13, -1}) {
    const QString code = access_code::generate(digits, access_code::systemRandom());
    EXPECT_EQ(code.size(), 12) << digits;
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); })) << code.toStdString();
  }
  // A 4-digit generated code becomes the stored 12-character form by the same padding as a typed
  // one.
  EXPECT_EQ(access_code::padded(access_code::generate(4, draws({0.3817}))), "000000003817");
}

class AccessCodes : public ::testing::Test {
 protected:
  CodeFixture f;
};

TEST_F(AccessCodes, ASingleCodeIsStoredPaddedWithTheTypedCreditAndType) {
  QString stored, highest;
  // The input is code, credit, URL and a type flag. The credit "  10,5" is trimmed and stored with
  // two comma decimals as "10,50". The flag true gives type "E", and the creation date comes from
  // the fixture clock.
  ASSERT_TRUE(codes::createSingle(f.context(), {"12", "  10,5", "www.loja.com", true}, &stored, &highest));
  EXPECT_EQ(stored, "000000000012");
  EXPECT_EQ(f.field("000000000012", "status"), "N");
  EXPECT_EQ(f.field("000000000012", "Valor_Disponivel"), "10,50");
  EXPECT_EQ(f.field("000000000012", "Tipo_Codigo"), "E");
  EXPECT_EQ(f.field("000000000012", "Data_Criacao"), "14/03/2026");
  EXPECT_EQ(f.field("000000000012", "Vendido"), "0");
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmsimples/MsgBox6"});
  // An empty credit is stored as "0,00", and the flag false gives type "I".
  EXPECT_TRUE(codes::createSingle(f.context(), {"4711", "", "x", false}, &stored, &highest));
  EXPECT_EQ(f.field("000000004711", "Tipo_Codigo"), "I");
  EXPECT_EQ(f.field("000000004711", "Valor_Disponivel"), "0,00");
}

// Each case fails a different check and shows exactly one message: an empty code, an apostrophe, a
// blank URL, a code stored with status "S" and a plain existing code. The two existing codes get
// different messages.
TEST_F(AccessCodes, ASingleCodeIsRefusedInOrderAndNothingIsWritten) {
  f.addCode("000000000007", "1,00", "E", false, false, "S");
  f.addCode("000000000900", "1,00");
  struct Case {
    codes::NewCode input;
    const char* message;
  } cases[] = {
      {{"", "1", "www", true}, "frmsimples/MsgBox8"},
      {{"12'--", "1", "www", true}, "frmsimples/MsgBox3"},
      {{"13", "1", " ", true}, "frmsimples/MsgBox4"},
      {{"7", "1", "www", true}, "frmsimples/MsgBox5"},
      {{"900", "1", "www", true}, "frmsimples/MsgBox7"},
  };
  // The dump taken here is compared after all the refusals to prove that none of them wrote a row.
  const QString before = dumpDatabase(f.server->database());
  for (const Case& c : cases) {
    f.prompt.clear();
    QString stored, highest;
    EXPECT_FALSE(codes::createSingle(f.context(), c.input, &stored, &highest));
    EXPECT_EQ(f.prompt.shown(), QStringList{QString::fromLatin1(c.message)}) << c.message;
  }
  EXPECT_EQ(dumpDatabase(f.server->database()), before);
}

// The context copies every member of the shop context but the database, which has no tables. A
// refused apostrophe therefore shows that the check runs before any statement. The last call
// proves that a valid code does reach this database and throws.
TEST_F(AccessCodes, AnApostropheIsRefusedBeforeAnyDatabaseAccess) {
  // A database without tables: any statement would fail.
  Database empty(f.shop.path("vazio.db"));
  const CodeContext shop = f.context();
  const CodeContext context{empty,        shop.clock,  shop.regional, shop.settings, shop.language, shop.permissions,
                            shop.activity, shop.prompt, shop.cash,     shop.sounds,   shop.running};
  QString stored, highest;
  EXPECT_FALSE(codes::createSingle(context, {"12' OR '1'='1", "1", "www", true}, &stored, &highest));
  EXPECT_FALSE(codes::renameCode(context, "1", "2'"));
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmsimples/MsgBox3", "frmalterar_codigo_acesso/MsgBox3"}));
  EXPECT_THROW(codes::createSingle(context, {"12", "1", "www", true}, &stored, &highest), DatabaseError);
}

TEST_F(AccessCodes, ASequentialSeriesSkipsAndCountsExistingCodes) {
  f.addCode("000000000003", "1,00");
  // Answering yes lets the series go ahead past its question; without an answer the series stops,
  // as the last case of the next test shows.
  f.prompt.answer(true);
  codes::SeriesResult result;
  // Quantity 5 counts the numbers tried from start 1, not the codes made. Code 3 already exists,
  // so codes 1, 2, 4 and 5 are created and 3 is skipped with its old credit kept.
  ASSERT_TRUE(codes::createSeries(f.context(), {"5", false, 4, "1", "", "2,00", "www", true}, draws({}), &result));
  EXPECT_EQ(result.created, 4);
  EXPECT_EQ(result.skipped, 1);
  for (const char* code : {"000000000001", "000000000002", "000000000004", "000000000005"})
    EXPECT_EQ(f.field(code, "Valor_Disponivel"), "2,00") << code;
  EXPECT_EQ(f.field("000000000003", "Valor_Disponivel"), "1,00");
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmvarios/MsgBox6", "frmvarios/MsgBox8"}));

  // Again: every code exists now.
  f.prompt.clear();
  f.prompt.answer(true);
  // Rerunning the same series finds all five numbers taken, so nothing is created and the last
  // message changes from MsgBox8 to MsgBox7.
  ASSERT_TRUE(codes::createSeries(f.context(), {"5", false, 4, "1", "", "2,00", "www", true}, draws({}), &result));
  EXPECT_EQ(result.created, 0);
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmvarios/MsgBox6", "frmvarios/MsgBox7"}));
}

TEST_F(AccessCodes, ASeriesWithAFixedPartAndChecks) {
  f.prompt.answer(true);
  // A code is the fixed part followed by the number padded to the chosen digits. Fixed part "99"
  // with 3 digits from 7 gives "99007" and "99008", padded to 12. A null result pointer is
  // accepted.
  ASSERT_TRUE(codes::createSeries(f.context(), {"2", false, 3, "7", "99", "0", "www", false}, draws({}), nullptr));
  EXPECT_EQ(f.field("000000099007", "Tipo_Codigo"), "I");
  EXPECT_EQ(f.field("000000099008", "Tipo_Codigo"), "I");

  struct Case {
    codes::SeriesInput input;
    const char* message;
  } cases[] = {
      {{"", false, 4, "1", "", "0", "www", true}, "frmvarios/MsgBox1"},
      {{"3", false, 4, "1", "", "0", "", true}, "frmvarios/MsgBox2"},
      {{"3", false, 12, "999999999998", "", "0", "www", true}, "frmvarios/MsgBox3"},
      {{"3", false, 4, "", "", "0", "www", true}, "frmvarios/MsgBox4"},
      {{"3", true, 4, "1'", "", "0", "www", true}, "frmvarios/MsgBox5"},
  };
  for (const Case& c : cases) {
    f.prompt.clear();
    EXPECT_FALSE(codes::createSeries(f.context(), c.input, draws({}), nullptr));
    EXPECT_EQ(f.prompt.shown(), QStringList{QString::fromLatin1(c.message)}) << c.message;
  }
  // Answered "no": nothing is made.
  f.prompt.clear();
  // A random series with an empty start passes the checks. With no answer set it stops at the
  // question, and the count shows only the two codes from the first series.
  EXPECT_FALSE(codes::createSeries(f.context(), {"3", true, 4, "", "", "0", "www", true}, draws({}), nullptr));
  EXPECT_EQ(f.count("Select Count(*) From Codigo_Acesso Where Codigo_Acesso <> '0'"), 2);
}

TEST_F(AccessCodes, ARandomSeriesNeverStoresACodeTwice) {
  f.addCode("000000003817", "1,00");
  f.prompt.answer(true);
  // The first draw clashes with the stored code, the second with the first new one; each clash
  // adds 15 x the next draw (0.2 -> 3) and checks again.
  codes::SeriesResult result;
  // Trace: 0.3817 gives 3817, which is taken, so 15 x 0.2 = 3 is added and 3820 is stored. The
  // second code draws 3817 again, then 3820 (just created), then 3823. This uses all five draws.
  ASSERT_TRUE(codes::createSeries(f.context(), {"2", true, 4, "", "", "1", "www", true},
                                  draws({0.3817, 0.2, 0.3817, 0.2, 0.2}), &result));
  EXPECT_EQ(result.created, 2);
  EXPECT_EQ(f.field("000000003820", "Valor_Disponivel"), "1,00");
  EXPECT_EQ(f.field("000000003823", "Valor_Disponivel"), "1,00");
  EXPECT_EQ(f.count("Select Count(*) From Codigo_Acesso Where Codigo_Acesso <> '0'"), 3);
}

TEST_F(AccessCodes, ARenameReachesEveryTableInOneStep) {
  Database& db = f.server->database();
  f.addCode("000000000050", "3,00");
  db.exec("Insert into Log (Codigo_Acesso, status) values ('000000000050','N')");
  db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana','000000000050')");
  db.exec("Insert into Monitor_Impressao (Codigo, Codigo_Acesso) values (1,'000000000050')");
  db.exec("Insert into Venda_Codigos (Codigo, Codigo_Acesso) values (1,'000000000050')");
  db.exec("Insert into Lista_Espera (Codigo, Codigo_Acesso) values (1,'000000000050')");
  db.exec("Insert into Clientes_Bloqueados (Codigo, Codigo_Acesso) values (1,'000000000050')");
  f.addCode("000000000060", "1,00");

  // Renaming onto an existing code is refused with MsgBox1. The next call is refused for its
  // apostrophe.
  EXPECT_FALSE(codes::renameCode(f.context(), "50", "60"));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmalterar_codigo_acesso/MsgBox1"});
  EXPECT_FALSE(codes::renameCode(f.context(), "50", "6'0"));

  ASSERT_TRUE(codes::renameCode(f.context(), "50", "77"));
  for (const char* table : {"Codigo_Acesso", "Log", "Links", "Monitor_Impressao", "Venda_Codigos", "Lista_Espera",
                            "Clientes_Bloqueados"}) {
    // After the rename each table holds exactly one row under the new code and none under the old
    // one.
    EXPECT_EQ(f.count(QStringLiteral("Select Count(*) From %1 Where Codigo_Acesso='000000000077'").arg(table)), 1) << table;
    EXPECT_EQ(f.count(QStringLiteral("Select Count(*) From %1 Where Codigo_Acesso='000000000050'").arg(table)), 0) << table;
  }
  EXPECT_TRUE(f.prompt.showed("frmalterar_codigo_acesso/MsgBox2"));
}

TEST_F(AccessCodes, EditingOneCodeAndARange) {
  f.addCode("000000000001", "1,00");
  f.addCode("000000000002", "2,00", "E", false, false, "S");
  f.addCode("000000000003", "3,00");
  f.addCode("000000000004", "4,00");
  // Refused in turn: code 2 with status "S", a missing code 99, and an empty URL.
  EXPECT_FALSE(codes::saveCode(f.context(), {"2", "9", "www", true}));
  EXPECT_FALSE(codes::saveCode(f.context(), {"99", "9", "www", true}));
  EXPECT_FALSE(codes::saveCode(f.context(), {"1", "9", "", true}));
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmalterar_codigos/MsgBox6", "frmalterar_codigos/MsgBox5",
                                           "frmalterar_codigos/MsgBox4"}));
  // Saving trims and formats the credit, so "   12,5" becomes "12,50", and the false flag turns
  // the type to "I".
  ASSERT_TRUE(codes::saveCode(f.context(), {"1", "   12,5", "novo", false}));
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), "12,50");
  EXPECT_EQ(f.field("000000000001", "URL"), "novo");
  EXPECT_EQ(f.field("000000000001", "Tipo_Codigo"), "I");

  // From code 2, two codes: the URL and type change, the credit stays.
  int changed = 0;
  // The input is start, count, then a change flag and value for credit, URL and type. Code 2 is
  // changed although its status is "S".
  ASSERT_TRUE(codes::changeRange(f.context(), {"2", "2", false, "", true, "site", true, false}, &changed));
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(f.field("000000000002", "URL"), "site");
  EXPECT_EQ(f.field("000000000003", "Tipo_Codigo"), "I");
  EXPECT_EQ(f.field("000000000003", "Valor_Disponivel"), "3,00");
  EXPECT_EQ(f.field("000000000004", "URL"), "www");
  // Starting at 3 with count 10 changes only codes 3 and 4, the only ones present, so changed is
  // 2.
  ASSERT_TRUE(codes::changeRange(f.context(), {"3", "10", true, "5", false, "", false, true}, &changed));
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(f.field("000000000004", "Valor_Disponivel"), "5,00");

  f.prompt.clear();
  // Refused in turn: empty count, no field chosen to change, a blank URL with the URL chosen, and
  // a missing start code 88.
  EXPECT_FALSE(codes::changeRange(f.context(), {"1", "", true, "5", false, "", false, true}));
  EXPECT_FALSE(codes::changeRange(f.context(), {"1", "2", false, "5", false, "", false, true}));
  EXPECT_FALSE(codes::changeRange(f.context(), {"1", "2", false, "", true, " ", false, true}));
  EXPECT_FALSE(codes::changeRange(f.context(), {"88", "2", true, "5", false, "", false, true}));
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmalterar_em_serie/MsgBox3", "frmalterar_em_serie/MsgBox4",
                                           "frmalterar_em_serie/MsgBox5", "frmalterar_em_serie/MsgBox6"}));
}

TEST_F(AccessCodes, TypeChangeNeedsPermission48AndACodeAtRest) {
  f.addCode("000000000001", "4,00");
  f.addCode("000000000002", "4,00", "I", false, false, "S");
  f.addCode("000000000003", "4,00", "I");
  // Code 3 is put in the fixture's running map so the type change sees it as in use.
  f.stations.running.insert("000000000003", 0);

  // An operator logged in with 48 in its list is refused at once, and the type is left as it was.
  f.loginOperator("ana", {48});
  EXPECT_FALSE(codes::Alterar_Tipo_Codigo(f.context(), "1"));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmprincipal_adm/MsgBox22"});
  EXPECT_EQ(f.field("000000000001", "Tipo_Codigo"), "E");

  // With an empty list the checks go on. Code 2 (status "S") and the running code 3 are refused,
  // and code 1 asks MsgBox25. Only the yes answer stores type "I" and shows MsgBox27.
  f.loginOperator("bia", {});
  f.prompt.clear();
  EXPECT_FALSE(codes::Alterar_Tipo_Codigo(f.context(), "2"));
  EXPECT_FALSE(codes::Alterar_Tipo_Codigo(f.context(), "3"));
  EXPECT_FALSE(codes::Alterar_Tipo_Codigo(f.context(), "1"));  // answered no
  f.prompt.answer(true);
  EXPECT_TRUE(codes::Alterar_Tipo_Codigo(f.context(), "1"));
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmprincipal_adm/MsgBox23", "frmprincipal_adm/MsgBox24",
                                           "frmprincipal_adm/MsgBox25", "frmprincipal_adm/MsgBox25",
                                           "frmprincipal_adm/MsgBox27"}));
  EXPECT_EQ(f.field("000000000001", "Tipo_Codigo"), "I");
}

TEST_F(AccessCodes, FreeingAStuckCodeAndLinkingOne) {
  Database& db = f.server->database();
  f.addCode("000000000001", "4,00", "E", false, false, "S");
  db.exec("Insert into Log (Codigo_Acesso, status) values ('000000000001','S')");
  f.prompt.answer(true);
  // Freeing with a yes answer sets the code's status to "N" and also clears the Log rows with
  // status "S".
  ASSERT_TRUE(codes::Alterar_Status_Codigo(f.context(), "1"));
  EXPECT_EQ(f.field("000000000001", "status"), "N");
  EXPECT_EQ(f.count("Select Count(*) From Log Where Status='S'"), 0);

  ASSERT_TRUE(codes::Vincular_Codigo(f.context(), "1", "Ana"));
  EXPECT_EQ(codes::linkedCustomer(db, "000000000001"), "Ana");
  const codes::Situacao s = codes::Retornar_Situacao_Codigo(db, "000000000001");
  EXPECT_TRUE(s.vendido && s.vinculado);
  // A code already linked to Ana is refused for Bia with MsgBox11.
  EXPECT_FALSE(codes::Vincular_Codigo(f.context(), "1", "Bia"));
  EXPECT_TRUE(f.prompt.showed("frmvincular_codigo/MsgBox11"));
  EXPECT_EQ(codes::Retornar_Tipo_Codigo(db, "000000000001"), "E");
  EXPECT_EQ(codes::Retornar_Status_Codigo(db, "000000000001"), "N");
  EXPECT_FALSE(codes::Codigo_Existente(db, "000000000002"));
}

// A code's credit is an amount the shop can store: signs, text and too many digits are refused
// in every window that sets one, and nothing is written.
TEST_F(AccessCodes, CreditsThatAreNoPlainAmountAreRefusedEverywhere) {
  f.addCode("000000000001", "1,00");
  Database& db = f.server->database();
  const QString before = dumpDatabase(db);
  QString stored, highest;
  struct Case {
    std::function<bool()> run;
    const char* message;
  } cases[] = {
      {[&] { return codes::createSingle(f.context(), {"5", "-5,00", "www", true}, &stored, &highest); }, "Valores/MsgBox1"},
      {[&] { return codes::createSingle(f.context(), {"5", "cinco", "www", true}, &stored, &highest); }, "Valores/MsgBox1"},
      {[&] { return codes::createSingle(f.context(), {"5", "123.456,00", "www", true}, &stored, &highest); }, "Valores/MsgBox2"},
      {[&] { return codes::saveCode(f.context(), {"1", "-1", "www", true}); }, "Valores/MsgBox1"},
      {[&] { return codes::changeRange(f.context(), {"1", "2", true, "-3", false, "", false, true}); }, "Valores/MsgBox1"},
      {[&] {
         // Only quantity, start, credit and URL are set; the other members keep their default
         // values.
         codes::SeriesInput series;
         series.quantity = "2";
         series.start = "10";
         series.credit = "1.50";  // "." groups thousands here
         series.url = "www";
         return codes::createSeries(f.context(), series, draws({}), nullptr);
       },
       "Valores/MsgBox1"},
  };
  for (const Case& c : cases) {
    f.prompt.clear();
    EXPECT_FALSE(c.run()) << c.message;
    EXPECT_EQ(f.prompt.shown(), QStringList{QString::fromLatin1(c.message)});
  }
  // Every case above was refused without a write, so the dump must match the one taken at the
  // start.
  EXPECT_EQ(dumpDatabase(db), before);
}

}  // namespace
