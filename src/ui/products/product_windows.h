#pragma once

#include <QString>

#include "store/products/product_context.h"

class QWidget;
class Server;
namespace products {
struct SaleResult;
}

// What the product windows hand to the product operations, built from the server core.
namespace product_windows {

ProductContext productContext(Server& server);
// The sale context with the charging rule of discount reasons for the operator logged in.
SaleContext saleContext(Server& server);

// Prints a sale's receipt (shop header and numbers, then the sale) [Recibo] Via times, on the
// dot-matrix port, the default printer or into `pdfPath`; a failure is told with MsgBox16.
void printReceipt(Server& server, const products::SaleResult& sale, const QString& pdfPath);

}  // namespace product_windows
