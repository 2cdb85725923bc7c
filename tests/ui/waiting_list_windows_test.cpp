/*
 * Exercises the waiting list dialog, the waiting list panel and the blocked hours dialog against a
 * server seeded with three customers. Queue order is read back from the database through
 * waiting_list::entries, so each assertion checks what was stored, not only what a grid shows. In
 * these tests, a confirmation with no answer queued is declined, and answer(true) is queued just
 * before a click that should go ahead. Blocked-hour rules are read back from the day's file in the
 * tariffs folder.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include "sessions/blocked_hours.h"
#include "sessions/waiting_list.h"
#include "store/config/ini_file.h"
#include "store/database/database.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/server_fixture.h"
#include "support/window_captions.h"
#include "ui/waiting_list/blocked_hours_dialog.h"
#include "ui/waiting_list/waiting_list_dialog.h"
#include "ui/waiting_list/waiting_list_panel.h"

namespace {

class WaitingListWindows : public ::testing::Test {
 protected:
  // The three customers get codes 1 to 3 and an empty group, so the queue dialog offers all of
  // them.
  void SetUp() override {
    ensureApplication();
    f.start();
    Database& db = f.server->database();
    db.exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana Souza','ana',''),(2,'Bruno','bruno',''),"
            "(3,'Caio','caio','')");
  }
  void expectCaptions(QWidget* window) {
    EXPECT_EQ(missingCaptions(window, f.server->language()), QStringList()) << window->objectName().toStdString();
    EXPECT_EQ(missingCaptions(window, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList());
  }
  // Every row matching the text is selected: column 0 must equal it, or column 1 must start with
  // it. This lets "3º" pick a queue position and a name pick a customer, and a text matching
  // several rows selects them all.
  static void select(QTreeWidget* grid, const QString& text) {
    grid->clearSelection();
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
      if (grid->topLevelItem(i)->text(0) == text || grid->topLevelItem(i)->text(1).startsWith(text))
        grid->topLevelItem(i)->setSelected(true);
  }
  // Each entry is written as its code when isCode() holds and as its name otherwise; an empty
  // queue gives "".
  QString order() {
    QStringList out;
    for (const auto& e : waiting_list::entries(f.server->database())) out << (e.isCode() ? e.code : e.name);
    return out.join(',');
  }
  ServerFixture f;
};

TEST_F(WaitingListWindows, TheQueueDialogAddsMovesAndRemovesInOrder) {
  WaitingListDialog dialog(*f.server);
  expectCaptions(&dialog);
  auto* customers = child<QTreeWidget>(&dialog, "tab_clientes");
  auto* queue = child<QTreeWidget>(&dialog, "tab_espera");
  // Each added customer leaves the customers grid, and the first addition switches the list on in
  // the config file.
  for (const char* name : {"Ana Souza", "Bruno", "Caio"}) {
    select(customers, name);
    child<QPushButton>(&dialog, "cmdadicionar_cliente")->click();
  }
  EXPECT_EQ(order(), "Ana Souza,Bruno,Caio");
  EXPECT_EQ(customers->topLevelItemCount(), 0);  // only customers not queued are offered
  EXPECT_EQ(ini::read(f.shop.shop().configIni(), "Lista Espera", "Ativar"), "1");

  // Moving the third entry up twice walks it to the head, because the selection follows it. A
  // third move leaves the order unchanged.
  select(queue, "3º");
  child<QPushButton>(&dialog, "cmdsubir")->click();
  EXPECT_EQ(order(), "Ana Souza,Caio,Bruno");
  child<QPushButton>(&dialog, "cmdsubir")->click();  // the selection follows the entry
  EXPECT_EQ(order(), "Caio,Ana Souza,Bruno");
  child<QPushButton>(&dialog, "cmdsubir")->click();  // the head stays
  EXPECT_EQ(order(), "Caio,Ana Souza,Bruno");
  select(queue, "2º");
  // Removing the second entry leaves two, and the positions are renumbered, so the last one now
  // shows "2º".
  child<QPushButton>(&dialog, "cmdremover")->click();
  EXPECT_EQ(order(), "Caio,Bruno");
  EXPECT_EQ(queue->topLevelItem(1)->text(0), "2º");

  child<QPushButton>(&dialog, "cmdlimpar_fila")->click();  // declined
  EXPECT_EQ(order(), "Caio,Bruno");
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdlimpar_fila")->click();
  EXPECT_EQ(order(), "");
}

// The serve button stays disabled until the list is ticked on. With one code entry queued and no
// station connected, serving is refused with MsgBox59.
TEST_F(WaitingListWindows, ThePanelSwitchesTheListAndServesTheHeadOnlyWithAFreeTerminal) {
  WaitingListPanel panel(*f.server, [] { return QStringLiteral("Internet"); });
  auto* box = child<QCheckBox>(&panel, "chklista_espera");
  auto* serve = child<QPushButton>(&panel, "cmdprimeiro_fila");
  EXPECT_FALSE(serve->isEnabled());
  box->click();
  EXPECT_TRUE(serve->isEnabled());
  EXPECT_TRUE(child<QPushButton>(&panel, "cmdgerenciar")->isEnabled());
  waiting_list::append(f.server->database(), {0, "-", "-", "000000000042"});
  serve->click();
  EXPECT_EQ(f.prompt.shown().last(), "frmprincipal_adm/MsgBox59");  // no station is connected

  // The untick is declined because the queue is not empty, so the box stays ticked and the entry
  // stays.
  box->click();  // unticking a non-empty queue: declined, stays on
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(waiting_list::count(f.server->database()), 1);

  // The released-customers combo is enabled only while connections are restricted. One yes is
  // queued before the add and remove pair.
  auto* restricted = child<QCheckBox>(&panel, "chkbloquear_conexão");
  auto* released = child<QComboBox>(&panel, "cmbclientes_liberados");
  EXPECT_FALSE(released->isEnabled());
  restricted->click();
  EXPECT_TRUE(released->isEnabled());
  f.prompt.answer(true);
  child<QLineEdit>(&panel, "txtliberar")->setText("Bruno");
  child<QPushButton>(&panel, "cmdadicionar_liberado")->click();
  ASSERT_EQ(released->count(), 1);
  EXPECT_EQ(released->itemText(0), "Bruno");
  child<QPushButton>(&panel, "cmdremover_liberado")->click();
  EXPECT_EQ(released->count(), 0);
}

// Friday, from 22:00 to 06:00 across midnight, is stored exactly as entered. An age of "x" is
// refused with MsgBox2, and "18" is then accepted with the default empty group.
TEST_F(WaitingListWindows, TheBlockedHoursDialogWritesTheChosenDay) {
  BlockedHoursDialog dialog(*f.server);
  expectCaptions(&dialog);
  auto* days = child<QComboBox>(&dialog, "cmbdias");
  days->setCurrentIndex(4);  // Friday
  child<QTimeEdit>(&dialog, "txtinicio")->setTime(QTime(22, 0));
  child<QTimeEdit>(&dialog, "txtfim")->setTime(QTime(6, 0));
  child<QComboBox>(&dialog, "cmbidade")->setCurrentIndex(1);
  child<QLineEdit>(&dialog, "txtidade")->setText("x");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  EXPECT_EQ(f.prompt.shown().last(), "frmbloquear_horarios/MsgBox2");
  child<QLineEdit>(&dialog, "txtidade")->setText("18");
  child<QPushButton>(&dialog, "cmdadicionar")->click();

  // The rule file name is built from the combo's day text and resolved in the tariffs folder.
  const QString path = f.server->tariffs().path(blocked_hours::fileName(days->currentText()));
  const auto rules = blocked_hours::readRules(path);
  ASSERT_EQ(rules.size(), 1);
  EXPECT_EQ(rules[0].start, "22:00");
  EXPECT_EQ(rules[0].end, "06:00");
  EXPECT_EQ(rules[0].age, 18);
  EXPECT_EQ(rules[0].group, "");  // the default group: everybody
  auto* list = child<QListWidget>(&dialog, "lsthorarios_cadastrados");
  ASSERT_EQ(list->count(), 1);

  // The first remove has no answer queued and keeps the rule. The second, answered yes, empties
  // both the file and the list.
  list->setCurrentRow(0);
  child<QPushButton>(&dialog, "cmdremover")->click();  // declined
  EXPECT_EQ(blocked_hours::readRules(path).size(), 1);
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdremover")->click();
  EXPECT_TRUE(blocked_hours::readRules(path).isEmpty());
  EXPECT_EQ(list->count(), 0);
}

}  // namespace
