/*
 * The customer register window: a search field, a name or nick order and a multi-select list on
 * the left, and the chosen customer's fields on the right. Selecting exactly one row loads that
 * record into the fields through EditarCliente. Novo resets the fields to a new customer's
 * defaults and sets current_ to 0. fields() reads the widgets back into a Customer whose code is
 * current_, and Adicionar and Editar_Cliente hand it to the register's checks. Each change that
 * succeeds reruns Listar, which rebuilds the list from the database.
 */
#include "ui/customers/customer_register_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "charging/discounts/discounts.h"
#include "store/config/settings.h"
#include "store/customers/customer_register.h"
#include "store/language/language_file.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/sale_dialogs.h"
#include "ui/customers/customer_query_dialog.h"
#include "ui/customers/customer_search.h"
#include "ui/customers/list_output.h"
#include "ui/customers/print_dialogs.h"
#include "ui/translate_window.h"

namespace {

// Serves as the window's object name and also as the language section for its prompts (MsgBox3)
// and for the listing's title.
const QString kRegister = QStringLiteral("frmcadastro_clientes");
// Operator right 38: adding and changing customers.
constexpr int kCustomerChanges = 38;
// MsgBox18 to MsgBox21 belong to the customer's checks.
const list_output::Messages kListMessages{"MsgBox16", "MsgBox17", "MsgBox22"};

// The one-line fields: object name suffix, field size.
struct FieldSpec {
  const char* name;
  int size;
};
// The order matters: EditarCliente pairs its values[] array with this array by index, so
// reordering one without the other puts values into the wrong fields. Each size becomes the
// field's maximum length, and each name yields the objects "txt"+name and "lbl"+name.
constexpr FieldSpec kFields[] = {
    {"nome", 50},     {"nick", 35},        {"data_nasc", 10},       {"rua", 33},
    {"numero", 6},    {"complemento", 13}, {"bairro", 33},          {"cidade", 33},
    {"uf", 2},        {"cep", 10},         {"tel_residencial", 17}, {"tel_comercial", 17},
    {"tel_celular", 17}, {"e_mail", 60},   {"documento", 30}};

// A field shows "" where the register stores its placeholder.
QString shown(const QString& stored) {
  // Any stored value equal to one of these four register placeholders comes back as an empty
  // string; every other value passes through unchanged.
  for (const char* p : {customers::kEmptyText, customers::kEmptyBirth, customers::kEmptyPostcode, customers::kEmptyState})
    if (stored == QLatin1String(p)) return {};
  return stored;
}

}  // namespace

