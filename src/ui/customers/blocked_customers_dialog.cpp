/*
 * Manages blocks and debt limits from one window: a searchable list of unblocked customers and a
 * list of codes feed the block buttons, which use the typed reason; the blocked list feeds
 * unblocking; a group combo and amount feed the group limit list. Row identities live in item
 * data: block and limit ids as numbers in Qt::UserRole, and the raw access code as text in
 * Qt::UserRole + 1. After each change, only the lists whose contents it affects are reloaded.
 * Failures and empty selections are shown as warnings keyed in the window's language section.
 */
#include "ui/customers/blocked_customers_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "charging/access_codes/code_text.h"
#include "charging/payment/payment.h"
#include "store/config/settings.h"
#include "store/customers/customer_blocks.h"
#include "store/customers/customer_records.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "ui/codes/code_widgets.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

namespace {

const QString kBlocked = QStringLiteral("frmclientes_bloqueados");

// Reads the first selected row's column text, or an empty string when nothing is selected.
QString selectedText(const QTreeWidget* grid, int column) {
  const auto items = grid->selectedItems();
  return items.isEmpty() ? QString() : items.front()->text(column);
}

// Returns 0 when nothing is selected; callers treat 0 as "no choice".
qint64 selectedCode(const QTreeWidget* grid) {
  const auto items = grid->selectedItems();
  return items.isEmpty() ? 0 : items.front()->data(0, Qt::UserRole).toLongLong();
}

}  // namespace

BlockedCustomersDialog::BlockedCustomersDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kBlocked);
  auto* layout = new QVBoxLayout(this);
  auto* candidates = new QHBoxLayout;
  layout->addLayout(candidates, 1);
  auto* customers = new QVBoxLayout;
  candidates->addLayout(customers);
  auto* search = new QHBoxLayout;
  customers->addLayout(search);
  txtbusca_ = new QLineEdit(this);
  txtbusca_->setObjectName(QStringLiteral("txtbusca"));
  search->addWidget(txtbusca_);
  widgets::button(this, search, "cmdbusca", code_widgets::guarded(context_.prompt, this, &BlockedCustomersDialog::Listar_Clientes));
  tab_clientes_ = widgets::grid(this, customers, "tab_clientes", 2, 1);
  tab_codigos_ = widgets::grid(this, candidates, "tab_codigos", 2, 1);
  auto* blockRow = new QFormLayout;
  layout->addLayout(blockRow);
  txtmotivo_ = widgets::field(this, blockRow, "lblmotivo", "txtmotivo");
  // The block reason is capped at 70 characters.
  txtmotivo_->setMaxLength(70);
  auto* blockButtons = new QHBoxLayout;
  layout->addLayout(blockButtons);
  widgets::button(this, blockButtons, "cmdbloquear_cliente",
                  code_widgets::guarded(context_.prompt, this, &BlockedCustomersDialog::blockCustomer));
  widgets::button(this, blockButtons, "cmdbloquear_codigo",
                  code_widgets::guarded(context_.prompt, this, &BlockedCustomersDialog::blockCode));

  tab_bloqueados_ = widgets::grid(this, layout, "tab_bloqueados", 4, 1);
  auto* unblockButtons = new QHBoxLayout;
  layout->addLayout(unblockButtons);
  widgets::button(this, unblockButtons, "cmddesbloquear", code_widgets::guarded(context_.prompt, this, &BlockedCustomersDialog::unblock));
  widgets::button(this, unblockButtons, "cmddesbloquear_todos",
                  code_widgets::guarded(context_.prompt, this, &BlockedCustomersDialog::unblockAll));

  auto* limits = new QFormLayout;
  layout->addLayout(limits);
  cmbgrupo_ = code_widgets::combo(this, limits, "lblgrupo", "cmbgrupo");
  txtvalor_ = widgets::moneyField(this, limits, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  tab_limites_ = widgets::grid(this, layout, "tab_limites", 2, 1);
  auto* limitButtons = new QHBoxLayout;
  layout->addLayout(limitButtons);
  widgets::button(this, limitButtons, "cmdadicionar_limite",
                  code_widgets::guarded(context_.prompt, this, &BlockedCustomersDialog::Adicionar_Limite));
  widgets::button(this, limitButtons, "cmdremover_limite",
                  code_widgets::guarded(context_.prompt, this, &BlockedCustomersDialog::removeLimit));
  chkativo_ = code_widgets::check(this, limitButtons, "chkativo");
  chkativo_->setChecked(context_.settings.blockCustomersByDebt());
  // Unlike the other actions, apply is connected directly, without the guard wrapper.
  widgets::button(this, limitButtons, "cmdaplicar", &BlockedCustomersDialog::apply);
  widgets::button(this, limitButtons, "cmdsair", &QDialog::reject);

  // The window is translated before the group names are added, so the group combo's items come
  // straight from the database.
  Traduzir_Janela(this, context_.language, context_.regional);
  // Selecionar_Grupo_Padrao: the default group first in view.
  cmbgrupo_->addItems(customers::groupNames(context_.db));
  cmbgrupo_->setCurrentText(context_.settings.defaultCustomerGroup());
  // The four lists are filled once here; afterwards each action reloads only the ones it changes.
  Listar_Clientes();
  Listar_Codigos();
  Listar_Clientes_Bloqueados();
  Listar_Limites();
}

