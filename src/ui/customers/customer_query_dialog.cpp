/*
 * Searches customers by name or nick prefix, e-mail, group, authorisation and age bounds, keeps
 * the results in found_, and shows one row per result, each row holding its index in found_.
 * Actions on the selected rows go through chosen(), which maps rows back to found_ and warns when
 * nothing is selected, so those actions just return on an empty result. Any action that changes
 * customers runs the search again, which rebuilds found_ and the rows together. The list can also
 * be printed, saved, exported to a spreadsheet, copied as e-mails or used for a prize draw.
 */
#include "ui/customers/customer_query_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "store/cash/report_text.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/customers/customer_query.h"
#include "store/customers/customer_register.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"
#include "ui/codes/code_widgets.h"
#include "ui/customers/list_output.h"
#include "ui/customers/print_dialogs.h"
#include "ui/translate_window.h"

namespace {

const QString kQuery = QStringLiteral("frmconsulta_clientes");
// MsgBox9 to MsgBox11 belong to deleting.
const list_output::Messages kListMessages{"MsgBox16", "MsgBox17", "MsgBox18"};

// Empty, non-numeric or negative text gives no bound: "18" gives 18, while "" and "-3" give
// nullopt and switch that filter off.
std::optional<int> age(const QLineEdit* field) {
  bool ok = false;
  const int n = field->text().trimmed().toInt(&ok);
  return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

CustomerQueryDialog::CustomerQueryDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kQuery);
  // draw passes this generator of values in [0, 1) to drawWinner.
  random = [] { return QRandomGenerator::global()->generateDouble(); };
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtnome_ = widgets::field(this, form, "lblnome", "txtnome");
  auto* order = new QHBoxLayout;
  form->addRow(order);
  // Name order and "all customers" start checked; the other options only switch away from them.
  widgets::option(this, order, "optnome")->setChecked(true);
  optnick_ = widgets::option(this, order, "optnick");
  txte_mail_ = widgets::field(this, form, "lble_mail", "txte_mail");
  cmbgrupo_ = code_widgets::combo(this, form, "lblgrupo", "cmbgrupo");
  auto* authorised = new QHBoxLayout;
  form->addRow(authorised);
  widgets::option(this, authorised, "opttodos")->setChecked(true);
  optautorizados_ = widgets::option(this, authorised, "optautorizados");
  optnao_autorizados_ = widgets::option(this, authorised, "optnao_autorizados");
  txtidade_menor_ = widgets::field(this, form, "lblidade_menor", "txtidade_menor");
  txtidade_maior_ = widgets::field(this, form, "lblidade_maior", "txtidade_maior");
  auto* searchRow = new QHBoxLayout;
  layout->addLayout(searchRow);
  widgets::button(this, searchRow, "cmdpesquisar", code_widgets::guarded(context_.prompt, this, &CustomerQueryDialog::Pesquisar));

  tab_clientes_ = widgets::grid(this, layout, "tab_clientes", 6, 1);
  // Multiple selection is what lets the group, authorisation, delete and output actions work on
  // several customers at once.
  tab_clientes_->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto* groupRow = new QFormLayout;
  layout->addLayout(groupRow);
  cmbnovo_grupo_ = code_widgets::combo(this, groupRow, "lblnovo_grupo", "cmbnovo_grupo");
  auto* actions = new QHBoxLayout;
  layout->addLayout(actions);
  widgets::button(this, actions, "cmdalterar_grupo", code_widgets::guarded(context_.prompt, this, &CustomerQueryDialog::changeGroup));
  // These two are not guarded; setAuthorised catches database errors itself.
  widgets::button(this, actions, "cmdautorizar", [this] { setAuthorised(true); });
  widgets::button(this, actions, "cmddesautorizar", [this] { setAuthorised(false); });
  widgets::button(this, actions, "cmdexcluir", code_widgets::guarded(context_.prompt, this, &CustomerQueryDialog::deleteChosen));
  auto* more = new QHBoxLayout;
  layout->addLayout(more);
  widgets::button(this, more, "cmdetiquetas", code_widgets::guarded(context_.prompt, this, &CustomerQueryDialog::labels));
  widgets::button(this, more, "cmdcartoes", code_widgets::guarded(context_.prompt, this, &CustomerQueryDialog::cards));
  widgets::button(this, more, "cmdemail", code_widgets::guarded(context_.prompt, this, &CustomerQueryDialog::mail));
  widgets::button(this, more, "cmdsorteio", code_widgets::guarded(context_.prompt, this, &CustomerQueryDialog::draw));
  auto* outputs = new QHBoxLayout;
  layout->addLayout(outputs);
  widgets::button(this, outputs, "cmdimprimir", [this] {
    list_output::print(this, context_.prompt, tab_clientes_, listing(), context_.settings.shop(), targets, kListMessages);
  });
  widgets::button(this, outputs, "cmdsalvar", [this] {
    list_output::save(this, context_.prompt, tab_clientes_, listing(), targets, kListMessages);
  });
  widgets::button(this, outputs, "cmdexportar", code_widgets::guarded(context_.prompt, this, &CustomerQueryDialog::exportSheet));
  widgets::button(this, outputs, "cmdsair", &QDialog::reject);

