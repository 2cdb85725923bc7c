#include <gtest/gtest.h>

#include "charging/auto_recharge/recharge_runner.h"
#include "charging/auto_recharge/rule_editing.h"
#include "support/code_fixture.h"

namespace {

using namespace auto_recharge;

// The fixture's clock: Saturday 14 March 2026, 10:00.
class RechargeRuleEditing : public ::testing::Test {
 protected:
  std::array<QString, 7> days() { return f.server->tariffs().names().days; }
  RuleInput rule() {
    RuleInput in;
    in.weekday = "Sábado";
    in.firstCheck = true;
    in.target = OneCode;
    in.parameter = "7";
    in.operation = "+";
    in.amount = "2,50";
    in.description = "Bônus de sábado";
    return in;
  }
  int rules() { return f.count("Select Count(*) From Recarga_Automatica"); }
  CodeFixture f;
};

TEST_F(RechargeRuleEditing, AFaultyRuleIsRefusedWithItsMessageAndNothingIsStored) {
  struct Case {
    const char* key;
    std::function<void(RuleInput&)> change;
  };
  const Case cases[] = {
      {"MsgBox1", [](RuleInput& in) { in.weekday = "Feriado"; }},
      {"MsgBox1", [](RuleInput& in) { in.onWeekday = false, in.date = QDate(); }},
      {"MsgBox2", [](RuleInput& in) { in.firstCheck = false, in.time = "24:10"; }},
      {"MsgBox3", [](RuleInput& in) { in.amount = "2,5,0"; }},
      {"MsgBox3", [](RuleInput& in) { in.amount = "-2,50"; }},
      {"MsgBox3", [](RuleInput& in) { in.operation = "*"; }},
      {"MsgBox4", [](RuleInput& in) { in.target = UnusedForDays, in.parameter = "trinta"; }},
      {"MsgBox4", [](RuleInput& in) { in.target = CreditBelow, in.parameter = "1.5"; }},
      {"MsgBox4", [](RuleInput& in) { in.parameter = "12a"; }},
      {"MsgBox4", [](RuleInput& in) { in.target = CodesWithUrl, in.parameter = " "; }},
      {"MsgBox4", [](RuleInput& in) { in.target = 11; }},
      {"MsgBox5", [](RuleInput& in) { in.description = "  "; }},
  };
  for (const Case& c : cases) {
    f.prompt.clear();
    RuleInput in = rule();
    c.change(in);
    EXPECT_FALSE(addRule(f.context(), days(), in)) << c.key;
    EXPECT_EQ(f.prompt.shown(), QStringList{QString("frmrecarga_automatica/") + c.key});
  }
  EXPECT_EQ(rules(), 0);
}

TEST_F(RechargeRuleEditing, AnAddedRuleIsListedStoredForTheRunnerAndRemoved) {
  f.addCode("000000000007", "1,00");
  ASSERT_TRUE(addRule(f.context(), days(), rule()));
  RuleInput dated = rule();
  dated.onWeekday = false;
  dated.date = QDate(2026, 3, 20);
  dated.firstCheck = false;
  dated.time = "8:05";
  dated.target = CreditBelow;
  dated.parameter = "3";
  dated.operation = "=";
  dated.description = "Sexta";
  ASSERT_TRUE(addRule(f.context(), days(), dated));

  const QList<Rule> stored = auto_recharge::rules(f.server->database());
  ASSERT_EQ(stored.size(), 2);
  EXPECT_EQ(stored[0].parameter, "000000000007");  // weekdays (Saturday: 6) before dates (8)
  EXPECT_EQ(stored[1].day, "20/03/2026");
  EXPECT_EQ(stored[1].parameter, "3,00");
  EXPECT_EQ(ruleLine(stored[0], f.server->language()), "-[Sábado]-(primeira verificação): Bônus de sábado -> + 2,50");
  EXPECT_EQ(ruleLine(stored[1], f.server->language()), "-[20/03/2026]-(08:05): Sexta -> = 2,50");

  // The runner reads it as it was stored: the first-check rule applies today.
  f.server->recharge().runDueRules();
  EXPECT_EQ(f.field("000000000007", "Valor_Disponivel"), "3,50");

  f.prompt.clear();
  EXPECT_FALSE(removeRule(f.context(), 0));
  EXPECT_FALSE(removeRule(f.context(), stored[1].key));  // declined
  EXPECT_EQ(f.prompt.shown(), QStringList({"frmrecarga_automatica/MsgBox7", "frmrecarga_automatica/MsgBox8"}));
  f.prompt.answer(true);
  EXPECT_TRUE(removeRule(f.context(), stored[1].key));
  EXPECT_EQ(rules(), 1);
}

}  // namespace