// Returns void, so callers can write "return refuse(...)" to warn and stop in one step.
void BlockedCustomersDialog::refuse(const char* key) {
  context_.prompt.tell(PromptMessage(kBlocked, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

// The customers not blocked yet, whose name starts with the search text.
void BlockedCustomersDialog::Listar_Clientes() {
  tab_clientes_->clear();
  // The search text is trimmed first; each listed customer is checked against the blocks, so
  // blocked ones never appear as candidates.
  for (const customers::Customer& c : customers::list(context_.db, txtbusca_->text().trimmed()))
    if (!customers::isBlocked(context_.db, c.nome)) new QTreeWidgetItem(tab_clientes_, {c.nome, c.nick});
  widgets::fitColumns(tab_clientes_);
}

// The codes not in use, with the owner of a linked code.
void BlockedCustomersDialog::Listar_Codigos() {
  tab_codigos_->clear();
  const bool hide = context_.settings.hideAccessCodes();
  // Skips codes whose status is 'S' and the code '0'; the owner column comes from the Links row
  // for the same code.
  context_.db.forEach(QStringLiteral("Select Codigo_Acesso,Vinculado,(Select Nome From Links Where Links.Codigo_Acesso="
                                     "Codigo_Acesso.Codigo_Acesso) As Dono from Codigo_Acesso Where Status <> 'S' And "
                                     "Codigo_Acesso <> '0' Order By Codigo_Acesso"),
                      {}, [&](const Row& r) {
                        const QString code = r.text(QStringLiteral("Codigo_Acesso"));
                        auto* item = new QTreeWidgetItem(tab_codigos_, {access_code::shown(code, hide), r.text(QStringLiteral("Dono"))});
                        // The raw code goes into UserRole + 1, since the shown text may be masked.
                        item->setData(0, Qt::UserRole + 1, code);
                      });
  widgets::fitColumns(tab_codigos_);
}

void BlockedCustomersDialog::Listar_Clientes_Bloqueados() {
  tab_bloqueados_->clear();
  const bool hide = context_.settings.hideAccessCodes();
  for (const customers::Block& b : customers::blocks(context_.db)) {
    // The "-" entry is shown unchanged rather than passed through masking.
    const QString code = b.codigoAcesso == u"-" ? b.codigoAcesso : access_code::shown(b.codigoAcesso, hide);
    auto* item = new QTreeWidgetItem(tab_bloqueados_, {b.nome, b.nick, code, b.motivo});
    // The block's id is what unblock reads back through selectedCode.
    item->setData(0, Qt::UserRole, b.codigo);
  }
  widgets::fitColumns(tab_bloqueados_);
}

void BlockedCustomersDialog::Listar_Limites() {
  tab_limites_->clear();
  for (const customers::GroupLimit& l : customers::groupLimits(context_.db)) {
    auto* item = new QTreeWidgetItem(tab_limites_, {l.grupo, l.valor});
    item->setData(0, Qt::UserRole, l.codigo);
  }
  widgets::fitColumns(tab_limites_);
}

void BlockedCustomersDialog::blockCustomer() {
  const QString nome = selectedText(tab_clientes_, 0);
  // No chosen customer warns with MsgBox3; a refused block warns with MsgBox2 and keeps the typed
  // reason.
  if (nome.isEmpty()) return refuse("MsgBox3");
  if (!customers::blockCustomer(context_.db, nome, txtmotivo_->text())) return refuse("MsgBox2");
  txtmotivo_->clear();
  // The customer list is reloaded because a newly blocked customer must leave the candidates.
  Listar_Clientes();
  Listar_Clientes_Bloqueados();
}

void BlockedCustomersDialog::blockCode() {
  const auto items = tab_codigos_->selectedItems();
  if (items.isEmpty()) return refuse("MsgBox4");
  if (!customers::blockCode(context_.db, items.front()->data(0, Qt::UserRole + 1).toString(), txtmotivo_->text()))
    return refuse("MsgBox2");
  txtmotivo_->clear();
  // Only the blocked list changes here; the code list is not filtered by blocks.
  Listar_Clientes_Bloqueados();
}

void BlockedCustomersDialog::unblock() {
  const qint64 codigo = selectedCode(tab_bloqueados_);
  if (codigo == 0) return refuse("MsgBox6");
  // Both lists are reloaded, as the unblocked customer goes back to the candidates.
  customers::unblock(context_.db, codigo);
  Listar_Clientes();
  Listar_Clientes_Bloqueados();
}

void BlockedCustomersDialog::unblockAll() {
  // Nothing is removed unless the operator confirms MsgBox8.
  if (!context_.prompt.ask(PromptMessage(kBlocked, QStringLiteral("MsgBox8")).withIcon(PromptIcon::Question))) return;
  customers::unblockAll(context_.db);
  Listar_Clientes();
  Listar_Clientes_Bloqueados();
}

void BlockedCustomersDialog::Adicionar_Limite() {
  const auto amount = payment::typedAmount(txtvalor_->text(), context_.regional);
  // Both an empty field and text that does not parse as an amount under the regional settings warn
  // with MsgBox5.
  if (txtvalor_->text().trimmed().isEmpty() || !amount) return refuse("MsgBox5");
  // A refused limit warns with MsgBox1 and leaves the typed amount in place.
  if (!customers::addGroupLimit(context_.db, cmbgrupo_->currentText(), *amount, context_.regional)) return refuse("MsgBox1");
  txtvalor_->clear();
  Listar_Limites();
}

void BlockedCustomersDialog::removeLimit() {
  const qint64 codigo = selectedCode(tab_limites_);
  if (codigo == 0) return refuse("MsgBox7");
  customers::removeGroupLimit(context_.db, codigo);
  Listar_Limites();
}

void BlockedCustomersDialog::apply() {
  // Unlike the other settings, the debt-block switch is stored only when apply is pressed, not on
  // each tick.
  context_.settings.write(QStringLiteral("Bloqueio Clientes"), QStringLiteral("Ativo"),
                          chkativo_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  context_.prompt.tell(PromptMessage(kBlocked, QStringLiteral("MsgBox9")));
}