CustomerRegisterDialog::CustomerRegisterDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kRegister);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left, 1);
  // Localizar.
  txtbusca_ = customer_search::searchRow(this, left, context_.prompt, "MsgBox5", [this] {
    Listar();
    return tab_clientes_->topLevelItemCount();
  });
  auto* order = new QHBoxLayout;
  left->addLayout(order);
  optnome_ = widgets::option(this, order, "optnome");
  optnick_ = widgets::option(this, order, "optnick");
  (context_.settings.customersByNick() ? optnick_ : optnome_)->setChecked(true);
  tab_clientes_ = widgets::grid(this, left, "tab_clientes", 4, 1);
  // Several rows can be selected so that Excluir can delete them together; EditarCliente ignores
  // any selection that is not exactly one row.
  tab_clientes_->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto* right = new QVBoxLayout;
  layout->addLayout(right, 1);
  auto* form = new QFormLayout;
  right->addLayout(form);
  for (const FieldSpec& f : kFields) {
    const QByteArray field = QByteArray("txt") + f.name;
    const QByteArray label = QByteArray("lbl") + f.name;
    QLineEdit* e = widgets::field(this, form, label.constData(), field.constData());
    e->setMaxLength(f.size);
    // Keyed by the bare field name ("nome", "cep"), which Novo, EditarCliente and fields() look
    // up; a name not in kFields would yield a null pointer.
    edits_.insert(QString::fromLatin1(f.name), e);
  }
  // With a mask, an untouched field's text is only its separators (for example "//" here), which
  // is why fields() checks for digits.
  edits_.value(QStringLiteral("data_nasc"))->setInputMask(QStringLiteral("99/99/9999;_"));
  edits_.value(QStringLiteral("cep"))->setInputMask(QStringLiteral("99.999-999;_"));
  auto* group = new QHBoxLayout;
  cmbgrupo_ = new QComboBox(this);
  cmbgrupo_->setObjectName(QStringLiteral("cmbgrupo"));
  groupDiscount_ = new QLabel(this);
  groupDiscount_->setObjectName(QStringLiteral("Desconto_grupo"));
  group->addWidget(cmbgrupo_, 1);
  group->addWidget(groupDiscount_);
  form->addRow(widgets::label(this, "lblgrupo"), group);
  txtfiliacao_ = new QPlainTextEdit(this);
  txtfiliacao_->setObjectName(QStringLiteral("txtfiliacao"));
  form->addRow(widgets::label(this, "lblfiliacao"), txtfiliacao_);
  txtobs_ = new QPlainTextEdit(this);
  txtobs_->setObjectName(QStringLiteral("txtobs"));
  form->addRow(widgets::label(this, "lblobs"), txtobs_);
  chkautorizado_ = new QCheckBox(this);
  chkautorizado_->setObjectName(QStringLiteral("chkautorizado"));
  form->addRow(chkautorizado_);

  auto* changes = new QHBoxLayout;
  right->addLayout(changes);
  widgets::button(this, changes, "cmdnovo", code_widgets::guarded(context_.prompt, this, &CustomerRegisterDialog::Novo));
  QPushButton* add = widgets::button(this, changes, "cmdadicionar",
                                     code_widgets::guarded(context_.prompt, this, &CustomerRegisterDialog::Adicionar));
  QPushButton* edit = widgets::button(this, changes, "cmdeditar",
                                      code_widgets::guarded(context_.prompt, this, &CustomerRegisterDialog::Editar_Cliente));
  QPushButton* del = widgets::button(this, changes, "cmdexcluir",
                                     code_widgets::guarded(context_.prompt, this, &CustomerRegisterDialog::Excluir));
  // Only adding, editing and deleting depend on operator right 38; Novo and the output buttons
  // stay enabled.
  for (QPushButton* b : {add, edit, del}) b->setEnabled(!context_.permissions.Restrito(kCustomerChanges));
  auto* outputs = new QHBoxLayout;
  right->addLayout(outputs);
  widgets::button(this, outputs, "cmdimprimir", [this] {
    list_output::print(this, context_.prompt, tab_clientes_, listing(), context_.settings.shop(), targets, kListMessages);
  });
  widgets::button(this, outputs, "cmdsalvar", [this] {
    list_output::save(this, context_.prompt, tab_clientes_, listing(), targets, kListMessages);
  });
  widgets::button(this, outputs, "cmdconsulta", [this] {
    // The query window can regroup, authorise or delete customers, so the list is reloaded once it
    // closes.
    CustomerQueryDialog(context_, this).exec();
    Listar();
  });
  widgets::button(this, outputs, "cmdcartao", [this] { CardsDialog(context_, this).exec(); });
  widgets::button(this, outputs, "cmdsair", &QDialog::reject);

  // Each toggle relists, so switching between name and nick reorders the list at once.
  for (QRadioButton* o : {optnome_, optnick_}) connect(o, &QRadioButton::toggled, this, &CustomerRegisterDialog::Listar);
  connect(tab_clientes_, &QTreeWidget::itemSelectionChanged, this,
          code_widgets::guarded(context_.prompt, this, &CustomerRegisterDialog::EditarCliente));
  connect(cmbgrupo_, &QComboBox::currentTextChanged, this, &CustomerRegisterDialog::showGroupDiscount);
  // A new customer's code: the code sale window, the customer and a post-paid code chosen.
  offerCode = [this](const QString& nome) {
    SaleDialog sale(context_, this);
    sale.findChild<QRadioButton*>(QStringLiteral("optcliente"))->setChecked(true);
    sale.findChild<QComboBox*>(QStringLiteral("cmbcliente"))->setCurrentText(nome);
    sale.findChild<QRadioButton*>(QStringLiteral("optcodigopos_pago"))->setChecked(true);
    sale.exec();
  };
  Traduzir_Janela(this, context_.language, context_.regional);
  // Groups must be in the combo before Novo runs, because Novo selects the default group through
  // findText.
  cmbgrupo_->addItems(customers::groupNames(context_.db));
  // Novo fills the defaults before the list is built, so the window opens on a blank new customer
  // with nothing selected.
  Novo();
  Listar();
}