  Traduzir_Janela(this, context_.language, context_.regional);
  const QStringList groups = customers::groupNames(context_.db);
  // The empty first entry means any group; the new-group combo has no such entry, so it holds only
  // real group names.
  cmbgrupo_->addItem(QString());  // any group
  cmbgrupo_->addItems(groups);
  cmbnovo_grupo_->addItems(groups);
  // The first search runs with the empty filters, so the window opens with the broadest list.
  Pesquisar();
}

void CustomerQueryDialog::Pesquisar() {
  customers::QueryFilter f;
  f.prefix = txtnome_->text();
  f.byNick = optnick_->isChecked();
  f.email = txte_mail_->text();
  f.group = cmbgrupo_->currentText();
  f.authorised = optautorizados_->isChecked()       ? customers::QueryFilter::Authorised::Yes
                 : optnao_autorizados_->isChecked() ? customers::QueryFilter::Authorised::No
                                                    : customers::QueryFilter::Authorised::Any;
  f.youngerThan = age(txtidade_menor_);
  f.olderThan = age(txtidade_maior_);
  // found_ is replaced before the rows are rebuilt, so the indices stored in the rows always point
  // into the current results.
  found_ = customers::Pesquisar(context_.db, f, context_.clock.today(), context_.regional);
  tab_clientes_->clear();
  const QString yes = context_.language.text(kQuery, QStringLiteral("String1"));
  for (size_t i = 0; i < found_.size(); ++i) {
    const customers::Customer& c = found_[i];
    // The authorised column shows the translated String1 only for authorised customers and stays
    // blank otherwise.
    auto* item = new QTreeWidgetItem(tab_clientes_, {c.nome, c.nick, c.grupo, c.eMail, c.dataNasc, c.autorizado ? yes : QString()});
    item->setData(0, Qt::UserRole, qulonglong(i));
  }
  widgets::fitColumns(tab_clientes_);
}

std::vector<customers::Customer> CustomerQueryDialog::chosen() {
  std::vector<customers::Customer> out;
  // Each row's stored index picks its customer out of found_; at() throws if an index is outside
  // it.
  for (const QTreeWidgetItem* item : tab_clientes_->selectedItems()) out.push_back(found_.at(item->data(0, Qt::UserRole).toULongLong()));
  if (out.empty()) context_.prompt.tell(PromptMessage(kQuery, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Information));
  return out;
}

QStringList CustomerQueryDialog::chosenNames() {
  QStringList names;
  for (const customers::Customer& c : chosen()) names << c.nome;
  return names;
}

void CustomerQueryDialog::changeGroup() {
  const QStringList names = chosenNames();
  if (names.isEmpty()) return;
  // The question reads MsgBox2, then the new group's name, then "?".
  if (!context_.prompt.ask(PromptMessage(kQuery, QStringLiteral("MsgBox2")).thenText(cmbnovo_grupo_->currentText()).thenText(QStringLiteral("?")).withIcon(PromptIcon::Question)))
    return;
  customers::changeGroup(context_.db, names, cmbnovo_grupo_->currentText());
  Pesquisar();
}

