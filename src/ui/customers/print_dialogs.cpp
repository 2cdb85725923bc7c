/*
 * Prints customer address labels and customer cards on grid sheets through sheet_printing.
 * LabelsDialog receives its customers ready-made and lets the operator reshape the label sheet and
 * skip labels already used. CardsDialog searches customers, picks one or all of them, and hands
 * them to printCards. printCards turns each customer into card lines and prints them as a single
 * job. Both dialogs print into pdfPath when it is set.
 */
#include "ui/customers/print_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include "store/customers/customer_query.h"
#include "store/prompt/operator_prompt.h"
#include "ui/codes/code_widgets.h"
#include "ui/customers/customer_search.h"
#include "ui/customers/sheet_printing.h"
#include "ui/translate_window.h"

namespace {

const QString kLabels = QStringLiteral("frmetiquetas");
const QString kCards = QStringLiteral("frmcartao_personalizado");

// Creates a spin box limited to min..max with a starting value, and adds it to the form under its
// caption label.
QSpinBox* spin(QWidget* parent, QFormLayout* form, const char* labelName, const char* name, int min, int max, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(min, max);
  s->setValue(value);
  form->addRow(widgets::label(parent, labelName), s);
  return s;
}

}  // namespace

LabelsDialog::LabelsDialog(CodeContext context, std::vector<customers::Customer> chosen, QWidget* parent)
    : QDialog(parent), context_(context), chosen_(std::move(chosen)) {
  setObjectName(kLabels);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  const sheet_printing::Layout sheet = sheet_printing::addressLabels();
  // Columns and rows start from the default label sheet of 3 by 10, and are capped at 4 and 14.
  spncolunas_ = spin(this, form, "lblcolunas", "spncolunas", 1, 4, sheet.columns);
  spnlinhas_ = spin(this, form, "lbllinhas", "spnlinhas", 1, 14, sheet.rows);
  // Labels already used on a sheet that is printed again.
  spnpular_ = spin(this, form, "lblpular", "spnpular", 0, 55, 0);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdimprimir", &LabelsDialog::cmdimprimir_Click);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, context_.language, context_.regional);
}

void LabelsDialog::cmdimprimir_Click() {
  if (chosen_.empty()) {
    context_.prompt.tell(PromptMessage(kLabels, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Information));
    return;
  }
  sheet_printing::Layout sheet = sheet_printing::addressLabels();
  sheet.columns = spncolunas_->value();
  sheet.rows = spnlinhas_->value();
  // The cell width fills the A4 width. With the default 7.2 mm margins, 2.5 mm gap and 3 columns:
  // (210 − 14.4 − 5) / 3 ≈ 63.53 mm.
  sheet.widthMm = (210.0 - 2 * sheet.leftMm - (sheet.columns - 1) * sheet.gapMm) / sheet.columns;
  // The page height less the top and bottom 15.1 mm margins is split evenly: with 10 rows, (297 −
  // 30.2) / 10 = 26.68 mm.
  sheet.heightMm = (297.0 - 2 * sheet.topMm) / sheet.rows;
  // Skipped labels are empty blocks placed first; they take cells but draw nothing. For example,
  // skipping 4 on 3 columns puts the first address in row 2, column 2.
  std::vector<QStringList> blocks(size_t(spnpular_->value()));
  for (const customers::Customer& c : chosen_) blocks.push_back(customers::addressLabel(c));
  QString error;
  // error receives the reason, which is appended to MsgBox2.
  if (!sheet_printing::print(this, blocks, sheet, pdfPath, &error))
    context_.prompt.tell(PromptMessage(kLabels, QStringLiteral("MsgBox2")).thenText(error).withIcon(PromptIcon::Warning));
}

CardsDialog::CardsDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kCards);
  auto* layout = new QVBoxLayout(this);
  // Buscar_Cliente.
  txtbusca_ = customer_search::searchRow(this, layout, context_.prompt, "MsgBox3", [this] {
    Listar_Clientes();
    return lstclientes_->count();
  });
  lstclientes_ = new QListWidget(this);
  lstclientes_->setObjectName(QStringLiteral("lstclientes"));
  layout->addWidget(lstclientes_, 1);
  auto* which = new QHBoxLayout;
  layout->addLayout(which);
  optum_ = widgets::option(this, which, "optum");
  opttodos_ = widgets::option(this, which, "opttodos");
  optum_->setChecked(true);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdimprimir", code_widgets::guarded(context_.prompt, this, &CardsDialog::cmdimprimir_Click));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, context_.language, context_.regional);
  // Lists once at opening, using the search field's initial text.
  Listar_Clientes();
}

void CardsDialog::Listar_Clientes() {
  lstclientes_->clear();
  for (const customers::Customer& c : customers::list(context_.db, txtbusca_->text().trimmed())) {
    auto* item = new QListWidgetItem(c.nome, lstclientes_);
    // cmdimprimir_Click looks this code up again.
    item->setData(Qt::UserRole, c.codigo);
  }
}

void CardsDialog::cmdimprimir_Click() {
  std::vector<customers::Customer> chosen;
  if (optum_->isChecked()) {
    const QListWidgetItem* item = lstclientes_->currentItem();
    // The customer is read again from the database by code. Both a missing current item and a
    // missing record lead to MsgBox1.
    const auto c = item ? customers::findByCode(context_.db, item->data(Qt::UserRole).toLongLong()) : std::nullopt;
    if (!c) {
      context_.prompt.tell(PromptMessage(kCards, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
      return;
    }
    chosen.push_back(*c);
  } else {
    // Printing every customer needs a yes to MsgBox2.
    if (!context_.prompt.ask(PromptMessage(kCards, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Question))) return;
    chosen = customers::list(context_.db);
  }
  printCards(this, context_.db, chosen, pdfPath, context_.prompt,
             PromptMessage(kCards, QStringLiteral("MsgBox4")).withIcon(PromptIcon::Warning),
             PromptMessage(kCards, QStringLiteral("MsgBox5")).withIcon(PromptIcon::Warning));
}

bool printCards(QWidget* parent, Database& db, const std::vector<customers::Customer>& chosen, const QString& pdfPath,
                OperatorPrompt& prompt, const PromptMessage& noHeading, PromptMessage failed) {
  std::vector<QStringList> blocks;
  // Builds one block per customer. The first customer without card lines stops the whole job, so
  // nothing is printed.
  for (const customers::Customer& c : chosen) {
    const auto lines = customers::cardLines(db, c);
    if (!lines) {
      prompt.tell(noHeading);
      return false;
    }
    blocks.push_back(*lines);
  }
  // No customers means false with no message.
  if (blocks.empty()) return false;
  QString error;
  if (sheet_printing::print(parent, blocks, sheet_printing::cards(), pdfPath, &error)) return true;
  prompt.tell(failed.thenText(error));
  return false;
}