// Ordenar_Tabela: the list by name or nick, starting with the search text.
void CustomerRegisterDialog::Listar() {
  // Each row shows code, name, nick and group. The code is kept in column 0's UserRole so that
  // EditarCliente can fetch the full record.
  tab_clientes_->clear();
  for (const customers::Customer& c : customers::list(context_.db, txtbusca_->text().trimmed(), optnick_->isChecked())) {
    auto* item = new QTreeWidgetItem(tab_clientes_, {QString::number(c.codigo), c.nome, c.nick, c.grupo});
    item->setData(0, Qt::UserRole, c.codigo);
  }
  widgets::fitColumns(tab_clientes_);
}

// The chosen customer's fields.
void CustomerRegisterDialog::EditarCliente() {
  const auto items = tab_clientes_->selectedItems();
  // With none or several rows selected, the fields keep whatever they showed.
  if (items.size() != 1) return;
  // The record is reread from the database rather than taken from the row's text; if it is gone,
  // the fields stay as they were.
  const auto c = customers::findByCode(context_.db, items.front()->data(0, Qt::UserRole).toLongLong());
  if (!c) return;
  // From here on, Editar_Cliente updates this customer because fields() carries this code.
  current_ = c->codigo;
  // These values must follow the order of kFields, because the loop below assigns them by
  // position.
  const QString values[] = {c->nome,        c->nick,       c->dataNasc,       c->rua,          c->numero,
                            c->complemento, c->bairro,     c->cidade,         c->uf,           c->cep,
                            c->telResidencial, c->telComercial, c->telCelular, c->eMail,      c->documento};
  int i = 0;
  for (const FieldSpec& f : kFields) edits_.value(QString::fromLatin1(f.name))->setText(shown(values[i++]));
  txtobs_->setPlainText(shown(c->obs));
  txtfiliacao_->setPlainText(shown(c->filiacao));
  cmbgrupo_->setCurrentText(c->grupo);
  chkautorizado_->setChecked(c->autorizado);
}

// Empty fields with a new customer's defaults (the shop's city, the default group, the next nick).
void CustomerRegisterDialog::Novo() {
  // Of the new customer's defaults, only city, state, postcode, nick and group are shown; every
  // other field stays cleared.
  const customers::Customer c = customers::newCustomer(context_.db, context_.settings);
  // A code of 0 means no stored customer is chosen, and fields() passes that 0 on.
  current_ = 0;
  for (QLineEdit* e : edits_) e->clear();
  edits_.value(QStringLiteral("cidade"))->setText(shown(c.cidade));
  edits_.value(QStringLiteral("uf"))->setText(shown(c.uf));
  edits_.value(QStringLiteral("cep"))->setText(shown(c.cep));
  edits_.value(QStringLiteral("nick"))->setText(c.nick);
  txtobs_->clear();
  txtfiliacao_->clear();
  const int group = cmbgrupo_->findText(c.grupo);
  // If the default group is not in the combo, findText gives -1 and the first group is chosen
  // instead.
  cmbgrupo_->setCurrentIndex(group >= 0 ? group : 0);
  chkautorizado_->setChecked(false);
  // Clearing the selection fires itemSelectionChanged, and EditarCliente returns at once because
  // no row is selected.
  tab_clientes_->clearSelection();
}