void CustomerQueryDialog::setAuthorised(bool on) {
  try {
    const QStringList names = chosenNames();
    if (names.isEmpty()) return;
    customers::authorise(context_.db, names, on);
    Pesquisar();
  } catch (const DatabaseError& e) {
    code_widgets::tellDatabaseFailure(context_.prompt, e);
  }
}

void CustomerQueryDialog::deleteChosen() {
  QStringList names;
  // Names come straight from the first column, not through chosen(), so an empty selection gives
  // no MsgBox1 here; the search reruns only when deleteCustomers returns true.
  for (const QTreeWidgetItem* item : tab_clientes_->selectedItems()) names << item->text(0);
  if (customers::deleteCustomers({context_.db, context_.prompt, context_.regional}, kQuery, names)) Pesquisar();
}

void CustomerQueryDialog::labels() {
  const auto list = chosen();
  if (list.empty()) return;
  LabelsDialog(context_, list, this).exec();
}

void CustomerQueryDialog::cards() {
  // chosen() is passed even when empty; it has already told the operator in that case.
  printCards(this, context_.db, chosen(), cardsPdf, context_.prompt,
             PromptMessage(kQuery, QStringLiteral("MsgBox4")).withIcon(PromptIcon::Warning),
             PromptMessage(kQuery, QStringLiteral("MsgBox18")).withIcon(PromptIcon::Warning));
}

// The chosen customers' e-mails, ready to paste into a message's recipients.
void CustomerQueryDialog::mail() {
  const auto list = chosen();
  if (list.empty()) return;
  const QString addresses = customers::mailList(list);
  // The clipboard is used only when the application returns one.
  if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(addresses);
  context_.prompt.tell(PromptMessage(kQuery, QStringLiteral("MsgBox12")).thenText(addresses));
}

void CustomerQueryDialog::draw() {
  const auto list = chosen();
  if (list.empty()) return;
  // The list is non-empty here, as the early return guarantees.
  const customers::Customer* winner = customers::drawWinner(list, random);
  context_.sounds.play(Sound::PrizeDraw);
  context_.prompt.tell(PromptMessage(kQuery, QStringLiteral("MsgBox13")).thenText(winner->nome));
}

void CustomerQueryDialog::exportSheet() {
  // An empty grid warns with MsgBox16 instead of writing an empty file.
  if (tab_clientes_->topLevelItemCount() == 0) {
    context_.prompt.tell(PromptMessage(kQuery, QStringLiteral("MsgBox16")));
    return;
  }
  // An empty path means the operator cancelled the file choice.
  const QString path = report_output::chooseFile(this, targets, QStringLiteral("*.xlsx"), QStringLiteral(".xlsx"));
  if (path.isEmpty()) return;
  // The first row holds the column headers, then one row per grid row, all as text: three
  // customers give four rows of six columns.
  std::vector<QVariantList> rows;
  QVariantList header;
  for (int c = 0; c < tab_clientes_->columnCount(); ++c) header << tab_clientes_->headerItem()->text(c);
  rows.push_back(header);
  for (int i = 0; i < tab_clientes_->topLevelItemCount(); ++i) {
    QVariantList row;
    for (int c = 0; c < tab_clientes_->columnCount(); ++c) row << tab_clientes_->topLevelItem(i)->text(c);
    rows.push_back(row);
  }
  // The sheet is titled with the window's TituloForm text; a failed save warns with MsgBox18 and
  // the path, and nothing is opened.
  if (!report::saveXlsx(path, context_.language.text(kQuery, QStringLiteral("TituloForm")), rows)) {
    context_.prompt.tell(PromptMessage(kQuery, QStringLiteral("MsgBox18")).thenText(path).withIcon(PromptIcon::Warning));
    return;
  }
  report_output::open(path, targets);
}

// Both the print and save buttons turn the grid into lines through this one function.
QStringList CustomerQueryDialog::listing() const {
  return list_output::lines(tab_clientes_, context_.language.text(kQuery, QStringLiteral("TituloForm")), context_.clock,
                            context_.regional);
}
