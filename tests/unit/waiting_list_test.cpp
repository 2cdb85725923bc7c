/*
 * Tests the waiting list and the released-customers list against a temporary shop database. The
 * fixture builds its members in declaration order, so the database and settings exist before the
 * WaitingList that uses them is made. ScriptedPrompt answers dialogs from the answers queued with
 * answer(). Its shown() records the message keys the code displayed, which lets each test check
 * both the stored rows and the dialogs that led to them.
 */
#include <gtest/gtest.h>

#include "sessions/released_customers.h"
#include "sessions/waiting_list.h"
#include "store/config/settings.h"
#include "support/scripted_prompt.h"
#include "support/shop_database.h"

namespace {

class WaitingListTest : public ::testing::Test {
 protected:
  TempShop shop;
  std::unique_ptr<Database> db = makeShopDatabase(shop);
  Settings settings{shop.shop()};
  ScriptedPrompt prompt;
  // Built last because it holds the database, settings and prompt declared above it.
  WaitingList list{*db, settings, prompt};

  void queue(const QStringList& names) {
    // Each entry is appended with position 0, a lowercased copy of the name, and "-" for the code;
    // the tests then expect positions 1..n in call order.
    for (const QString& n : names) waiting_list::append(*db, {0, n, n.toLower(), "-"});
  }
  QString order() {
    QStringList out;
    // Renders each entry as "position:code" for code entries or "position:name" otherwise, joined
    // by spaces, so a whole queue compares as one string.
    for (const auto& e : waiting_list::entries(*db)) out << QString::number(e.position) + ":" + (e.isCode() ? e.code : e.name);
    return out.join(' ');
  }
};

// Trace: removing 2 drops Bia and closes the gap. Moving 3 up gives Ana Davi Caio, and moving 1
// down then gives Davi Ana Caio. The refused moves and the out-of-range remove return false and
// leave the order untouched.
TEST_F(WaitingListTest, RemovingAndMovingKeepPositionsOneToN) {
  queue({"Ana", "Bia", "Caio", "Davi"});
  EXPECT_TRUE(waiting_list::remove(*db, 2));
  EXPECT_EQ(order(), "1:Ana 2:Caio 3:Davi");
  EXPECT_FALSE(waiting_list::move(*db, 1, true));   // the head up
  EXPECT_FALSE(waiting_list::move(*db, 3, false));  // the last down
  EXPECT_FALSE(waiting_list::remove(*db, 7));
  EXPECT_EQ(order(), "1:Ana 2:Caio 3:Davi");
  EXPECT_TRUE(waiting_list::move(*db, 3, true));
  EXPECT_TRUE(waiting_list::move(*db, 1, false));
  EXPECT_EQ(order(), "1:Davi 2:Ana 3:Caio");

  db->exec("UPDATE Lista_Espera Set Codigo=Codigo*5");  // gaps left by an older program
  // Positions 5, 10 and 15 come back as 1, 2 and 3 with their relative order kept.
  waiting_list::renumber(*db);
  EXPECT_EQ(order(), "1:Davi 2:Ana 3:Caio");
}

TEST_F(WaitingListTest, AQueuedCustomerOrCodeIsRefusedWithItsPosition) {
  // Two answers are queued for the two dialogs the first add shows (MsgBox32, then MsgBox34);
  // after them the list is active.
  prompt.answer(true);
  prompt.answer(true);
  EXPECT_EQ(list.Adicionar_Cliente_Lista_Espera("-", "Ana", "ana"), 1);
  EXPECT_EQ(prompt.shown(), QStringList({"frmprincipal_adm/MsgBox32", "frmprincipal_adm/MsgBox34"}));
  EXPECT_TRUE(list.active());
  EXPECT_EQ(list.Adicionar_Cliente_Lista_Espera("000000000007", "-", "-"), 2);
  prompt.clear();
  // A name already queued is refused with nullopt and MsgBox31, and a code already queued is
  // refused the same way through both entry points.
  EXPECT_EQ(list.Adicionar_Cliente_Lista_Espera("-", "Ana", "ana"), std::nullopt);
  EXPECT_EQ(prompt.shown(), QStringList({"frmprincipal_adm/MsgBox31"}));
  EXPECT_EQ(list.Adicionar_Cliente_Lista_Espera("000000000007", "-", "-"), std::nullopt);
  EXPECT_EQ(list.Adicionar_Lista_Espera("000000000007", "-"), std::nullopt);
  EXPECT_EQ(prompt.shown().last(), "frmfila/MsgBox1");
  // No answer is queued here, so the dialog is declined and nothing is added; the final order
  // proves it.
  EXPECT_EQ(list.Adicionar_Cliente_Lista_Espera("000000000008", "-", "-"), std::nullopt);  // declined
  EXPECT_EQ(order(), "1:Ana 2:000000000007");
}

// setActive returns the box's resulting state. Clearing a non-empty queue needs a yes; with no
// answer queued the box stays ticked and the row stays.
TEST_F(WaitingListTest, UntickingTheBoxClearsTheQueueOnlyOnceTheOperatorAgrees) {
  EXPECT_FALSE(list.setActive(false));  // an empty queue just switches off
  EXPECT_TRUE(prompt.shown().isEmpty());
  EXPECT_TRUE(list.setActive(true));
  queue({"Ana"});
  EXPECT_TRUE(list.setActive(false));  // "no": the box stays ticked
  EXPECT_EQ(waiting_list::count(*db), 1);
  prompt.answer(true);
  EXPECT_FALSE(list.setActive(false));
  EXPECT_EQ(waiting_list::count(*db), 0);
  EXPECT_FALSE(list.active());
}

TEST_F(WaitingListTest, OnlyTheHeadGoesAndThenLeavesTheQueue) {
  waiting_list::append(*db, {0, "-", "-", "000000000009"});
  queue({"Bia", "Caio"});
  // Spreading positions to 10, 20, 30 shows that the head is the lowest position, not position 1.
  db->exec("UPDATE Lista_Espera Set Codigo=Codigo*10");
  // The head is the code-9 entry, so Bia with another code is not taken.
  EXPECT_FALSE(waiting_list::takeHeadIf(*db, "Bia", "000000000001"));
  EXPECT_TRUE(waiting_list::takeHeadIf(*db, "-", "000000000009"));
  EXPECT_EQ(order(), "1:Bia 2:Caio");
  // The lowercase "bia" still matches the head Bia.
  EXPECT_TRUE(waiting_list::takeHeadIf(*db, "bia", "-"));
  EXPECT_EQ(order(), "1:Caio");
  waiting_list::clear(*db);
  // On an empty queue takeHeadIf returns true for any customer.
  EXPECT_TRUE(waiting_list::takeHeadIf(*db, "Zé", "-"));
}

TEST_F(WaitingListTest, ReleasedCustomersNeedTheRightAndLeaveTheListWhenTheyRun) {
  bool right = false;
  // The lambda reports the operator's right; while it is false, adding is refused with MsgBox6_2.
  ReleasedCustomers released(*db, settings, prompt, [&] { return right; });
  EXPECT_FALSE(released.Adicionar_Lista_Autorizado("-", "Ana", "ana"));
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox6_2");
  right = true;
  prompt.answer(true);
  prompt.answer(true);
  EXPECT_TRUE(released.Adicionar_Lista_Autorizado("-", "Ana", "ana"));
  EXPECT_TRUE(released.Adicionar_Lista_Autorizado("000000000005", "-", "-"));
  EXPECT_FALSE(released.Adicionar_Lista_Autorizado("-", "Ana", "ana"));
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox7");
  const auto list = released_customers::entries(*db);
  ASSERT_EQ(list.size(), 2);
  // Entries come back with the code entry before Ana, not in insertion order.
  EXPECT_EQ(list[0].shown(), "000000000005");
  EXPECT_EQ(list[1].shown(), "Ana");

  EXPECT_EQ(released_customers::remove(*db, "Ana", "000000000001"), 1);
  // setRestricted follows the setActive pattern: it returns the resulting state, and leaving the
  // restriction needs a yes before the list is emptied.
  EXPECT_TRUE(released.setRestricted(true));
  EXPECT_TRUE(released.restricted());
  EXPECT_TRUE(released.setRestricted(false));  // declined: still restricted, list kept
  EXPECT_EQ(released_customers::entries(*db).size(), 1);
  prompt.answer(true);
  EXPECT_FALSE(released.setRestricted(false));
  EXPECT_TRUE(released_customers::entries(*db).isEmpty());
}

}  // namespace
