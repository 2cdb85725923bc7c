/*
 * Drives the tariff editor, converter, price table and forecast dialogs through their named child
 * widgets against a started ServerFixture. Each click is checked by the message key it shows and
 * by what ends up in the per-day tariff files, which are read back with tariff_file and ini
 * helpers. The fixture's prompt records every key shown and answers confirmations from answers
 * queued with answer() before the click that asks. The captions of every window are checked
 * against both the server's language and English.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "charging/tariffs/tariff_file.h"
#include "store/config/ini_file.h"
#include "store/database/database.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/server_fixture.h"
#include "support/window_captions.h"
#include "ui/tariffs/price_dialogs.h"
#include "ui/tariffs/tariffs_dialog.h"

namespace {

// Each test gets a fresh ServerFixture; the dialogs are built on the running server, so nothing
// can be constructed before SetUp has run.
class TariffWindows : public ::testing::Test {
 protected:
  // Widgets need a QApplication, so ensureApplication runs before start(); every helper below then
  // reads from f.server.
  void SetUp() override {
    ensureApplication();
    f.start();
  }
  // An empty list means every caption key the window needs is present in that language file; the
  // window's object name labels the failure, and the second check always uses English.tcl from the
  // shop's languages folder.
  void expectCaptions(QWidget* window) {
    EXPECT_EQ(missingCaptions(window, f.server->language()), QStringList()) << window->objectName().toStdString();
    EXPECT_EQ(missingCaptions(window, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList())
        << window->objectName().toStdString();
  }
  // Resolves a bare file name inside the server's tariffs folder, where the dialogs write, so
  // assertions look at the same files.
  QString path(const char* file) { return f.server->tariffs().path(QString::fromUtf8(file)); }
  // Writes one entry of a block in seconds and a price per block into the file of every day in the
  // folder's day names. For example, ("Internet", 60, 0.05) makes thirty minutes cost 30 blocks ×
  // 0.05 = 1,50 in the converter test.
  void everyDay(const char* service, int block, double price) {
    TariffEntry e;
    e.segundos = block;
    e.valor = price;
    const TariffFolder folder = f.server->tariffs();
    for (const QString& day : folder.names().days)
      tariff_file::write(folder.path(TariffNames::weekdayFile(QString::fromUtf8(service), day)),
                         TariffSet{{e}}, u',');
  }
  // Clicks the button and returns the key of the message it showed ("" for none).
  QString click(QWidget* w, const char* button) {
    // Clearing first ensures the returned key comes from this click only; when a click shows
    // several messages, the last one is returned.
    f.prompt.clear();
    child<QPushButton>(w, button)->click();
    return f.prompt.shown().isEmpty() ? QString() : f.prompt.shown().back();
  }

  ServerFixture f;
};

// The save button checks the fields in a fixed order, and each case expects the key of the next
// refusal. The cases therefore follow that order, and a correction in one row lets a later check
// fire in the next.
TEST_F(TariffWindows, TheEditorChecksEveryFieldThenSaves) {
  TariffsDialog dialog(*f.server);
  expectCaptions(&dialog);
  EXPECT_EQ(dialog.windowTitle(), "Tarifas");
  auto text = [&](const char* name, const QString& value) { child<QLineEdit>(&dialog, name)->setText(value); };
  child<QComboBox>(&dialog, "cmbservico")->setCurrentIndex(1);  // Internet
  child<QComboBox>(&dialog, "cmbdias")->setCurrentIndex(0);     // Monday
  // Rows are cumulative: a field keeps the value an earlier row gave it. Once txthorario_inicio
  // holds "08:00", the refusals that follow come from later fields. Both "-1" and "abc" end at the
  // same txtvalor key.
  struct Case {
    const char* field;
    const char* value;
    const char* refusal;  // shown after the change; "" when the next check is reached
  } cases[] = {
      {"txthorario_inicio", "", "frmtarifas/MsgBox1"},      {"txthorario_inicio", "24:00", "frmtarifas/MsgBox2"},
      {"txthorario_inicio", "08:00", "frmtarifas/MsgBox3"}, {"txthorario_fim", "07:59", "frmtarifas/MsgBox5"},
      {"txthorario_fim", "17:60", "frmtarifas/MsgBox4"},    {"txthorario_fim", "17:59", "frmtarifas/MsgBox7"},
      {"txtsegundos", "00:01:70", "frmtarifas/MsgBox8"},    {"txtsegundos", "00:01:00", "frmtarifas/MsgBox9"},
      {"txtvalor", "-1", "frmtarifas/MsgBox10"},            {"txtvalor", "abc", "frmtarifas/MsgBox10"},
  };
  for (const Case& c : cases) {
    text(c.field, QString::fromUtf8(c.value));
    EXPECT_EQ(click(&dialog, "cmdcadastrar"), QString::fromUtf8(c.refusal)) << c.field << " " << c.value;
  }
  // "0,05", with a comma, passes the price check. Ticking chkdesconto1 while its fields are empty
  // is then refused with MsgBox11.
  text("txtvalor", "0,05");
  child<QCheckBox>(&dialog, "chkdesconto1")->setChecked(true);
  EXPECT_EQ(click(&dialog, "cmdcadastrar"), "frmtarifas/MsgBox11");
  // "00:30:30" is 1830 s, which is not a multiple of the 60 s block set in txtsegundos. The
  // refusal after the percentage is fixed names 00:31:00, the next multiple at 1860 s.
  text("txtsegundos_apos1", "00:30:30");
  text("txtporcentagem1", "101");
  EXPECT_EQ(click(&dialog, "cmdcadastrar"), "frmtarifas/MsgBox13");
  text("txtporcentagem1", "50");
  EXPECT_EQ(click(&dialog, "cmdcadastrar"), "frmtarifas/MsgBox14");  // and names 00:31:00
  child<QCheckBox>(&dialog, "chkdesconto2")->setChecked(true);
  // A second discount starting at 00:30:00, before the first one at 01:00:00, is refused with
  // MsgBox15. Unticking it leaves one step at 3600 s, which is 01:00:00.
  text("txtsegundos_apos1", "01:00:00");
  text("txtsegundos_apos2", "00:30:00");
  text("txtporcentagem2", "10");
  EXPECT_EQ(click(&dialog, "cmdcadastrar"), "frmtarifas/MsgBox15");
  child<QCheckBox>(&dialog, "chkdesconto2")->setChecked(false);
  // The confirmation answered "no" writes nothing.
  f.prompt.answer(false);
  // The confirmation key is shown even when it is declined, and the declined save leaves the
  // Monday file uncreated.
  EXPECT_EQ(click(&dialog, "cmdcadastrar"), "frmtarifas/MsgBox18");
  EXPECT_FALSE(QFile::exists(path("T_Internet_Segunda.dat")));
  f.prompt.answer(true);
  click(&dialog, "cmdcadastrar");
  // The saved entry holds the start "08:00", 60 s from "00:01:00", 0.05 from "0,05", and its first
  // step of 3600 s at 50 %.
  const TariffSet saved = tariff_file::read(path("T_Internet_Segunda.dat"));
  ASSERT_EQ(saved.entries.size(), 1u);
  EXPECT_EQ(saved.entries[0].inicio, "08:00");
  EXPECT_EQ(saved.entries[0].segundos, 60);
  EXPECT_EQ(saved.entries[0].valor, 0.05);
  EXPECT_EQ(saved.entries[0].steps[0], (TariffStep{3600, 50}));
  auto* list = child<QListWidget>(&dialog, "lsthorarios_tarifas");
  ASSERT_EQ(list->count(), 1);
  // The line joins service, day, window, block and price; the trailing " *" goes with an entry
  // that has a discount step, as the deletion test also expects.
  EXPECT_EQ(list->item(0)->text(), "Internet - Segunda - 08:00-17:59 - 60 s - 0,05 *");

  // An overlapping window is refused, naming the clash.
  child<QPushButton>(&dialog, "cmdnovo")->click();
  text("txthorario_inicio", "17:00");
  text("txthorario_fim", "18:30");
  text("txtsegundos", "00:01:00");
  text("txtvalor", "0,10");
  // The window 17:00–18:30 overlaps the saved 08:00–17:59 on Monday, so the save is refused before
  // any confirmation is asked.
  EXPECT_EQ(click(&dialog, "cmdcadastrar"), "frmtarifas/MsgBox17");

  // Several days: each further day is asked for; Wednesday is left out.
  text("txthorario_inicio", "18:00");
  text("txthorario_fim", "23:59");
  child<QComboBox>(&dialog, "cmbdias")->setCurrentIndex(7);  // Monday to Friday
  // Five answers are consumed in order: the first is the save confirmation, then one for each of
  // Tuesday to Friday. The third, false, skips Wednesday, so MsgBox19 is shown four times.
  for (bool yes : {true, true, false, true, true}) f.prompt.answer(yes);
  child<QPushButton>(&dialog, "cmdcadastrar")->click();
  EXPECT_EQ(f.prompt.shown().count("frmtarifas/MsgBox19"), 4);
  EXPECT_EQ(tariff_file::count(path("T_Internet_Segunda.dat")), 2);
  EXPECT_EQ(tariff_file::count(path("T_Internet_Terça.dat")), 1);
  EXPECT_FALSE(QFile::exists(path("T_Internet_Quarta.dat")));
  EXPECT_EQ(tariff_file::count(path("T_Internet_Sexta.dat")), 1);
  // The list shows 5 lines: two on Monday, plus one each on Tuesday, Thursday and Friday.
  EXPECT_EQ(list->count(), 5);

  // Choosing a line shows it; saving then changes that entry.
  list->setCurrentRow(0);
  list->item(0)->setSelected(true);
  Q_EMIT list->itemClicked(list->item(0));
  EXPECT_EQ(child<QLineEdit>(&dialog, "txthorario_fim")->text(), "17:59");
  EXPECT_TRUE(child<QCheckBox>(&dialog, "chkdesconto1")->isChecked());
  text("txtvalor", "0,06");
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdcadastrar")->click();
  EXPECT_EQ(tariff_file::read(path("T_Internet_Segunda.dat")).entries[0].valor, 0.06);
  EXPECT_EQ(tariff_file::count(path("T_Internet_Segunda.dat")), 2);
  saveScreenshot(&dialog, QStringLiteral("frmtarifas"));

  // Closing after changes makes every station's copy stale.
  GravarINI(f.shop.path("InfTarifa.ini"), "Info", "1T_Internet_Segunda.dat", "10:00:00 - 14-03-2026");
  dialog.accept();
  EXPECT_FALSE(QFile::exists(f.shop.path("InfTarifa.ini")));
}

// Builds four windows, 00:00, 06:00, 12:00 and 18:00, each ending at hour+5:59 with a price equal
// to its start hour. For example, "06:00" gets the end "11:59" and the price 6. The test then
// deletes the second and checks that the later entries shift down.
TEST_F(TariffWindows, DeleteRenumbersAndKeepsABackup) {
  TariffSet four;
  for (const char* from : {"00:00", "06:00", "12:00", "18:00"}) {
    TariffEntry e;
    e.inicio = QString::fromLatin1(from);
    // The hour is padded to two digits, so "00" gives "05:59".
    e.fim = QStringLiteral("%1:59").arg(QString::fromLatin1(from).left(2).toInt() + 5, 2, 10, QLatin1Char('0'));
    e.valor = e.inicio.left(2).toInt();
    four.entries.push_back(e);
  }
  // Only the last entry has a third discount step, so its move can be followed after renumbering.
  four.entries[3].steps[2] = TariffStep{600, 25};
  tariff_file::write(path("T_Jogos_Domingo.dat"), four, u',');
  TariffsDialog dialog(*f.server);
  auto* list = child<QListWidget>(&dialog, "lsthorarios_tarifas");
  ASSERT_EQ(list->count(), 4);
  // Pressing delete with nothing selected is refused with MsgBox21 and changes no file.
  EXPECT_EQ(click(&dialog, "cmdexcluir"), "frmtarifas/MsgBox21");
  list->setCurrentRow(1);
  list->item(1)->setSelected(true);
  click(&dialog, "cmdexcluir");
  // The "B" file is a copy taken before the delete and still holds all four entries.
  EXPECT_TRUE(QFile::exists(path("T_Jogos_DomingoB.dat")));
  EXPECT_EQ(tariff_file::count(path("T_Jogos_DomingoB.dat")), 4);
  const TariffSet left = tariff_file::read(path("T_Jogos_Domingo.dat"));
  ASSERT_EQ(left.entries.size(), 3u);
  EXPECT_EQ(left.entries[1].inicio, "12:00");
  EXPECT_EQ(left.entries[2].inicio, "18:00");
  EXPECT_EQ(left.entries[2].steps[2], (TariffStep{600, 25}));  // its discount sections moved too
  // The raw INI sections are numbered from 1: the 18:00 entry moved from "Tarifa 4" to "Tarifa 3"
  // with its discount section, and "Tarifa 4" no longer has an Inicio.
  EXPECT_EQ(ini::read(path("T_Jogos_Domingo.dat"), "Tarifa 3 Desconto 3", "Segundos"), "600");
  EXPECT_TRUE(ini::read(path("T_Jogos_Domingo.dat"), "Tarifa 4", "Inicio").isEmpty());
  EXPECT_EQ(list->count(), 3);
  EXPECT_TRUE(list->item(2)->text().endsWith(" *"));
}

TEST_F(TariffWindows, CalculatorAndSimulator) {
  TariffsDialog dialog(*f.server);
  // A price of 3,60 per hour works out to 3.60 / 120 = 0,03 per 30 s, 0,06 per minute and 0,12 per
  // two minutes, shown with four decimals.
  child<QLineEdit>(&dialog, "txtsimulador_preco")->setText("3,60");
  child<QPushButton>(&dialog, "cmdcalcular")->click();
  EXPECT_EQ(child<QLabel>(&dialog, "lbl30s_valor")->text(), "R$ 0,0300");
  EXPECT_EQ(child<QLabel>(&dialog, "lbl1m_valor")->text(), "R$ 0,0600");
  EXPECT_EQ(child<QLabel>(&dialog, "lbl2m_valor")->text(), "R$ 0,1200");
  child<QLineEdit>(&dialog, "txtsegundos")->setText("00:01:00");
  child<QLineEdit>(&dialog, "txtvalor")->setText("1,00");
  // The simulator is run while txtsimulador_tempo is still empty, so it is refused with MsgBox20.
  EXPECT_EQ(click(&dialog, "cmdcalcular_simulador"), "frmtarifas/MsgBox20");
  // With a 60 s block at 1,00, every started block is charged. 00:01:01 and 00:02:00 both cost two
  // blocks (2,00), and 00:00:01 costs one block (1,00).
  for (auto [duration, price] : {std::pair{"00:01:01", "2,00"}, {"00:02:00", "2,00"}, {"00:00:01", "1,00"}}) {
    child<QLineEdit>(&dialog, "txtsimulador_tempo")->setText(QString::fromLatin1(duration));
    child<QPushButton>(&dialog, "cmdcalcular_simulador")->click();
    EXPECT_EQ(child<QLabel>(&dialog, "lblsimulador_resultado")->text(), price) << duration;
  }
  child<QCheckBox>(&dialog, "chkdesconto1")->setChecked(true);
  child<QLineEdit>(&dialog, "txtporcentagem1")->setText("50");
  // A 50 % discount on the 1,00 price gives 0,5000; the unticked second discount shows "-".
  child<QPushButton>(&dialog, "cmdcalcular_descontos")->click();
  EXPECT_EQ(child<QLabel>(&dialog, "lbldesconto_valor1")->text(), "0,5000");
  EXPECT_EQ(child<QLabel>(&dialog, "lbldesconto_valor2")->text(), "-");
  // Typing and calculating without saving leaves changed() false after reject.
  dialog.reject();
  EXPECT_FALSE(dialog.editor().changed());
}

// Every day has 60 s blocks at 0.05. So 00:30:00 is 30 blocks (1,50), and 00:30:01 starts a 31st
// block (1,55). The blank mask, hour 25, minute 61 and second 75 each have their own refusal.
TEST_F(TariffWindows, ConverterPriceTableAndForecast) {
  everyDay("Internet", 60, 0.05);
  ConverterDialog converter(*f.server);
  expectCaptions(&converter);
  auto* time = child<QLineEdit>(&converter, "txttempo");
  struct Case {
    const char* time;
    const char* shown;
  } cases[] = {{"00:30:00", "1,50"}, {"00:30:01", "1,55"}, {"  :  :  ", "frmconversor/MsgBox2"},
               {"25:00:00", "frmconversor/MsgBox3"}, {"00:61:00", "frmconversor/MsgBox4"},
               {"00:00:75", "frmconversor/MsgBox5"}};
  for (const Case& c : cases) {
    time->setText(QString::fromLatin1(c.time));
    // A refusal and a computed result are compared in one expectation, so each case names
    // whichever of the two appeared.
    const QString refusal = click(&converter, "cmdcalcular_valor");
    EXPECT_EQ(refusal.isEmpty() ? child<QLabel>(&converter, "lblvalor_resultado")->text() : refusal,
              QString::fromLatin1(c.shown))
        << c.time;
  }
  // The reverse conversion turns 1,50 into 30 blocks of 60 s, which is 00:30:00; a value of 0 is
  // refused.
  child<QLineEdit>(&converter, "txtvalor")->setText("1,50");
  child<QPushButton>(&converter, "cmdcalcular_tempo")->click();
  EXPECT_EQ(child<QLabel>(&converter, "lbltempo_resultado")->text(), "00:30:00");
  child<QLineEdit>(&converter, "txtvalor")->setText("0");
  EXPECT_EQ(click(&converter, "cmdcalcular_tempo"), "frmconversor/MsgBox1");
  child<QLineEdit>(&converter, "txtcliente")->setText("Ninguém");
  EXPECT_EQ(click(&converter, "cmdbuscar"), "frmconversor/MsgBox6");
  // A customer of a group with 10 % pays less.
  f.server->database().exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (50, 'Ana Souza', 'ana', 'Ouro')");
  f.server->database().exec("Insert into Grupo_Clientes (Codigo, Grupo, Desconto) values (50, 'Ouro', '10')");
  child<QLineEdit>(&converter, "txtcliente")->setText("Ana");
  EXPECT_EQ(click(&converter, "cmdbuscar"), "");
  EXPECT_EQ(child<QLineEdit>(&converter, "txtcliente")->text(), "Ana Souza");
  time->setText("00:30:00");
  child<QPushButton>(&converter, "cmdcalcular_valor")->click();
  EXPECT_EQ(child<QLabel>(&converter, "lblvalor_resultado")->text(), "1,35");
  // The service at index 0 has no tariff, so pricing it is refused; the same service shows "Sem
  // tarifa" in row 0 of the price table.
  child<QComboBox>(&converter, "cmbservico")->setCurrentIndex(0);
  EXPECT_EQ(click(&converter, "cmdcalcular_valor"), "frmconversor/MsgBox7");

  PriceTableDialog table(*f.server);
  expectCaptions(&table);
  auto* rows = child<QTreeWidget>(&table, "tab_precos");
  // The columns 1,50, 3,00 and 6,00 are 30, 60 and 120 blocks at 0.05.
  ASSERT_EQ(rows->topLevelItemCount(), 4);
  EXPECT_EQ(rows->topLevelItem(1)->text(0), "Internet");
  EXPECT_EQ(rows->topLevelItem(1)->text(1), "1,50");
  EXPECT_EQ(rows->topLevelItem(1)->text(2), "3,00");
  EXPECT_EQ(rows->topLevelItem(1)->text(3), "6,00");
  EXPECT_EQ(rows->topLevelItem(0)->text(1), "Sem tarifa");

  // The forecast dialog is only checked for its captions.
  TimeForecastDialog forecast(*f.server);
  expectCaptions(&forecast);
}

}  // namespace