// Builds the customer to check and store from the widgets, carrying current_ as its code.
customers::Customer CustomerRegisterDialog::fields() const {
  auto text = [this](const char* name) {
    const QLineEdit* e = edits_.value(QString::fromLatin1(name));
    const QString t = e->text();
    // A masked field without a digit typed is empty: only its separators are left.
    const bool blank = !e->inputMask().isEmpty() && std::none_of(t.begin(), t.end(), [](QChar ch) { return ch.isDigit(); });
    return blank ? QString() : t;
  };
  customers::Customer c;
  c.codigo = current_;
  c.nome = text("nome");
  c.nick = text("nick");
  c.dataNasc = text("data_nasc");
  c.rua = text("rua");
  c.numero = text("numero");
  c.complemento = text("complemento");
  c.bairro = text("bairro");
  c.cidade = text("cidade");
  c.uf = text("uf");
  c.cep = text("cep");
  c.telResidencial = text("tel_residencial");
  c.telComercial = text("tel_comercial");
  c.telCelular = text("tel_celular");
  c.eMail = text("e_mail");
  c.documento = text("documento");
  // The multi-line fields have no mask and are taken exactly as typed.
  c.obs = txtobs_->toPlainText();
  c.filiacao = txtfiliacao_->toPlainText();
  c.grupo = cmbgrupo_->currentText();
  c.autorizado = chkautorizado_->isChecked();
  return c;
}

void CustomerRegisterDialog::Adicionar() {
  const customers::RegisterContext rc{context_.db, context_.prompt, context_.regional};
  const customers::Customer c = fields();
  // When the register's checks refuse the customer, the fields are left as they are so the
  // operator can correct them.
  if (!customers::addCustomer(rc, c)) return;
  Listar();
  // The operator is asked (MsgBox3) whether to register a code for the new customer. The name
  // comes from c, which was captured before Novo clears the fields.
  if (context_.prompt.ask(PromptMessage(kRegister, QStringLiteral("MsgBox3")).withIcon(PromptIcon::Question)) && offerCode)
    offerCode(c.nome.trimmed());
  Novo();
}

void CustomerRegisterDialog::Editar_Cliente() {
  // The list is reloaded only when the edit succeeds; the fields are kept in either case.
  if (customers::editCustomer({context_.db, context_.prompt, context_.regional}, fields())) Listar();
}

void CustomerRegisterDialog::Excluir() {
  QStringList names;
  // Customers to delete are passed by name (column 1), not by code.
  for (const QTreeWidgetItem* item : tab_clientes_->selectedItems()) names << item->text(1);
  if (!customers::deleteCustomers({context_.db, context_.prompt, context_.regional}, kRegister, names)) return;
  // The fields are reset so that they do not keep showing a customer that was just deleted.
  Novo();
  Listar();
}

void CustomerRegisterDialog::showGroupDiscount() {
  // The discount is looked up by group name. If there is no such row, or the value is null, the
  // label shows "0%"; a group with a discount of 10 shows "10%".
  const QVariant d = context_.db.scalar(QStringLiteral("Select Desconto From Grupo_Clientes Where Grupo=?"),
                                        {cmbgrupo_->currentText()});
  groupDiscount_->setText((d.isNull() ? QStringLiteral("0") : d.toString()) + u'%');
}

QStringList CustomerRegisterDialog::listing() const {
  // The report's title is the window's TituloForm text, followed by the rows as they are currently
  // listed and ordered.
  return list_output::lines(tab_clientes_, context_.language.text(kRegister, QStringLiteral("TituloForm")), context_.clock,
                            context_.regional);
}
