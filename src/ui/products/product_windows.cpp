/*
 * Builds the contexts that the product operations take from a Server, and prints a sale's receipt.
 * productContext gathers the database, clock, regional format, settings and prompt. saleContext
 * wraps that with cash, sounds and a discount-reason check, and both read the server's parts at
 * the moment they are called.
 */
#include "ui/products/product_windows.h"

#include "charging/discounts/discounts.h"
#include "charging/receipts/receipt.h"
#include "station_link/server.h"
#include "store/operators/operator_session.h"
#include "store/products/product_receipt.h"
#include "store/products/product_sale.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/report_output.h"

namespace product_windows {

ProductContext productContext(Server& server) {
  return ProductContext{server.database(), server.clock(), server.regional(), server.settings(), server.prompt()};
}

SaleContext saleContext(Server& server) {
  // The lambda captures the server by reference, so the reason is checked against the operators at
  // the time of the sale rather than when the context was built, and the server must outlive the
  // context.
  return SaleContext{productContext(server), server.cash(), server.sounds(), [&server](qint64 reason) {
                       return discounts::allowedReason(server.database(), server.operators(), reason);
                     }};
}

void printReceipt(Server& server, const products::SaleResult& sale, const QString& pdfPath) {
  const ReceiptNumber n = receipts::nextNumber(server.shop(), server.clock(), server.regional());
  const QStringList lines =
      receipts::Cabeçalho_Recibo(server.database(), server.clock(), server.language(), server.regional(), n) +
      products::receiptLines(sale, server.language(), server.regional());
  ReportTargets targets;
  targets.pdfPath = pdfPath;
  QString error;
  // The print has no parent widget and takes its number of copies from the settings; on failure,
  // the error text filled in by print is added to MsgBox16 as a warning.
  if (!report_output::print(nullptr, lines, server.shop(), targets, &error, server.settings().receiptCopies()))
    server.prompt().tell(PromptMessage(QStringLiteral("frmvenda"), QStringLiteral("MsgBox16"))
                             .thenText(error)
                             .withIcon(PromptIcon::Warning));
}

}  // namespace product_windows
