/*
 * Drives the cash windows as an operator would. It clicks buttons found by object name, fills
 * fields, and checks what the window shows, the prompt messages, the stored rows, and the PDF,
 * text, xlsx and dot-matrix output. Every test starts logged in as the administrator "dono", and
 * "ana" is a second operator with three restriction keys ticked. busyRegister gives a register
 * with known totals, and `out` is where exports and prints are sent.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "store/cash/cash_movements.h"
#include "store/money.h"
#include "store/config/ini_file.h"
#include "support/cash_fixture.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "ui/cash/amount_dialog.h"
#include "ui/cash/cash_control_dialog.h"
#include "ui/cash/closing_dialog.h"
#include "ui/cash/movements_dialog.h"
#include "ui/cash/registers_report_dialog.h"

namespace {

// Returns the text of the line edit with the given object name.
QString text(QWidget* window, const char* field) { return child<QLineEdit>(window, field)->text(); }

class CashWindows : public ::testing::Test {
 protected:
  // The application must exist before any widget is built.
  void SetUp() override {
    ensureApplication();
    f.addOperator("dono", "1", true);
    f.addOperator("ana", "1", false, {36, 39, 54});
    // A fatal failure here keeps the test body from running.
    ASSERT_EQ(f.session.login("dono", "1"), OperatorSession::Login::Ok);
  }

  // A register opened with 100,00, a supply of 50,00, a withdrawal of 20,00 and a paid session
  // of 12,50: its total is 142,50.
  qint64 busyRegister() {
    const qint64 id = f.cash->Abrir_Caixa();
    f.cash->setOpeningAmount(id, 100);
    CashMovements(CashMovements::Kind::Suprimento, *f.cash, f.language, f.session)
        .add({"Troco", "14/03/2026", "10:00", "50,00"}, f.prompt);
    CashMovements(CashMovements::Kind::Retirada, *f.cash, f.language, f.session)
        .add({"Banco", "14/03/2026", "11:00", "20,00"}, f.prompt);
    // The paid session is written straight into Log, with both register ids set; 100,00 + 50,00 −
    // 20,00 + 12,50 = 142,50.
    f.db->exec("Insert into Log (valor_total, Pagamento, Tipo_Codigo, ID_Caixa, ID_Caixa_Pago) values ('12,50',1,'I',?,?)",
               {id, id});
    // Clearing the prompt lets each test see only the messages of its own steps.
    f.prompt.clear();
    return id;
  }

  CashFixture f;
  // Receives the PDFs, text files and spreadsheets the windows write.
  QTemporaryDir out;
};

TEST_F(CashWindows, OpeningDialogStoresTheAmount) {
  const qint64 id = f.cash->Abrir_Caixa();
  AmountDialog dialog(AmountDialog::Kind::Opening, f.context(), id);
  EXPECT_EQ(dialog.objectName(), "frmabertura_caixa");
  EXPECT_EQ(dialog.windowTitle(), "Abertura de caixa");
  // Text that is not an amount is refused with MsgBox1, and the dialog is not accepted.
  child<QLineEdit>(&dialog, "txtvalor")->setText("abc");
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmabertura_caixa/MsgBox1"});
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // With '.' grouping and ',' decimals, "1.150,5" is read as 1150,50 and stored as "1.150,50".
  child<QLineEdit>(&dialog, "txtvalor")->setText("1.150,5");
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(f.cash->Caixa_Inicial(id), "1.150,50");
  // The opening is written to dono's activity log; this is the first register of a fresh database,
  // so it is register 1.
  EXPECT_TRUE(f.activityLog("dono").contains("Abertura do caixa 1: 1.150,50"));
}

TEST_F(CashWindows, ClosingShowsPrintsExportsAndStoresTheSameTotals) {
  const qint64 id = busyRegister();
  // The counted amount, 140, is separate from the computed total, 142,50, and shows in
  // txtvalor_caixa.
  f.cash->setCountedAmount(id, 140);
  ClosingDialog dialog(ClosingDialog::Mode::Close, f.context(), id);
  EXPECT_EQ(text(&dialog, "txttotal_caixa"), "142,50");
  EXPECT_EQ(text(&dialog, "txtsuprimento"), "50,00");
  EXPECT_EQ(text(&dialog, "txtretirada"), "20,00");
  EXPECT_EQ(text(&dialog, "txtconexoes_pagas"), "12,50");
  EXPECT_EQ(text(&dialog, "txtvalor_caixa"), "140,00");
  EXPECT_EQ(text(&dialog, "txtoperador"), "dono");

  // Sends output to `out` instead of the real printer and folders.
  dialog.targets().pdfPath = out.filePath("fechamento.pdf");
  child<QPushButton>(&dialog, "cmdimprimir")->click();
  const QString printed = pdfText(out.filePath("fechamento.pdf"));
  EXPECT_TRUE(printed.contains("Fechamento de caixa")) << qPrintable(printed);
  EXPECT_TRUE(printed.contains("Total em caixa")) << qPrintable(printed);
  EXPECT_TRUE(printed.contains("142,50")) << qPrintable(printed);

  // With no extension given, the saved file gets ".txt".
  dialog.targets().savePath = out.filePath("fechamento");
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  QFile saved(out.filePath("fechamento.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("142,50"));

  dialog.targets().savePath = out.filePath("fechamento.xlsx");
  // With opening turned off, the path is still recorded in lastOpened.
  dialog.targets().openExports = false;
  child<QPushButton>(&dialog, "cmdexportar")->click();
  QFile sheet(out.filePath("fechamento.xlsx"));
  ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
  EXPECT_TRUE(sheet.read(2) == "PK") << "an xlsx file is a zip package";
  EXPECT_EQ(dialog.targets().lastOpened, out.filePath("fechamento.xlsx"));

  // A sale after the window opened is stamped with the register: the closing counts it.
  f.db->exec("Insert into Log (valor_total, Pagamento, Tipo_Codigo, ID_Caixa, ID_Caixa_Pago) values ('1,00',1,'I',?,?)", {id, id});
  child<QLineEdit>(&dialog, "txtobs")->setText("conferido");
  // Yes to the confirmation; MsgBox11 and then MsgBox12 are shown.
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdfechar")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList({"frmfechamento/MsgBox11", "frmfechamento/MsgBox12"}));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The stored totals include the later sale (142,50 + 1,00 = 143,50; 12,50 + 1,00 = 13,50), so
  // the closing recomputes at close time, not from the figures shown when the window opened.
  const Row r = f.db->query("Select * From Registro_Caixa Where Id_Caixa=?", {id}).front();
  EXPECT_EQ(r.text("Total_Caixa"), "143,50");
  EXPECT_EQ(r.text("Conexoes_Pagas"), "13,50");
  EXPECT_EQ(r.text("Suprimento_Caixa"), "50,00");
  EXPECT_EQ(r.text("Obs"), "conferido");
  EXPECT_FALSE(r.flag("Caixa_Aberto"));
}

TEST_F(CashWindows, ShiftChangeClosesAndStartsAShift) {
  const qint64 id = busyRegister();
  // This time, 14:05, becomes the new shift's start in config.ini.
  f.clock.set(QDateTime(QDate(2026, 3, 14), QTime(14, 5, 0)));
  ClosingDialog dialog(ClosingDialog::Mode::ShiftChange, f.context(), id);
  EXPECT_EQ(dialog.objectName(), "frmtroca_turno");
  // Answering no leaves the register open; MsgBox4 is asked again on the second click, and MsgBox5
  // follows the yes.
  f.prompt.answer(false);
  child<QPushButton>(&dialog, "cmdfechar")->click();
  EXPECT_TRUE(f.cash->Caixa_Aberto(id)) << "the operator said no";
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdfechar")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList({"frmtroca_turno/MsgBox4", "frmtroca_turno/MsgBox4", "frmtroca_turno/MsgBox5"}));
  EXPECT_FALSE(f.cash->Caixa_Aberto(id));
  EXPECT_EQ(LerINI(f.shop.shop().configIni(), "Troca_Turno", "Inicio"), "14:05");
}

TEST_F(CashWindows, RestrictedOperatorClosesWithoutSeeingOrCorrecting) {
  const qint64 id = busyRegister();
  // As ana, the total is masked as "****" and printing, the opening amount and the counted amount
  // are disabled.
  ASSERT_EQ(f.session.login("ana", "1"), OperatorSession::Login::Ok);
  ClosingDialog dialog(ClosingDialog::Mode::Close, f.context(), id);
  EXPECT_EQ(text(&dialog, "txttotal_caixa"), "****");
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdimprimir")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdabertura")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdvalor_caixa")->isEnabled());
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdfechar")->click();
  // Closing still stores the real total, even though ana never saw it.
  EXPECT_EQ(f.db->scalar("Select Total_Caixa From Registro_Caixa Where Id_Caixa=?", {id}).toString(), "142,50");
}

TEST_F(CashWindows, WithdrawalWindowAddsListsAndPrints) {
  f.cash->Abrir_Caixa();
  MovementsDialog dialog(CashMovements::Kind::Retirada, f.context());
  EXPECT_EQ(dialog.objectName(), "frmretirada_caixa");
  // Adding shows MsgBox6, and the value "35,9" is listed as "35,90" in column 3 with the reason in
  // column 4.
  child<QLineEdit>(&dialog, "txtmotivo")->setText("Pagamento do gás");
  child<QLineEdit>(&dialog, "txthora")->setText("09:45");
  child<QLineEdit>(&dialog, "txtvalor")->setText("35,9");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmretirada_caixa/MsgBox6"});
  QTreeWidget* lista = child<QTreeWidget>(&dialog, "tab_movimentos");
  ASSERT_EQ(lista->topLevelItemCount(), 1);
  EXPECT_EQ(lista->topLevelItem(0)->text(3), "35,90");
  EXPECT_EQ(lista->topLevelItem(0)->text(4), "Pagamento do gás");

  // Select and change it.
  lista->topLevelItem(0)->setSelected(true);
  // Selecting a row fills the fields, so a click on cmdalterar rewrites that row: 36 becomes
  // "36,00".
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtvalor")->text(), "35,90");
  child<QLineEdit>(&dialog, "txtvalor")->setText("36");
  child<QPushButton>(&dialog, "cmdalterar")->click();
  EXPECT_EQ(lista->topLevelItem(0)->text(3), "36,00");

  dialog.targets().pdfPath = out.filePath("retiradas.pdf");
  child<QPushButton>(&dialog, "cmdimprimir")->click();
  EXPECT_TRUE(pdfText(out.filePath("retiradas.pdf")).contains("36,00"));
}

TEST_F(CashWindows, WithdrawalWindowWithoutEditAndRemoveForRestrictedOperator) {
  f.cash->Abrir_Caixa();
  {
    MovementsDialog dialog(CashMovements::Kind::Retirada, f.context());
    EXPECT_TRUE(child<QPushButton>(&dialog, "cmdalterar")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&dialog, "cmdexcluir")->isEnabled());
  }
  ASSERT_EQ(f.session.login("ana", "1"), OperatorSession::Login::Ok);
  MovementsDialog withdrawals(CashMovements::Kind::Retirada, f.context());
  EXPECT_FALSE(child<QPushButton>(&withdrawals, "cmdalterar")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&withdrawals, "cmdexcluir")->isEnabled());
  // Ana may still add withdrawals; only changing and removing them are closed to her.
  EXPECT_TRUE(child<QPushButton>(&withdrawals, "cmdadicionar")->isEnabled());
  // Ana is not restricted from supplies (key 40).
  MovementsDialog supplies(CashMovements::Kind::Suprimento, f.context());
  EXPECT_TRUE(child<QPushButton>(&supplies, "cmdexcluir")->isEnabled());
}

TEST_F(CashWindows, RegistersReportListsSumsAndClosesAnOpenRegister) {
  const qint64 first = busyRegister();
  // The first register is closed, and a second one is left open with 10,00.
  ASSERT_TRUE(f.cash->close(first, "dono", ""));
  const qint64 second = f.cash->Abrir_Caixa();
  f.cash->setOpeningAmount(second, 10);

  RegistersReportDialog dialog(f.context());
  QTreeWidget* caixas = child<QTreeWidget>(&dialog, "tab_caixas");
  ASSERT_EQ(caixas->topLevelItemCount(), 2);
  // Before the second register is closed, the totals show only the first register's 142,50.
  EXPECT_EQ(caixas->topLevelItem(0)->text(5), "142,50");
  QTreeWidget* totais = child<QTreeWidget>(&dialog, "tab_totais");
  EXPECT_EQ(totais->topLevelItem(0)->text(1), "142,50");

  f.prompt.clear();
  // With no register selected, closing shows MsgBox6.
  child<QPushButton>(&dialog, "cmdfechar_caixa")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmrelatorio_caixa/MsgBox6"});
  caixas->setCurrentItem(caixas->topLevelItem(1));
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdfechar_caixa")->click();
  EXPECT_TRUE(f.prompt.showed("frmrelatorio_caixa/MsgBox5"));
  EXPECT_FALSE(f.cash->Caixa_Aberto(second));
  // Once the second register is closed, its 10,00 is added: 142,50 + 10,00 = 152,50.
  EXPECT_EQ(totais->topLevelItem(0)->text(1), "152,50");

  child<QRadioButton>(&dialog, "optano")->setChecked(true);
  child<QLineEdit>(&dialog, "txtvalor")->setText("26");
  f.prompt.clear();
  child<QPushButton>(&dialog, "cmdpesquisar")->click();
  // The two-digit year "26" is refused with MsgBox2, and the year 2025 finds no register.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmrelatorio_caixa/MsgBox2"});
  child<QLineEdit>(&dialog, "txtvalor")->setText("2025");
  child<QPushButton>(&dialog, "cmdpesquisar")->click();
  EXPECT_EQ(caixas->topLevelItemCount(), 0);
  child<QRadioButton>(&dialog, "optoperador")->setChecked(true);
  // "Do" finds both of dono's registers, so the operator search matches part of the name
  // regardless of case.
  child<QLineEdit>(&dialog, "txtvalor")->setText("Do");
  child<QPushButton>(&dialog, "cmdpesquisar")->click();
  EXPECT_EQ(caixas->topLevelItemCount(), 2);

  dialog.targets().savePath = out.filePath("caixas.xlsx");
  dialog.targets().openExports = false;
  child<QPushButton>(&dialog, "cmdexportar")->click();
  EXPECT_GT(QFile(out.filePath("caixas.xlsx")).size(), 0);
  dialog.targets().pdfPath = out.filePath("caixas.pdf");
  child<QPushButton>(&dialog, "cmdimprimir")->click();
  EXPECT_TRUE(pdfText(out.filePath("caixas.pdf")).contains("152,50"));
}

TEST_F(CashWindows, DotMatrixReportGoesToThePortFile) {
  const qint64 id = busyRegister();
  GravarINI(f.shop.shop().configIni(), "Matricial", "Ativo", "1");
  // The port path tries to climb out with "../..", but the output lands as impressora.prn directly
  // under the shop folder.
  GravarINI(f.shop.shop().configIni(), "Matricial", "Porta", "../../tmp/impressora.prn");
  ClosingDialog dialog(ClosingDialog::Mode::Close, f.context(), id);
  child<QPushButton>(&dialog, "cmdimprimir")->click();
  // The port is kept inside the shop folder.
  QFile port(f.shop.path("impressora.prn"));
  ASSERT_TRUE(port.open(QIODevice::ReadOnly));
  const QByteArray printed = port.readAll();
  EXPECT_TRUE(printed.contains("142,50"));
  EXPECT_TRUE(printed.contains("****************"));
  // The report ends with a form feed, which ejects the printed page.
  EXPECT_TRUE(printed.endsWith("\f"));
}

}  // namespace

namespace {

TEST_F(CashWindows, CashControlListsTheDayAndExports) {
  // The sale is dated and paid on 14/03/2026, and the cash control lists it with 5,00 in column 4.
  f.db->exec("Insert into Venda_Produtos (Codigo, Data, Hora, Descrição, Nome, Nick, Valor_Total, Debito, Data_Pag) "
             "values (1,'14/03/2026','11:00:00','Refrigerante','Ana','ana','5,00',0,'14/03/2026')");
  CashControlDialog dialog(f.context());
  QTreeWidget* rows = child<QTreeWidget>(&dialog, "tab_controle");
  ASSERT_EQ(rows->topLevelItemCount(), 1);
  EXPECT_EQ(rows->topLevelItem(0)->text(4), "5,00");

  dialog.targets().savePath = out.filePath("controle.txt");
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  // Saving also writes a file named after the searched range, here 14-03-2026 to 14-03-2026, in
  // the same folder.
  EXPECT_TRUE(QFile::exists(out.filePath("Relatorio_14-03-2026_14-03-2026.txt")));
  QFile saved(out.filePath("controle.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("Total recebido"));

  dialog.targets().openExports = false;
  // cmdabrir opens Controle_Caixa.txt in the shop folder; with opening turned off, only lastOpened
  // records it.
  child<QPushButton>(&dialog, "cmdabrir")->click();
  EXPECT_EQ(dialog.targets().lastOpened, f.shop.path("Controle_Caixa.txt"));

  child<QRadioButton>(&dialog, "optmes")->setChecked(true);
  child<QLineEdit>(&dialog, "txtvalor")->setText("13/2026");
  f.prompt.clear();
  child<QPushButton>(&dialog, "cmdpesquisar")->click();
  // Month 13 is refused with MsgBox3; February 2026 then lists nothing, because the only sale is
  // in March.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmcontrole_caixa/MsgBox3"});
  child<QLineEdit>(&dialog, "txtvalor")->setText("02/2026");
  child<QPushButton>(&dialog, "cmdpesquisar")->click();
  EXPECT_EQ(rows->topLevelItemCount(), 0);
}

}  // namespace
