/*
 * Tests the customer-group and discount-reason rules in groups::. It covers adding, editing and
 * removing groups and reasons through a GroupContext built from the fixture's database, prompt and
 * regional format. Every refusal case goes through expectRefused, which snapshots the whole
 * database, runs the action and checks three things: it returned false, the first message shown
 * was the expected key, and nothing changed. A confirmation is passed by queuing a yes answer on
 * the fixture's prompt before the call that asks for it. SetUp clears Descontos above code 0, so
 * reason codes and listings start from a known state.
 */
#include <gtest/gtest.h>

#include "charging/groups/customer_groups.h"
#include "support/code_fixture.h"
#include "support/shop_database.h"

namespace {

class CustomerGroups : public ::testing::Test {
 protected:
  // Only rows with Codigo above 0 are deleted, so reason codes 1, 2 and 3 are free for the reason
  // test.
  void SetUp() override { f.server->database().exec("Delete From Descontos Where Codigo > 0"); }
  // Built again on each call from the fixture's database, prompt and regional format, which every
  // groups:: function takes together.
  groups::GroupContext context() { return {f.server->database(), f.prompt, f.server->regional()}; }
  // Looks up a group's key by its stored name. A missing group gives a null scalar, and toLongLong
  // turns that into 0.
  qint64 groupCode(const char* name) {
    return f.server->database().scalar("Select Codigo From Grupo_Clientes Where Grupo=?", {QString::fromLatin1(name)}).toLongLong();
  }
  // Runs `action`, which must refuse with exactly `key` and write nothing.
  void expectRefused(const char* key, const std::function<bool()>& action) {
    // A snapshot of every table, compared afterwards, proves that a refused action wrote nothing
    // anywhere.
    const QString before = dumpDatabase(f.server->database());
    // Clearing first makes value(0) the first message of this action, not one left over from an
    // earlier call.
    f.prompt.clear();
    EXPECT_FALSE(action()) << key;
    // value(0) is an empty string when nothing was shown, so a refusal without any message also
    // fails here.
    EXPECT_EQ(f.prompt.shown().value(0), QString::fromLatin1(key));
    EXPECT_EQ(dumpDatabase(f.server->database()), before) << key;
  }
  CodeFixture f;
};

TEST_F(CustomerGroups, GroupsAreCheckedAddedAndEdited) {
  // The name has spaces around it, yet the count below finds it as 'CLUBE' with Desconto '10'.
  // Names are therefore stored trimmed, and this group is the one the duplicate case collides
  // with.
  ASSERT_TRUE(groups::addGroup(context(), QStringLiteral(" CLUBE "), QStringLiteral("10")));
  // Each case pairs one bad input with the message it must raise: a blank name, the reserved
  // "nenhum" in lower case, a 31-character name, an empty percentage, 101, -1 or "dez" (all
  // MsgBox5), and the existing CLUBE.
  const struct {
    const char* key;
    const char* name;
    const char* percentage;
  } refused[] = {{"frmtipodecliente/MsgBox1", "  ", "10"},        {"frmtipodecliente/MsgBox2", "nenhum", "10"},
                 {"frmtipodecliente/MsgBox3", "A123456789012345678901234567890", "5"},
                 {"frmtipodecliente/MsgBox4", "MEIA", ""},       {"frmtipodecliente/MsgBox5", "MEIA", "101"},
                 {"frmtipodecliente/MsgBox5", "MEIA", "-1"},     {"frmtipodecliente/MsgBox5", "MEIA", "dez"},
                 {"frmtipodecliente/MsgBox6", "CLUBE", "5"}};
  for (const auto& r : refused)
    expectRefused(r.key, [&] { return groups::addGroup(context(), QString::fromUtf8(r.name), QString::fromUtf8(r.percentage)); });
  // Still exactly one CLUBE row after all refusals, so the duplicate attempt added nothing.
  EXPECT_EQ(f.count("Select Count(*) From Grupo_Clientes Where Grupo='CLUBE' And Desconto='10'"), 1);

  Database& db = f.server->database();
  // These member rows in Clientes and Milhagem store the group name, so a rename has to reach
  // them.
  db.exec("Insert into Clientes (Codigo, Nome, Grupo) values (1,'Ana','CLUBE')");
  db.exec("Insert into Milhagem (Codigo, Milhagem, Grupo) values (1,'OURO','CLUBE')");
  // Code 0 names no group and is refused with MsgBox7.
  expectRefused("frmtipodecliente/MsgBox7", [&] { return groups::editGroup(context(), 0, "CLUBE", "5"); });
  // With no yes answer queued, the MsgBox8 prompt counts as declined, and the rename is refused
  // with no change.
  expectRefused("frmtipodecliente/MsgBox8", [&] { return groups::editGroup(context(), groupCode("CLUBE"), "PREMIUM", "5"); });
  f.prompt.answer(true);
  ASSERT_TRUE(groups::editGroup(context(), groupCode("CLUBE"), QStringLiteral("PREMIUM"), QStringLiteral("5")));
  // The confirmed rename reached the member rows in Clientes and Milhagem as well as the group
  // row, together with the new discount.
  EXPECT_EQ(db.scalar("Select Grupo From Clientes Where Nome='Ana'").toString(), u"PREMIUM");
  EXPECT_EQ(db.scalar("Select Grupo From Milhagem").toString(), u"PREMIUM");
  EXPECT_EQ(db.scalar("Select Desconto From Grupo_Clientes Where Grupo='PREMIUM'").toString(), u"5");
}

TEST_F(CustomerGroups, RemovingAGroupMovesItsMembersToNoneAndDropsItsTiers) {
  Database& db = f.server->database();
  groups::addGroup(context(), QStringLiteral("CLUBE"), QStringLiteral("10"));
  groups::addGroup(context(), QStringLiteral("MEIA"), QStringLiteral("50"));
  db.exec("Insert into Clientes (Codigo, Nome, Grupo) values (1,'Ana','CLUBE')");
  db.exec("Insert into Clientes (Codigo, Nome, Grupo) values (2,'Bia','MEIA')");
  db.exec("Insert into Milhagem (Codigo, Milhagem, Grupo) values (1,'OURO','CLUBE')");
  db.exec("Insert into Milhagem_Creditos (Codigo, Milhagem, Grupo) values (1,'BONUS','CLUBE')");
  // An empty selection is refused with MsgBox12 before anything is asked.
  expectRefused("frmtipodecliente/MsgBox12", [&] { return groups::removeGroups(context(), {}); });
  // Without a queued yes, the MsgBox13 confirmation ends the removal with nothing deleted.
  expectRefused("frmtipodecliente/MsgBox13", [&] { return groups::removeGroups(context(), {groupCode("CLUBE")}); });
  f.prompt.answer(true);
  ASSERT_TRUE(groups::removeGroups(context(), {groupCode("CLUBE")}));
  EXPECT_TRUE(f.prompt.showed("frmtipodecliente/MsgBox15"));
  // Ana's group was removed, so she falls back to NENHUM. Bia's MEIA group was not selected and
  // stays.
  EXPECT_EQ(db.scalar("Select Grupo From Clientes Where Nome='Ana'").toString(), u"NENHUM");
  EXPECT_EQ(db.scalar("Select Grupo From Clientes Where Nome='Bia'").toString(), u"MEIA");
  // The mileage tier and credit rows tied to the removed group are deleted along with it.
  EXPECT_EQ(f.count("Select Count(*) From Milhagem"), 0);
  EXPECT_EQ(f.count("Select Count(*) From Milhagem_Creditos"), 0);
  EXPECT_EQ(f.count("Select Count(*) From Grupo_Clientes Where Grupo='CLUBE'"), 0);
}

TEST_F(CustomerGroups, ReasonsAreCheckedAndStoredWithTheirFixedValue) {
  using groups::FixedKind;
  // A reason is code, name, fixed kind and value. The None kind leaves the value empty.
  ASSERT_TRUE(groups::addReason(context(), {"1", "AMIGO", FixedKind::None, ""}));
  ASSERT_TRUE(groups::addReason(context(), {"2", "DEZ", FixedKind::Relative, "10"}));
  ASSERT_TRUE(groups::addReason(context(), {"3", "UM REAL", FixedKind::Absolute, "1"}));
  const auto reasons = groups::listReasons(f.server->database());
  ASSERT_EQ(reasons.size(), 3u);
  EXPECT_FALSE(reasons[0].fixo);
  // Traced: a reason with no fixed value lists 0.00 on both sides. A relative value keeps its
  // text, "10". An absolute value is written in the regional format, so 1 becomes 1,00, while the
  // unused side stays 0.00.
  EXPECT_EQ(reasons[0].relativo + u'/' + reasons[0].absoluto, u"0.00/0.00");
  EXPECT_EQ(reasons[1].relativo + u'/' + reasons[1].absoluto, u"10/0.00");
  EXPECT_EQ(reasons[2].relativo + u'/' + reasons[2].absoluto, u"0.00/1,00");
  // Refusals in check order: a missing code (MsgBox1), a zero or non-numeric code (MsgBox2), a
  // blank name (MsgBox3), a missing or out-of-range fixed value (MsgBox4), the taken code 1
  // (MsgBox5) and the taken name AMIGO (MsgBox6).
  const struct {
    const char* key;
    groups::ReasonInput input;
  } refused[] = {
      {"frmcadastro_descontos/MsgBox1", {"", "X", FixedKind::None, ""}},
      {"frmcadastro_descontos/MsgBox2", {"0", "X", FixedKind::None, ""}},
      {"frmcadastro_descontos/MsgBox2", {"a", "X", FixedKind::None, ""}},
      {"frmcadastro_descontos/MsgBox3", {"4", " ", FixedKind::None, ""}},
      {"frmcadastro_descontos/MsgBox4", {"4", "X", FixedKind::Relative, ""}},
      {"frmcadastro_descontos/MsgBox4", {"4", "X", FixedKind::Relative, "101"}},
      {"frmcadastro_descontos/MsgBox4", {"4", "X", FixedKind::Absolute, "-1"}},
      {"frmcadastro_descontos/MsgBox5", {"1", "X", FixedKind::None, ""}},
      {"frmcadastro_descontos/MsgBox6", {"4", "AMIGO", FixedKind::None, ""}},
  };
  for (const auto& r : refused) expectRefused(r.key, [&] { return groups::addReason(context(), r.input); });

  // editReason takes the code as its own argument, so the input's code is left empty. Renaming
  // reason 1 to the existing DEZ is refused with MsgBox6.
  expectRefused("frmcadastro_descontos/MsgBox7", [&] { return groups::editReason(context(), 0, {"", "Y", FixedKind::None, ""}); });
  expectRefused("frmcadastro_descontos/MsgBox6", [&] { return groups::editReason(context(), 1, {"", "DEZ", FixedKind::None, ""}); });
  // Every confirmed change needs its own queued yes.
  f.prompt.answer(true);
  ASSERT_TRUE(groups::editReason(context(), 1, {"", "AMIGA", FixedKind::Relative, "5"}));
  // The Relative kind is stored as Fixo=1 with the value in Relativo.
  EXPECT_EQ(f.count("Select Count(*) From Descontos Where Motivo_Desconto='AMIGA' And Fixo=1 And Relativo='5'"), 1);
  f.prompt.answer(true);
  ASSERT_TRUE(groups::removeReasons(context(), {1, 3}));
  // Removing codes 1 and 3 leaves only reason 2.
  EXPECT_EQ(groups::listReasons(f.server->database()).size(), 1u);
}

}  // namespace
