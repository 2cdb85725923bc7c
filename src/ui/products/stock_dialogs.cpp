/*
 * Three stock windows. RestockDialog records a delivery of a product that is not a service, chosen
 * in the combo or found by bar code, through products::replenish. StockHistoryDialog lists
 * deliveries filtered by date, description and supplier, totals their quantity and cost, and
 * deletes selected rows through products::deleteStockEntries, searching again after each deletion.
 * ShortProductsDialog fills its grid once, from products::shortProducts. Both listings hand their
 * grid to ListingActions.
 */
#include "ui/products/stock_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "store/products/catalogue.h"
#include "ui/codes/code_widgets.h"
#include "ui/money_edit.h"
#include "ui/products/date_filter_fields.h"
#include "ui/products/listing_actions.h"
#include "ui/products/product_windows.h"
#include "ui/translate_window.h"

namespace {

// This is both the history window's object name and its language section for messages and total
// captions.
const QString kHistory = QStringLiteral("frmconsulta_estoque");

// A grid cell that the spreadsheet export takes as a number.
void setNumber(QTreeWidgetItem* item, int column, double value) {
  // The unformatted value is kept beside the regionally formatted text shown in the cell, and
  // right alignment marks the cell as a figure.
  item->setData(column, Qt::UserRole + 1, value);
  item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

RestockDialog::RestockDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(QStringLiteral("frmrepor_estoque"));
  auto* form = new QFormLayout(this);
  cmbproduto_ = code_widgets::combo(this, form, "lblproduto", "cmbproduto");
  // Services are left out, and the combo holds descriptions only, which findBarCode matches by
  // text.
  for (const products::Product& p : products::catalogue(server.database(), false))
    if (!p.servico) cmbproduto_->addItem(p.descricao);
  txtcodigo_barra_ = widgets::field(this, form, "lblcodigo_barra", "txtcodigo_barra");
  txtcodigo_barra_->setMaxLength(13);
  txtquantidade_ = widgets::field(this, form, "lblquantidade", "txtquantidade");
  txtnf_ = widgets::field(this, form, "lblnf", "txtnf");
  txtnf_->setMaxLength(20);
  txtfornecedor_ = widgets::field(this, form, "lblfornecedor", "txtfornecedor");
  txtfornecedor_->setMaxLength(50);
  txtvalor_unitario_ = widgets::moneyField(this, form, "lblvalor_unitario", "txtvalor_unitario", server.regional(),
                                           shownCurrency(server.settings()));
  widgets::confirmButtons(this, form, code_widgets::guarded(server.prompt(), this, &RestockDialog::confirm));
  connect(txtcodigo_barra_, &QLineEdit::returnPressed, this, code_widgets::guarded(server.prompt(), this, &RestockDialog::findBarCode));
  Traduzir_Janela(this, server.language(), server.regional());
}

void RestockDialog::findBarCode() {
  const auto p = products::productByBarCode(server_.database(), txtcodigo_barra_->text());
  // A code that matches no product and a product missing from the combo, such as a service, both
  // end in MsgBox1, and the current choice stays as it was.
  const int index = p ? cmbproduto_->findText(p->descricao) : -1;
  if (index < 0) {
    server_.prompt().tell(PromptMessage(QStringLiteral("frmrepor_estoque"), QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
    return;
  }
  cmbproduto_->setCurrentIndex(index);
  // Focus moves to the quantity, the next field to fill after a bar code is found.
  txtquantidade_->setFocus();
}

void RestockDialog::confirm() {
  const products::Replenishment input{cmbproduto_->currentText(), txtquantidade_->text(), txtnf_->text(),
                                      txtfornecedor_->text(), txtvalor_unitario_->text()};
  // replenish gets the raw texts and does the checks; when it fails, every field stays for
  // correction.
  if (!products::replenish(product_windows::productContext(server_), input)) return;
  // The supplier and the chosen product are kept, so several deliveries from one supplier can be
  // entered in a row.
  for (QLineEdit* e : {txtcodigo_barra_, txtquantidade_, txtnf_, txtvalor_unitario_}) e->clear();
}

StockHistoryDialog::StockHistoryDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(kHistory);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // The date filter offers any date, one month or a period.
  dates_ = new DateFilterFields(this, form, {DateFilter::Kind::Any, DateFilter::Kind::Month, DateFilter::Kind::Period});
  txtdescricao_ = widgets::field(this, form, "lbldescricao", "txtdescricao");
  txtfornecedor_ = widgets::field(this, form, "lblfornecedor", "txtfornecedor");
  auto* searchRow = new QHBoxLayout;
  form->addRow(searchRow);
  widgets::button(this, searchRow, "cmdpesquisar", code_widgets::guarded(server.prompt(), this, &StockHistoryDialog::search));
  widgets::button(this, searchRow, "cmdexcluir", code_widgets::guarded(server.prompt(), this, &StockHistoryDialog::remove));
  tab_estoque_ = widgets::grid(this, layout, "tab_estoque", 8, 1);
  // Extended selection lets remove delete several rows at once.
  tab_estoque_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* totals = new QFormLayout;
  layout->addLayout(totals);
  lbltotal_quantidade_ = widgets::label(this, "Total_Quantidade");
  totals->addRow(widgets::label(this, "lbltotal_quantidade"), lbltotal_quantidade_);
  lbltotal_custo_ = widgets::label(this, "Total_Custo");
  totals->addRow(widgets::label(this, "lbltotal_custo"), lbltotal_custo_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  // The lambda reads the total labels each time it is called, so it returns the totals of the
  // latest search.
  actions_ = new ListingActions(server, this, buttons, tab_estoque_, [this] {
    return QStringList{server_.language().text(kHistory, QStringLiteral("lbltotal_quantidade")) + u' ' + lbltotal_quantidade_->text(),
                       server_.language().text(kHistory, QStringLiteral("lbltotal_custo")) + u' ' + lbltotal_custo_->text()};
  });
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, server.language(), server.regional());
  // The window opens already filled by a search with the default filter.
  search();
}

void StockHistoryDialog::search() {
  const RegionalFormat& regional = server_.regional();
  const std::optional<DateFilter> date = dates_->filter(regional);
  // No filter means the date fields could not be read; after MsgBox3 the grid, rows_ and the
  // totals keep the previous search.
  if (!date) {
    server_.prompt().tell(PromptMessage(kHistory, QStringLiteral("MsgBox3")).withIcon(PromptIcon::Warning));
    return;
  }
  // rows_ keeps the entries so that stockTotals works from the same data the grid shows.
  rows_ = products::stockHistory(server_.database(), regional, {*date, txtdescricao_->text(), txtfornecedor_->text()});
  tab_estoque_->clear();
  for (const products::StockEntry& e : rows_) {
    // The unit cost is converted once and used both for the shown text and for the export value.
    const double cost = money::storedValue(e.valorUnitario, regional);
    auto* item = new QTreeWidgetItem(tab_estoque_, {QString::number(e.codigo), e.data, e.hora, e.descricao, e.qtde, e.nf,
                                                    e.fornecedor, money::formatGrouped(cost, regional)});
    setNumber(item, 4, e.qtde.toDouble());
    setNumber(item, 7, cost);
  }
  widgets::fitColumns(tab_estoque_);
  const products::StockTotals t = products::stockTotals(rows_, regional);
  // The quantity total is shown as a whole number with grouping, and the cost with money grouping.
  lbltotal_quantidade_->setText(money::formatPattern(double(t.quantity), QStringLiteral("###,###,##0"), regional));
  lbltotal_custo_->setText(money::formatGrouped(t.cost, regional));
}

void StockHistoryDialog::remove() {
  std::vector<qint64> codigos;
  // Column 0 holds each entry's codigo; an empty selection is still passed on as an empty list.
  for (QTreeWidgetItem* item : tab_estoque_->selectedItems()) codigos.push_back(item->text(0).toLongLong());
  // The search runs again only when something was deleted, so the grid and totals drop the deleted
  // rows.
  if (products::deleteStockEntries(product_windows::productContext(server_), codigos)) search();
}

// The window keeps no server: its grid is filled once here and is not refreshed while it stays
// open.
ShortProductsDialog::ShortProductsDialog(Server& server, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmprodutos_falta"));
  auto* layout = new QVBoxLayout(this);
  QTreeWidget* grid = widgets::grid(this, layout, "tab_falta", 4, 1);
  for (const products::ShortProduct& p : products::shortProducts(server.database()))
    new QTreeWidgetItem(grid, {QString::number(p.codigo), p.descricao, p.quantidade, p.estoqueMin});
  widgets::fitColumns(grid);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  actions_ = new ListingActions(server, this, buttons, grid);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, server.language(), server.regional());
}
