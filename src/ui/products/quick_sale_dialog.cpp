/*
 * A one-step sale: the operator types or scans a code and a quantity, and products::quickSale
 * checks them and records the sale. When the settings ask for it, the receipt is then printed. The
 * confirm button reaches Vender_Produto_Avulso_Rapido through code_widgets::guarded with the
 * server prompt.
 */
#include "ui/products/quick_sale_dialog.h"

#include <QFormLayout>

#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/products/product_sale.h"
#include "ui/codes/code_widgets.h"
#include "ui/products/product_windows.h"
#include "ui/translate_window.h"

QuickSaleDialog::QuickSaleDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(QStringLiteral("frmvenda_rapida"));
  auto* form = new QFormLayout(this);
  txtcodigo_ = widgets::field(this, form, "lblcodigo", "txtcodigo");
  txtcodigo_->setMaxLength(13);
  txtquantidade_ = widgets::field(this, form, "lblquantidade", "txtquantidade");
  // The quantity starts at 1, so a scan ended by Enter sells a single unit.
  txtquantidade_->setText(QStringLiteral("1"));
  widgets::confirmButtons(this, form,
                          code_widgets::guarded(server.prompt(), this, &QuickSaleDialog::Vender_Produto_Avulso_Rapido));
  Traduzir_Janela(this, server.language(), server.regional());
  txtcodigo_->setFocus();
}

void QuickSaleDialog::Vender_Produto_Avulso_Rapido() {
  const auto sale = products::quickSale(product_windows::saleContext(server_), txtcodigo_->text(), txtquantidade_->text());
  // With no result, the dialog stays open and keeps its input so the operator can correct it.
  if (!sale) return;
  if (server_.settings().printSaleReceipt()) product_windows::printReceipt(server_, *sale, receiptPdf);
  accept();
}
