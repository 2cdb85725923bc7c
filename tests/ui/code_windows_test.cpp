/*
 * Drives the access-code windows through their named child widgets against a CodeFixture database.
 * Each test builds a dialog from f.context() and fills inputs found with child<T>(). Any
 * confirmation the click will ask for is answered beforehand with f.prompt.answer(true). Results
 * are then checked through f.field, the codes:: lookups, the message keys the prompt recorded, and
 * caption lists in both languages. Other tests cover how the main window enables its menu actions,
 * how operator restrictions switch controls off, and the money validator.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QValidator>

#include "charging/access_codes/code_lookups.h"
#include "store/config/ini_file.h"
#include "support/cash_fixture.h"
#include "support/code_fixture.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/window_captions.h"
#include "ui/cash/cash_menu.h"
#include "ui/codes/code_command_dialog.h"
#include "ui/codes/codes_menu.h"
#include "ui/codes/edit_code_dialogs.h"
#include "ui/codes/new_code_dialogs.h"
#include "ui/codes/quick_code_dialog.h"
#include "ui/codes/sale_dialogs.h"
#include "ui/main_window.h"
#include "ui/translate_window.h"

namespace {

class CodeWindows : public ::testing::Test {
 protected:
  // The Qt application must exist before any widget is built; customer 1, 'Ana Souza', is the one
  // the sale and link windows pick by name.
  void SetUp() override {
    ensureApplication();
    f.server->database().exec("Insert into Clientes (Codigo, Nome, Nick) values (1,'Ana Souza','ana')");
  }

  // Both languages have every caption of the window.
  void expectCaptions(QWidget* window) {
    // An empty list means no caption is missing; the window's objectName is streamed so a failure
    // names the window.
    EXPECT_EQ(missingCaptions(window, f.server->language()), QStringList()) << window->objectName().toStdString();
    // The second check loads English.tcl from the shop's language folder, whatever language the
    // server itself uses.
    EXPECT_EQ(missingCaptions(window, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList())
        << window->objectName().toStdString();
  }
  // Items are matched on their Qt::UserRole data, the full twelve-digit code, not on the shown
  // text; every match is selected, earlier selections are kept, and no match selects nothing
  // without failing here.
  void select(QTreeWidget* list, const QString& code) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == code) list->topLevelItem(i)->setSelected(true);
  }

  // Server, shop, prompt and stations shared by every test of this fixture.
  CodeFixture f;
  // Receipt and label PDFs go here so pdfText can read them back; the folder is removed with the
  // fixture.
  QTemporaryDir out;
};

TEST_F(CodeWindows, NewCodeAndSeries) {
  SingleCodeDialog dialog(f.context());
  // A fixed random source of 0.5 makes the random button produce "500000000000", checked on the
  // next lines.
  dialog.setRandom([] { return 0.5; });
  EXPECT_EQ(dialog.windowTitle(), "Cadastrar código de acesso");
  expectCaptions(&dialog);
  child<QPushButton>(&dialog, "cmdaleatorio")->click();
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtcodigo")->text(), "500000000000");
  // The short code "12" is stored left-padded with zeros as "000000000012", the key used below.
  child<QLineEdit>(&dialog, "txtcodigo")->setText("12");
  child<QLineEdit>(&dialog, "txtvalor")->setText("5,00");
  child<QLineEdit>(&dialog, "txturl")->setText("www.loja.com");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  EXPECT_EQ(f.field("000000000012", "Valor_Disponivel"), "5,00");
  // After a successful add the code box is emptied for the next entry.
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtcodigo")->text(), "");
  saveScreenshot(&dialog, "frmsimples");

  SeriesDialog series(f.context());
  expectCaptions(&series);
  // Three codes starting from 20 give 20, 21 and 22, each padded to twelve digits and checked
  // below.
  child<QLineEdit>(&series, "txtnumero")->setText("3");
  child<QSpinBox>(&series, "digitos")->setValue(4);
  child<QLineEdit>(&series, "txtadi_cartao")->setText("20");
  child<QLineEdit>(&series, "txturl")->setText("www");
  // The answer is queued before the click because cmdiniciar asks for confirmation while it runs.
  f.prompt.answer(true);
  child<QPushButton>(&series, "cmdiniciar")->click();
  for (const char* code : {"000000000020", "000000000021", "000000000022"})
    EXPECT_TRUE(codes::Codigo_Existente(f.server->database(), code)) << code;
  EXPECT_TRUE(f.prompt.showed("frmvarios/MsgBox9"));
}

TEST_F(CodeWindows, ACustomerSaleWithAReceiptOfTwoCopies) {
  f.addCode("000000000001", "10,00");
  // Two receipt copies are configured, so the receipt PDF must hold the sale heading twice.
  ini::write(f.shop.shop().configIni(), "Recibo", "Via", "2");
  SaleDialog dialog(f.context());
  dialog.receiptPdf = out.filePath("recibo.pdf");
  expectCaptions(&dialog);
  EXPECT_EQ(child<QTreeWidget>(&dialog, "lista")->topLevelItemCount(), 1);
  EXPECT_EQ(child<QTreeWidget>(&dialog, "lista")->topLevelItem(0)->text(1), "10,00");
  child<QRadioButton>(&dialog, "optcliente")->setChecked(true);
  child<QComboBox>(&dialog, "cmbcliente")->setCurrentText("Ana Souza");
  select(child<QTreeWidget>(&dialog, "lista"), "000000000001");
  child<QLineEdit>(&dialog, "txtvalor")->setText("10,00");
  child<QCheckBox>(&dialog, "chkrecibo")->setChecked(true);
  saveScreenshot(&dialog, "frmvenda_codigos");
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdfinalizar")->click();
  // The exact list fixes both the order and the absence of any other message: the confirmation
  // first, then the completion notice.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmvenda_codigos/MsgBox26", "frmvenda_codigos/MsgBox12"}));
  EXPECT_EQ(codes::linkedCustomer(f.server->database(), "000000000001"), "Ana Souza");
  // Ticking chkrecibo is remembered in the configuration under "Recibo Codigo".
  EXPECT_EQ(ini::read(f.shop.shop().configIni(), "Recibo Codigo", "Imprimir"), "1");
  const QString receipt = pdfText(dialog.receiptPdf);
  EXPECT_EQ(receipt.count("VENDA DE CÓDIGO DE ACESSO"), 2) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("Ana Souza"));
  EXPECT_EQ(child<QTreeWidget>(&dialog, "lista")->topLevelItemCount(), 0);  // sold: no longer offered
}

TEST_F(CodeWindows, ARechargeWaitsForTheStationWithTheButtonDisabled) {
  // A recharge needs a code already linked to the customer; the Links row joins customer 1 to it.
  f.addCode("000000000001", "10,00", "E", true, true);
  f.server->database().exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000001')");
  // Marking the code as running at a station makes the recharge wait for that station before
  // finishing.
  f.stations.running.insert("000000000001", 0);
  SaleDialog dialog(f.context());
  child<QRadioButton>(&dialog, "optcliente")->setChecked(true);
  child<QComboBox>(&dialog, "cmbcliente")->setCurrentText("Ana Souza");
  child<QRadioButton>(&dialog, "optrecarregamento")->setChecked(true);
  select(child<QTreeWidget>(&dialog, "lista"), "000000000001");
  child<QLineEdit>(&dialog, "txtvalor")->setText("5");
  f.prompt.answer(true);
  auto* finish = child<QPushButton>(&dialog, "cmdfinalizar");
  finish->click();
  // Right after the click the finish button is off while the station answer is pending.
  EXPECT_FALSE(finish->isEnabled()) << f.prompt.shown().join(' ').toStdString();
  bool enabled = false;
  QTimer poll;
  // The timer samples the button's state every 10 units of its interval so waitFor can see it come
  // back on, giving up after 2000.
  QObject::connect(&poll, &QTimer::timeout, [&] { enabled = finish->isEnabled(); });
  poll.start(10);
  waitFor(enabled, 2000);
  EXPECT_TRUE(enabled);
  // The stored value is the old 10,00 plus the recharged 5, giving 15,00.
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), "15,00");
}

TEST_F(CodeWindows, WithdrawalAndQuickCode) {
  f.addCode("000000000001", "10,00", "E", true);
  // A sale row for the code is inserted before the withdrawal dialog is built, so it is present
  // when the list is filled.
  f.server->database().exec("Insert into Venda_Codigos (Codigo, Codigo_Acesso, Avulsa) values (1,'000000000001',1)");
  WithdrawalDialog withdrawal(f.context());
  expectCaptions(&withdrawal);
  select(child<QTreeWidget>(&withdrawal, "lista"), "000000000001");
  child<QLineEdit>(&withdrawal, "txtvalor")->setText("4");
  f.prompt.answer(true);
  child<QPushButton>(&withdrawal, "cmdfinalizar")->click();
  // Withdrawing 4 from 10,00 leaves 6,00.
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), "6,00");
  EXPECT_TRUE(f.prompt.showed("frmretirar_creditos/MsgBox8"));

  // With label printing on, finishing also writes the label PDF, which must contain the new code.
  ini::write(f.shop.shop().configIni(), "Imprimir Etiqueta", "Ativo", "1");
  QuickCodeDialog quick(f.context());
  quick.labelPdf = out.filePath("etiqueta.pdf");
  expectCaptions(&quick);
  child<QRadioButton>(&quick, "opttempo_indeterminado")->setChecked(true);
  // The value box shows amounts in the padded form "00000,00".
  EXPECT_EQ(child<QLineEdit>(&quick, "txtvalor")->text(), "00000,00");
  child<QLineEdit>(&quick, "txtcodigo")->setText("555");
  child<QLineEdit>(&quick, "txturl")->setText("www");
  child<QLineEdit>(&quick, "txtvalor_venda")->setText("2");
  f.prompt.answer(true);
  child<QPushButton>(&quick, "cmdfinalizar")->click();
  // The indefinite-time option stores type "I"; giving a sale value marks the code sold.
  EXPECT_EQ(f.field("000000000555", "Tipo_Codigo"), "I");
  EXPECT_EQ(f.field("000000000555", "Vendido"), "1");
  EXPECT_TRUE(pdfText(quick.labelPdf).contains("000000000555"));
  saveScreenshot(&quick, "frmcodigo_rapido");
}

TEST_F(CodeWindows, EditingBrowsingRangesAndRenaming) {
  f.addCode("000000000001", "1,00");
  f.addCode("000000000002", "2,00");
  f.addCode("000000000003", "3,00");
  EditCodesDialog dialog(f.context());
  expectCaptions(&dialog);
  // The editor opens on the lowest code; cmdultimo jumps to the last and cmdanterior steps back
  // one.
  EXPECT_EQ(dialog.currentCode(), "000000000001");
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtvalor")->text(), "00001,00");
  child<QPushButton>(&dialog, "cmdultimo")->click();
  EXPECT_EQ(dialog.currentCode(), "000000000003");
  child<QPushButton>(&dialog, "cmdanterior")->click();
  EXPECT_EQ(dialog.currentCode(), "000000000002");
  // Typed in padded form, the value is stored plain as "7,50"; the post-paid option is stored as
  // type "I".
  child<QLineEdit>(&dialog, "txtvalor")->setText("00007,50");
  child<QRadioButton>(&dialog, "optpos_pago")->setChecked(true);
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  EXPECT_EQ(f.field("000000000002", "Valor_Disponivel"), "7,50");
  EXPECT_EQ(f.field("000000000002", "Tipo_Codigo"), "I");
  // Searching "3" lands on 000000000003, so the search pads the typed digits like the other code
  // fields.
  child<QLineEdit>(&dialog, "txtbusca")->setText("3");
  child<QPushButton>(&dialog, "cmdbuscar")->click();
  EXPECT_EQ(dialog.currentCode(), "000000000003");
  saveScreenshot(&dialog, "frmalterar_codigos");

  RangeEditDialog range(f.context(), "000000000001");
  expectCaptions(&range);
  // Starting at code 1, a count of 2 changes codes 1 and 2 only; code 3 keeps its URL "www".
  child<QLineEdit>(&range, "txtnumero")->setText("2");
  child<QCheckBox>(&range, "chkurl")->setChecked(true);
  child<QLineEdit>(&range, "txturl")->setText("novo");
  child<QPushButton>(&range, "cmdiniciar")->click();
  EXPECT_EQ(f.field("000000000001", "URL"), "novo");
  EXPECT_EQ(f.field("000000000002", "URL"), "novo");
  EXPECT_EQ(f.field("000000000003", "URL"), "www");

  RenameCodeDialog rename(f.context(), "000000000003");
  expectCaptions(&rename);
  // Code 1 already exists, so the rename is refused with MsgBox1 and the dialog stays open for
  // another try.
  child<QLineEdit>(&rename, "txtnovo_codigo")->setText("1");
  child<QPushButton>(&rename, "cmdok")->click();
  EXPECT_TRUE(f.prompt.showed("frmalterar_codigo_acesso/MsgBox1"));
  child<QLineEdit>(&rename, "txtnovo_codigo")->setText("33");
  child<QPushButton>(&rename, "cmdok")->click();
  EXPECT_EQ(rename.result(), QDialog::Accepted);
  EXPECT_TRUE(codes::Codigo_Existente(f.server->database(), "000000000033"));
}

TEST_F(CodeWindows, TheMainWindowEnablesItsCodeCommands) {
  MainWindow window(*f.server);
  const char* entries[] = {"mnucadastro_simples", "mnucodigo_rapido", "mnuvenda_codigos", "mnualterar_codigos",
                           "mnuretirar_creditos"};
  // Until installCodesMenu runs, every code action is off.
  for (const char* name : entries) EXPECT_FALSE(window.findChild<QAction*>(name)->isEnabled()) << name;
  installCodesMenu(window, *f.server);
  for (const char* name : entries) EXPECT_TRUE(window.findChild<QAction*>(name)->isEnabled()) << name;
}

}  // namespace

namespace {

void showMenus(QMainWindow& window) {
  // Emitting aboutToShow runs each menu's refresh of its actions' enabled states without opening a
  // menu.
  for (QMenu* menu : window.findChildren<QMenu*>()) Q_EMIT menu->aboutToShow();
}

// Each restriction reaches the command or control it guards; the table of
// docs/cash_and_operators.md.
TEST_F(CodeWindows, RestrictionsSwitchOffTheirCommands) {
  // Each case pairs a restriction key with a window and the controls it must switch off; one key
  // may appear in several cases, one per window.
  const struct {
    int key;
    const char* window;  // "" for the main window
    std::initializer_list<const char*> off;
  } cases[] = {
      {1, "", {"mnurestaurar_comunicacao"}},
      {2, "frmvenda_codigos", {"cmdfinalizar"}},
      {3, "frmvenda_codigos", {"optcodigo_expiravel", "optcodigopos_pago"}},
      {28, "frmvenda_codigos", {"optcodigopos_pago"}},
      {28, "frmcodigo_rapido", {"opttempo_indeterminado"}},
      {29, "", {"mnuiniciar_caixa"}},
      {43, "", {"mnucadastro_simples", "mnucodigo_rapido"}},
      {48, "", {"mnualterar_tipo", "mnuseguranca"}},
      {50, "", {"mnuvenda_codigos", "mnuretirar_creditos", "mnuvincular_codigo"}},
      {50, "frmvenda_codigos", {"optrecarregamento"}},
  };
  // The window of a case, built for the operator logged in now.
  auto build = [this](const char* name) -> std::unique_ptr<QWidget> {
    // Only these two names build dialogs; any other name, including "", builds the main window
    // with both menus installed and refreshed.
    if (QByteArray(name) == "frmvenda_codigos") return std::make_unique<SaleDialog>(f.context());
    if (QByteArray(name) == "frmcodigo_rapido") return std::make_unique<QuickCodeDialog>(f.context());
    auto main = std::make_unique<MainWindow>(*f.server);
    installCodesMenu(*main, *f.server);
    installCashMenu(*main, *f.server);
    showMenus(*main);
    return main;
  };
  // The fixture's register is closed so the start-register action can be on for an unrestricted
  // operator.
  f.server->cash().close(f.server->cash().current(), "dono", "");  // a register may be started
  for (const auto& c : cases) {
    // The name mixes key and window so each case logs in a distinct operator; left(20) caps its
    // length.
    const QString name = QStringLiteral("op%1%2").arg(c.key).arg(c.window);
    f.loginOperator(name.left(20), {c.key});
    const std::unique_ptr<QWidget> window = build(c.window);
    for (const char* control : c.off) {
      // Searched as QObject so one lookup finds both QActions and widgets, which share the
      // "enabled" property.
      QObject* o = window->findChild<QObject*>(QString::fromLatin1(control));
      ASSERT_NE(o, nullptr) << control;
      EXPECT_FALSE(o->property("enabled").toBool()) << c.key << " " << control;
    }
    // Without the restriction the same controls are on.
    f.loginOperator(name.left(19) + "x", {});
    const std::unique_ptr<QWidget> free = build(c.window);
    for (const char* control : c.off)
      EXPECT_TRUE(free->findChild<QObject*>(QString::fromLatin1(control))->property("enabled").toBool()) << control;
  }
  // A sale window whose every operation is switched off cannot finish anything.
  f.loginOperator("nada", {3, 50});
  SaleDialog none(f.context());
  EXPECT_FALSE(child<QPushButton>(&none, "cmdfinalizar")->isEnabled());
}

TEST_F(CodeWindows, StartingARegisterIsOfferedOnlyWhileNoneIsOpen) {
  MainWindow window(*f.server);
  installCashMenu(window, *f.server);
  QAction* start = window.findChild<QAction*>("mnuiniciar_caixa");
  showMenus(window);
  // The fixture starts with a register already open.
  EXPECT_FALSE(start->isEnabled()) << "the fixture's register is open";
  f.server->cash().close(f.server->cash().current(), "dono", "");
  showMenus(window);
  EXPECT_TRUE(start->isEnabled());
}

TEST_F(CodeWindows, TheCommandsOnOneCodeReachTheirOperations) {
  // Code 41 is added with status "S"; freeing it must set "N".
  f.addCode("000000000041", "3,00", "E", false, false, "S");  // left marked in use
  f.addCode("000000000042", "3,00", "E");
  MainWindow window(*f.server);
  installCodesMenu(window, *f.server);
  for (const char* entry : {"mnualterar_tipo", "mnuliberar_codigo", "mnuvincular_codigo"})
    EXPECT_TRUE(window.findChild<QAction*>(entry)->isEnabled()) << entry;

  CodeCommandDialog free(CodeCommandDialog::Command::Free, f.context());
  expectCaptions(&free);
  child<QLineEdit>(&free, "txtcodigo")->setText("40");  // no such code
  child<QPushButton>(&free, "cmdok")->click();
  // An unknown code shows only MsgBox1 and changes nothing.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmcomando_codigo/MsgBox1"});
  child<QLineEdit>(&free, "txtcodigo")->setText("41");
  f.prompt.answer(true);
  child<QPushButton>(&free, "cmdok")->click();
  EXPECT_EQ(f.field("000000000041", "status"), "N");
  EXPECT_EQ(free.result(), QDialog::Accepted);

  CodeCommandDialog type(CodeCommandDialog::Command::ChangeType, f.context());
  child<QLineEdit>(&type, "txtcodigo")->setText("42");
  f.prompt.answer(true);
  child<QPushButton>(&type, "cmdok")->click();
  // Changing the type of code 42, stored as "E", turns it into "I".
  EXPECT_EQ(f.field("000000000042", "Tipo_Codigo"), "I");

  CodeCommandDialog link(CodeCommandDialog::Command::Link, f.context());
  expectCaptions(&link);
  child<QLineEdit>(&link, "txtcodigo")->setText("42");
  child<QComboBox>(&link, "cmbcliente")->setCurrentText("Ana Souza");
  child<QPushButton>(&link, "cmdok")->click();
  // Linking stores Vinculado as 1 and ends with MsgBox12.
  EXPECT_EQ(f.field("000000000042", "Vinculado"), "1");
  EXPECT_TRUE(f.prompt.showed("frmvincular_codigo/MsgBox12")) << f.prompt.shown().join(' ').toStdString();
}

}  // namespace

namespace {

// The money editor lets through only what can become an amount in the shop's characters.
TEST_F(CodeWindows, MoneyFieldsTakeNoSignsNorText) {
  SaleDialog sale(f.context());
  for (const char* name : {"txtvalor", "txtvalor_desconto"}) {
    // Both amount fields must carry a validator; the same table is run against each.
    const QValidator* v = child<QLineEdit>(&sale, name)->validator();
    ASSERT_NE(v, nullptr) << name;
    const struct {
      const char* text;
      QValidator::State state;
    } cases[] = {{"10,50", QValidator::Acceptable}, {"1.500", QValidator::Acceptable}, {"1.5", QValidator::Intermediate},
                 {"-10", QValidator::Invalid},      {"+1", QValidator::Invalid},        {"10 reais", QValidator::Invalid},
                 {"1e3", QValidator::Invalid}};
    for (const auto& c : cases) {
      // validate takes the text and cursor by non-const reference, so a local copy and a position
      // of 0 are passed.
      QString text = QString::fromLatin1(c.text);
      int pos = 0;
      EXPECT_EQ(v->validate(text, pos), c.state) << name << " " << c.text;
    }
  }
}

}  // namespace
