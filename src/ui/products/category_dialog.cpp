/*
 * Category maintenance window. list fills both the grid (code, name, imposto) and the destination
 * combo from products::categories, then updates the buttons through selectionChanged. Add, rename
 * and remove call the products:: store functions with product_windows::productContext and call
 * list again on success, so the grid, the combo and the buttons match the database after each
 * successful change.
 */
#include "ui/products/category_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/products/categories.h"
#include "ui/codes/code_widgets.h"
#include "ui/products/listing_actions.h"
#include "ui/products/product_windows.h"
#include "ui/translate_window.h"

CategoryDialog::CategoryDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(QStringLiteral("frmcadastro_categoria"));
  auto* layout = new QVBoxLayout(this);
  tab_categorias_ = widgets::grid(this, layout, "tab_categorias", 3, 1);
  // Several categories can be selected for removal; rename needs exactly one.
  tab_categorias_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtnome_ = widgets::field(this, form, "lblnome", "txtnome");
  txtnome_->setMaxLength(40);
  cmbdestino_ = code_widgets::combo(this, form, "lbldestino", "cmbdestino");
  auto* edit = new QHBoxLayout;
  layout->addLayout(edit);
  widgets::button(this, edit, "cmdadicionar", code_widgets::guarded(server.prompt(), this, &CategoryDialog::add));
  cmdalterar_ = widgets::button(this, edit, "cmdalterar", code_widgets::guarded(server.prompt(), this, &CategoryDialog::rename));
  cmdexcluir_ = widgets::button(this, edit, "cmdexcluir", code_widgets::guarded(server.prompt(), this, &CategoryDialog::remove));
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  actions_ = new ListingActions(server, this, buttons, tab_categorias_);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  connect(tab_categorias_, &QTreeWidget::itemSelectionChanged, this, &CategoryDialog::selectionChanged);
  Traduzir_Janela(this, server.language(), server.regional());
  list();
}

void CategoryDialog::list() {
  tab_categorias_->clear();
  // The destination combo is cleared together with the grid, so it lists the same categories,
  // including any that are selected for removal.
  cmbdestino_->clear();
  for (const products::Category& c : products::categories(server_.database())) {
    new QTreeWidgetItem(tab_categorias_, {QString::number(c.codigo), c.nome, c.imposto});
    cmbdestino_->addItem(c.nome);
  }
  widgets::fitColumns(tab_categorias_);
  // Reloading the grid drops the selection, so this call disables rename, remove and the
  // destination combo.
  selectionChanged();
}

void CategoryDialog::selectionChanged() {
  const QList<QTreeWidgetItem*> selected = tab_categorias_->selectedItems();
  cmdalterar_->setEnabled(selected.size() == 1);
  cmdexcluir_->setEnabled(!selected.isEmpty());
  cmbdestino_->setEnabled(!selected.isEmpty());
  // Only a single selection fills the name field. Selecting none or several leaves the typed name
  // unchanged.
  if (selected.size() == 1) txtnome_->setText(selected.front()->text(1));
}

void CategoryDialog::add() {
  // A zero result keeps the typed name. On success the name is cleared and the list reloads.
  if (products::addCategory(product_windows::productContext(server_), txtnome_->text()) == 0) return;
  txtnome_->clear();
  list();
}

void CategoryDialog::rename() {
  const QList<QTreeWidgetItem*> selected = tab_categorias_->selectedItems();
  if (selected.size() != 1) return;
  if (products::renameCategory(product_windows::productContext(server_), selected.front()->text(0).toLongLong(),
                               txtnome_->text()))
    list();
}

void CategoryDialog::remove() {
  std::vector<qint64> codigos;
  // All selected codes go to removeCategories in one call, together with the name chosen in
  // cmbdestino.
  for (QTreeWidgetItem* item : tab_categorias_->selectedItems()) codigos.push_back(item->text(0).toLongLong());
  if (products::removeCategories(product_windows::productContext(server_), codigos, cmbdestino_->currentText())) list();
}
