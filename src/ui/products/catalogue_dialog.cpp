/*
 * Product catalogue window: a grid of every product, allowing several rows to be selected, above
 * an edit form. Selecting exactly one row loads that product from the database into the form. Add,
 * change, remove and the two menu buttons pass the form or the selected codes to the products::
 * store functions through product_windows::productContext. On success they reload the grid with
 * Buscar_Produto and, except for the menu buttons, reset the form with clearForm. Column 0 of the
 * grid holds the product code, and every action reads it back from there.
 */
#include "ui/products/catalogue_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "store/products/catalogue.h"
#include "store/products/categories.h"
#include "ui/codes/code_widgets.h"
#include "ui/money_edit.h"
#include "ui/products/listing_actions.h"
#include "ui/products/product_windows.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmcadastro_produtos");

// A placeholder of an empty field is shown as an empty field.
QString shown(const QString& stored, const char* placeholder) {
  // The stored text is compared with the Latin-1 text of the placeholder; any other value,
  // including an empty one, passes through unchanged.
  return stored == QString::fromLatin1(placeholder) ? QString() : stored;
}

}  // namespace

CatalogueDialog::CatalogueDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  tab_produtos_ = widgets::grid(this, layout, "tab_produtos", 11, 1);
  // Extended selection lets several products be removed at once; change and loading the form both
  // need exactly one row.
  tab_produtos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtdescricao_ = widgets::field(this, form, "lbldescricao", "txtdescricao");
  // The form caps its lengths at 50 characters for description and supplier, 3 for the code and 13
  // for the bar code.
  txtdescricao_->setMaxLength(50);
  txtcod_ = widgets::field(this, form, "lblcod", "txtcod");
  txtcod_->setMaxLength(3);
  txtcod_barra_ = widgets::field(this, form, "lblcod_barra", "txtcod_barra");
  txtcod_barra_->setMaxLength(13);
  txtquantidade_ = widgets::field(this, form, "lblquantidade", "txtquantidade");
  txtestoque_min_ = widgets::field(this, form, "lblestoque_min", "txtestoque_min");
  txtvalor_unitario_ = widgets::moneyField(this, form, "lblvalor_unitario", "txtvalor_unitario", server.regional(),
                                           shownCurrency(server.settings()));
  txtfornecedor_ = widgets::field(this, form, "lblfornecedor", "txtfornecedor");
  txtfornecedor_->setMaxLength(50);
  cmbcategoria_ = code_widgets::combo(this, form, "lblcategoria", "cmbcategoria");
  auto* checks = new QHBoxLayout;
  form->addRow(checks);
  chkservico_ = code_widgets::check(this, checks, "chkservico");
  chkcardapio_ = code_widgets::check(this, checks, "chkcardapio");
  auto* edit = new QHBoxLayout;
  layout->addLayout(edit);
  widgets::button(this, edit, "cmdnovo", &CatalogueDialog::clearForm);
  widgets::button(this, edit, "cmdadicionar", code_widgets::guarded(server.prompt(), this, &CatalogueDialog::add));
  cmdalterar_ = widgets::button(this, edit, "cmdalterar", code_widgets::guarded(server.prompt(), this, &CatalogueDialog::change));
  cmdexcluir_ = widgets::button(this, edit, "cmdexcluir", code_widgets::guarded(server.prompt(), this, &CatalogueDialog::remove));
  widgets::button(this, edit, "cmdcardapio_todos", [this] { setMenu(true); });
  widgets::button(this, edit, "cmdcardapio_nenhum", [this] { setMenu(false); });
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  actions_ = new ListingActions(server, this, buttons, tab_produtos_);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);

  // The category combo is filled only here; Buscar_Produto does not refill it.
  for (const products::Category& c : products::categories(server.database())) cmbcategoria_->addItem(c.nome);
  connect(tab_produtos_, &QTreeWidget::itemSelectionChanged, this, &CatalogueDialog::showSelected);
  connect(chkservico_, &QCheckBox::toggled, this, [this](bool service) {
    // A service has no stock. Checking the box sets quantity and minimum to 0 and locks both
    // fields; unchecking it only unlocks them and leaves the zeros in place.
    if (service) txtquantidade_->setText(QStringLiteral("0")), txtestoque_min_->setText(QStringLiteral("0"));
    txtquantidade_->setEnabled(!service);
    txtestoque_min_->setEnabled(!service);
  });
  Traduzir_Janela(this, server.language(), server.regional());
  // The grid is filled before clearForm runs, so its showSelected call finds no selection and
  // disables change and remove.
  Buscar_Produto();
  clearForm();
}

void CatalogueDialog::Buscar_Produto() {
  const RegionalFormat& regional = server_.regional();
  // The yes and no words come from this window's section of the language file and fill the service
  // and menu columns.
  const QString yes = server_.language().text(kSection, QStringLiteral("String1"));
  const QString no = server_.language().text(kSection, QStringLiteral("String2"));
  tab_produtos_->clear();
  for (const products::Product& p : products::catalogue(server_.database(), true)) {
    auto* item = new QTreeWidgetItem(
        tab_produtos_, {QString::number(p.codigo), p.descricao, p.cod, p.codBarra, p.quantidade, p.estoqueMin,
                        money::formatGrouped(money::storedValue(p.valorUnitario, regional), regional), p.fornecedor,
                        p.categoria, p.servico ? yes : no, p.cardapio ? yes : no});
    // Column 6 also keeps the unit price as a number under Qt::UserRole + 1.
    // ListingActions::exportSheet writes that number to the spreadsheet instead of the formatted
    // text.
    item->setData(6, Qt::UserRole + 1, money::storedValue(p.valorUnitario, regional));
  }
  widgets::fitColumns(tab_produtos_);
}

