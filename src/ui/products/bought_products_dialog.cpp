/*
 * Dialog listing one customer's purchases. The constructor looks up the customer's nick by name,
 * builds the date filter, the grid, the total label and the listing buttons, translates the window
 * and runs search once. search refills the grid from products::boughtProducts for the chosen dates
 * and writes the net total into the label.
 */
#include "ui/products/bought_products_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "store/products/stock.h"
#include "ui/codes/code_widgets.h"
#include "ui/products/date_filter_fields.h"
#include "ui/products/listing_actions.h"
#include "ui/translate_window.h"

namespace {
const QString kSection = QStringLiteral("frmprodutos_adquiridos");
}

BoughtProductsDialog::BoughtProductsDialog(Server& server, const QString& nome, QWidget* parent)
    : QDialog(parent), server_(server), nome_(nome) {
  setObjectName(kSection);
  // The nick is needed both for the header text and for every search, which passes both the name
  // and the nick.
  nick_ = server.database().scalar(QStringLiteral("Select Nick From Clientes Where Nome=?"), {nome}).toString();
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto* who = widgets::label(this, "Cliente_Nome");
  who->setText(nome + QStringLiteral(" (") + nick_ + u')');
  form->addRow(widgets::label(this, "lblcliente"), who);
  dates_ = new DateFilterFields(this, form,
                                {DateFilter::Kind::Any, DateFilter::Kind::Day, DateFilter::Kind::Period,
                                 DateFilter::Kind::Before, DateFilter::Kind::After});
  auto* searchRow = new QHBoxLayout;
  form->addRow(searchRow);
  widgets::button(this, searchRow, "cmdpesquisar", code_widgets::guarded(server.prompt(), this, &BoughtProductsDialog::search));
  tab_produtos_ = widgets::grid(this, layout, "tab_produtos", 4, 1);
  lbltotal_valor_ = widgets::label(this, "Total_Valor");
  form->addRow(widgets::label(this, "lbltotal"), lbltotal_valor_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  // The summary lambda runs each time a report is built, so it carries the total of the most
  // recent search.
  actions_ = new ListingActions(server, this, buttons, tab_produtos_, [this] {
    return QStringList{nome_ + QStringLiteral(" (") + nick_ + u')',
                       server_.language().text(kSection, QStringLiteral("lbltotal")) + u' ' + lbltotal_valor_->text()};
  });
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, server.language(), server.regional());
  search();
}

void BoughtProductsDialog::search() {
  const RegionalFormat& regional = server_.regional();
  const std::optional<DateFilter> date = dates_->filter(regional);
  // A date that cannot be read, or a period that ends before it starts, only shows a warning; the
  // grid and the total keep their previous contents.
  if (!date) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
    return;
  }
  tab_produtos_->clear();
  double total = 0;
  for (const products::BoughtProduct& b : products::boughtProducts(server_.database(), regional, nome_, nick_, *date)) {
    new QTreeWidgetItem(tab_produtos_, {b.descricao, money::plainText(b.quantidade, regional),
                                        money::formatGrouped(b.valor, regional), money::formatGrouped(b.desconto, regional)});
    // The total is net of discounts: a value of 10.00 with a discount of 1.50 adds 8.50. Quantity
    // is shown but is not part of the sum.
    total += b.valor - b.desconto;
  }
  widgets::fitColumns(tab_produtos_);
  lbltotal_valor_->setText(money::formatGrouped(total, regional));
}
