/*
 * Checks that a tariff defined in the tariffs dialog is what a running station charges. The value
 * must match what the converter dialog computes for the same duration. The test defines a 0,10 per
 * 2-second tariff for every day and runs a use at a station process. It then edits today's entry
 * to 0,30, waits for the station to refresh its tariffs and runs a second use. converterValue()
 * supplies the expected value for each use.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "integration/station_use.h"
#include "charging/pricing/time_text.h"
#include "store/database/database.h"
#include "store/money.h"
#include "support/find_child.h"
#include "ui/tariffs/price_dialogs.h"
#include "ui/tariffs/tariffs_dialog.h"

namespace {

// The tariff the operator defines in frmtarifas is what a station charges, to the cent shown by
// frmconversor, and an edit reaches the station at once.
class TariffStationTest : public StationLinkFixture {
 protected:
  // What frmconversor shows for the duration.
  QString converterValue(const QString& duration) {
    // The dialog picks the service at index 1, the same one the tariff edits select, so both sides
    // price the same service.
    ConverterDialog converter(*server);
    child<QComboBox>(&converter, "cmbservico")->setCurrentIndex(1);
    child<QLineEdit>(&converter, "txttempo")->setText(duration);
    child<QPushButton>(&converter, "cmdcalcular_valor")->click();
    return child<QLabel>(&converter, "lblvalor_resultado")->text();
  }
};

TEST_F(TariffStationTest, TheStationChargesWhatTheConverterShowsBeforeAndAfterAnEdit) {
  // The fake clock takes the real time here, before the server starts.
  clock.set(QDateTime::currentDateTime());  // the station keeps the real date
  startServer();
  server->database().exec(QStringLiteral("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,"
                                         "Data_Criacao,Vendido,Vinculado) values ('000000000021','N','0,00','I','-',"
                                         "'14/03/2026',1,0)"));
  {
    TariffsDialog editor(*server);
    child<QComboBox>(&editor, "cmbservico")->setCurrentIndex(1);  // Internet
    child<QComboBox>(&editor, "cmbdias")->setCurrentIndex(8);     // every day
    child<QLineEdit>(&editor, "txthorario_inicio")->setText("00:00");
    child<QLineEdit>(&editor, "txthorario_fim")->setText("23:59");
    child<QLineEdit>(&editor, "txtsegundos")->setText("00:00:02");
    child<QLineEdit>(&editor, "txtvalor")->setText("0,10");
    // Defining the tariff for every day asks once per day, so seven answers are queued and seven
    // entries appear.
    for (int day = 0; day < 7; ++day) prompt.answer(true);
    child<QPushButton>(&editor, "cmdcadastrar")->click();
    ASSERT_EQ(child<QListWidget>(&editor, "lsthorarios_tarifas")->count(), 7);
    editor.accept();
  }
  StationProcess st(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(st.waitFor(QStringLiteral("station=01")));
  // The station must have stored a T_Internet_ tariff file and charged a non-zero amount for the
  // use.
  auto [duration, amount] = useAtStation(st, QStringLiteral("000000000021"), 3300);
  EXPECT_TRUE(st.output().contains(QStringLiteral("tariff file stored: T_Internet_")));
  EXPECT_NE(amount, QStringLiteral("0,00"));
  EXPECT_EQ(converterValue(duration), amount) << duration.toStdString();

  // Today's entry gets a new price.
  const qsizetype from = st.output().size();
  {
    TariffsDialog editor(*server);
    const QString today = server->tariffs().fileFor(QStringLiteral("Internet"), QDate::currentDate());
    auto* list = child<QListWidget>(&editor, "lsthorarios_tarifas");
    const auto lines = editor.editor().list();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].file == today) {
        list->setCurrentRow(int(i));
        list->item(int(i))->setSelected(true);
        // Emitting itemClicked loads the selected entry into the fields, which the next check
        // proves by reading back its "00:00:02".
        Q_EMIT list->itemClicked(list->item(int(i)));
      }
    ASSERT_EQ(child<QLineEdit>(&editor, "txtsegundos")->text(), "00:00:02");
    child<QLineEdit>(&editor, "txtvalor")->setText("0,30");
    prompt.answer(true);
    child<QPushButton>(&editor, "cmdcadastrar")->click();
    editor.accept();
  }
  // The edit must reach the running station, which reports its tariffs as current and its old ones
  // as dropped.
  ASSERT_TRUE(waitUntil([&] { return st.output().mid(from).contains(QStringLiteral("tariffs current")); }));
  EXPECT_TRUE(st.output().mid(from).contains(QStringLiteral("tariffs dropped")));
  std::tie(duration, amount) = useAtStation(st, QStringLiteral("000000000021"), 2300);
  EXPECT_EQ(converterValue(duration), amount) << duration.toStdString();
  // The charge is 0,30 for each 2-second step of the duration, so a use of 4 seconds costs 2 ×
  // 0,30 = 0,60.
  EXPECT_EQ(money::storedValue(amount, server->regional()), 0.30 * std::ceil(time_text::seconds(duration) / 2));
}

}  // namespace
