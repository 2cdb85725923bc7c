/*
 * Checks Traduzir_Janela and MessageBoxPrompt against a small language file written into a
 * temporary shop. The window test names widgets under a "frmteste" window and translates it. It
 * expects titles, tooltips, menu texts, table headers and the date format to come from that
 * section, while a widget with no key and a tool window owned by the window keep their own texts.
 * The prompt test answers each modal box from a zero-delay timer and records what the box showed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include "store/language/language_file.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/temp_shop.h"
#include "ui/message_box_prompt.h"
#include "ui/translate_window.h"

namespace {

// The widget is owned by parent; its object name is the key translation looks up.
template <typename T>
T* add(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

// t is declared before language, so language is built from an already constructed TempShop path.
struct Texts {
  TempShop t;
  Language language{t.path("Languages"), "Teste.tcl"};
  Texts() {
    // A key with the ToolTipText suffix sets the tooltip; tab_lista0 and tab_lista1 name header
    // columns 0 and 1; MsgBox3 and MsgBox3_2 are two pieces of one message.
    t.writeFile("Languages/Teste1.tcl",
                "[frmteste]\nTituloForm=\"Janela de teste\"\ncmdok=\"Confirmar\"\ncmdokToolTipText=\"Grava tudo\"\n"
                "chkativo=\"Ativo\"\nlblnome=\"Nome:\"\nfradados=\"Dados\"\nmnuarquivo=\"&Arquivo\"\n"
                "mnusair=\"Sai&r\"\ntab_lista0=\"Código\"\ntab_lista1=\"Nome\"\n"
                "MsgBox3=\"O terminal \"\nMsgBox3_2=\" está ocupado.\"\nMsgBox1_5=\"Cronoleta\"\n");
  }
};

}  // namespace

TEST(TraduzirJanela, CaptionsTooltipsHeadersAndDates) {
  ensureApplication();
  Texts texts;
  QWidget window;
  window.setObjectName("frmteste");
  auto* ok = add<QPushButton>(&window, "cmdok");
  // cmdsem_texto has no key, so its "kept" text must survive translation.
  auto* untranslated = add<QPushButton>(&window, "cmdsem_texto");
  untranslated->setText("kept");
  add<QCheckBox>(&window, "chkativo");
  add<QLabel>(&window, "lblnome");
  add<QGroupBox>(&window, "fradados");
  auto* menu = add<QMenu>(&window, "mnuarquivo");
  menu->addAction(QString())->setObjectName("mnusair");
  auto* grid = add<QTableView>(&window, "tab_lista");
  // The model has three columns but only two header keys, yet tab_lista2 is still listed among the
  // caption keys.
  grid->setModel(new QStandardItemModel(0, 3, grid));
  auto* date = add<QDateEdit>(&window, "dtpdata");
  // A window the window owns keeps its own texts.
  auto* owned = new QWidget(&window, Qt::Tool);
  owned->setObjectName("frmoutra");
  auto* ownedLabel = add<QLabel>(owned, "lblnome");
  ownedLabel->setText("own");

  // Setting dayFirst to false makes the date edits use MM/dd/yyyy.
  RegionalFormat monthFirst;
  monthFirst.dayFirst = false;
  Traduzir_Janela(&window, texts.language, monthFirst);

  EXPECT_EQ(window.windowTitle(), "Janela de teste");
  EXPECT_EQ(ok->text(), "Confirmar");
  EXPECT_EQ(ok->toolTip(), "Grava tudo");
  EXPECT_EQ(untranslated->text(), "kept");
  EXPECT_EQ(window.findChild<QCheckBox*>("chkativo")->text(), "Ativo");
  EXPECT_EQ(window.findChild<QLabel*>("lblnome")->text(), "Nome:");
  EXPECT_EQ(window.findChild<QGroupBox*>("fradados")->title(), "Dados");
  EXPECT_EQ(menu->title(), "&Arquivo");
  EXPECT_EQ(window.findChild<QAction*>("mnusair")->text(), "Sai&r");
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Código");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Nome");
  EXPECT_EQ(date->displayFormat(), "MM/dd/yyyy");
  EXPECT_TRUE(captionKeys(&window).contains("tab_lista2"));
  EXPECT_TRUE(captionKeys(&window).contains("TituloForm"));
  EXPECT_EQ(ownedLabel->text(), "own");
  EXPECT_EQ(captionKeys(&window).count("lblnome"), 1);
}

TEST(MessageBoxPrompt, ShowsTheJoinedTextTitleIconAndButtons) {
  ensureApplication();
  Texts texts;
  // The prompt takes a callable rather than a Language, so it reads texts.language each time it
  // asks.
  MessageBoxPrompt prompt([&texts]() -> const Language& { return texts.language; });
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat format = Qt::AutoText;
  // The timer is armed before ask or tell blocks, so the lambda runs inside the modal box's event
  // loop, records the box and clicks. button is captured by value because answer returns before
  // the timer fires.
  auto answer = [&](QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      buttons = box->standardButtons();
      format = box->textFormat();
      box->button(button)->click();
    });
  };
  // The text joins the MsgBox3 text, a literal piece and the MsgBox3_2 text in order. Because the
  // format is PlainText, the tags appear as typed.
  const PromptMessage busy = PromptMessage(QStringLiteral("frmteste"), QStringLiteral("MsgBox3"))
                                 .thenText(QStringLiteral("<b>SALA001</b>"))
                                 .thenKey(QStringLiteral("MsgBox3_2"))
                                 .withTitle(QStringLiteral("MsgBox1_5"))
                                 .withIcon(PromptIcon::Warning);
  answer(QMessageBox::Yes);
  EXPECT_TRUE(prompt.ask(busy));
  EXPECT_EQ(text, "O terminal <b>SALA001</b> está ocupado.");
  EXPECT_EQ(title, "Cronoleta");
  EXPECT_EQ(icon, QMessageBox::Warning);
  // ask offers Yes and No and returns true only for Yes; tell offers Ok alone.
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(format, Qt::PlainText);

  answer(QMessageBox::No);
  EXPECT_FALSE(prompt.ask(busy));

  answer(QMessageBox::Ok);
  prompt.tell(busy);
  EXPECT_EQ(buttons, QMessageBox::Ok);
}