void CatalogueDialog::showSelected() {
  const QList<QTreeWidgetItem*> selected = tab_produtos_->selectedItems();
  // Change needs exactly one row and remove needs at least one. With two or more rows selected,
  // the form keeps whatever it showed before.
  cmdalterar_->setEnabled(selected.size() == 1);
  cmdexcluir_->setEnabled(!selected.isEmpty());
  if (selected.size() != 1) return;
  // The product is read again from the database using the code in column 0. If no product is
  // found, the form stays as it was.
  const auto p = products::product(server_.database(), selected.front()->text(0).toLongLong());
  if (!p) return;
  txtdescricao_->setText(p->descricao);
  // A placeholder stored for a missing code, bar code or supplier is shown as an empty field.
  txtcod_->setText(shown(p->cod, products::kNoCode));
  txtcod_barra_->setText(shown(p->codBarra, products::kNoBarCode));
  txtfornecedor_->setText(shown(p->fornecedor, products::kNone));
  // The service box is set before quantity and minimum. Its toggled handler may zero both fields,
  // and the next two lines then restore the stored values.
  chkservico_->setChecked(p->servico);
  txtquantidade_->setText(p->quantidade);
  txtestoque_min_->setText(p->estoqueMin);
  txtvalor_unitario_->setText(p->valorUnitario);
  cmbcategoria_->setCurrentText(p->categoria);
  chkcardapio_->setChecked(p->cardapio);
}

void CatalogueDialog::clearForm() {
  // Clearing the selection emits itemSelectionChanged when something was selected. The
  // showSelected call at the end updates the buttons even when nothing was.
  tab_produtos_->clearSelection();
  for (QLineEdit* e : {txtdescricao_, txtcod_, txtcod_barra_, txtfornecedor_, txtvalor_unitario_}) e->clear();
  // If the box was checked, unchecking service unlocks quantity and minimum through the toggled
  // handler before both are reset to 0.
  chkservico_->setChecked(false);
  chkcardapio_->setChecked(false);
  txtquantidade_->setText(QStringLiteral("0"));
  txtestoque_min_->setText(QStringLiteral("0"));
  // A new product starts in the default category from the settings.
  cmbcategoria_->setCurrentText(server_.settings().defaultCategory());
  showSelected();
}

namespace {

// Reads the form in the order of products::ProductInput's fields. add and change both use this
// helper, so they read the form the same way.
products::ProductInput formInput(QLineEdit* descricao, QLineEdit* quantidade, QLineEdit* minimo, QLineEdit* preco,
                                 QLineEdit* fornecedor, QLineEdit* cod, QLineEdit* barra, QComboBox* categoria,
                                 QCheckBox* servico, QCheckBox* cardapio) {
  return {descricao->text(), quantidade->text(), minimo->text(), preco->text(), fornecedor->text(), cod->text(),
          barra->text(), categoria->currentText(), servico->isChecked(), cardapio->isChecked()};
}

}  // namespace

void CatalogueDialog::add() {
  const auto input = formInput(txtdescricao_, txtquantidade_, txtestoque_min_, txtvalor_unitario_, txtfornecedor_, txtcod_,
                               txtcod_barra_, cmbcategoria_, chkservico_, chkcardapio_);
  // A zero result keeps the form as typed so the operator can correct it. Otherwise the grid is
  // reloaded and the form cleared.
  if (products::addProduct(product_windows::productContext(server_), input) == 0) return;
  Buscar_Produto();
  clearForm();
}

void CatalogueDialog::change() {
  const QList<QTreeWidgetItem*> selected = tab_produtos_->selectedItems();
  if (selected.size() != 1) return;
  const auto input = formInput(txtdescricao_, txtquantidade_, txtestoque_min_, txtvalor_unitario_, txtfornecedor_, txtcod_,
                               txtcod_barra_, cmbcategoria_, chkservico_, chkcardapio_);
  // Change applies to the code of the single selected row. On failure nothing is reloaded and the
  // form keeps the edits.
  if (!products::editProduct(product_windows::productContext(server_), selected.front()->text(0).toLongLong(), input)) return;
  Buscar_Produto();
  clearForm();
}

void CatalogueDialog::remove() {
  std::vector<qint64> codigos;
  for (QTreeWidgetItem* item : tab_produtos_->selectedItems())
    if (item->text(0).toLongLong() != products::kSeedProduct) codigos.push_back(item->text(0).toLongLong());
  if (!products::removeProducts(product_windows::productContext(server_), codigos)) return;
  Buscar_Produto();
  clearForm();
}

void CatalogueDialog::setMenu(bool offered) {
  // This applies to every product, not only the selected ones. The form is not touched, and the
  // grid is reloaded only on success.
  if (products::setMenuForAll(product_windows::productContext(server_), offered)) Buscar_Produto();
}
