/*
 * Turns a finished product sale into the text lines of its receipt body. Captions come from the
 * frmvenda section of the language file, and amounts are grouped in the regional format.
 */
#include "store/products/product_receipt.h"

#include "store/cash/report_text.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/products/product_sale.h"

namespace products {
namespace {

const QString kSection = QStringLiteral("frmvenda");

}  // namespace

QStringList receiptLines(const SaleResult& sale, const Language& language, const RegionalFormat& regional) {
  auto text = [&](const char* key) { return language.text(kSection, QString::fromLatin1(key)); };
  auto grouped = [&](double v) { return money::formatGrouped(v, regional); };
  QStringList out;
  out << report::captioned(text("DispositivoSaida1"), sale.nome);
  // The column widths are 30 and 6, and the last column has no width. Descriptions below are cut
  // to 29 characters, one fewer than their 30-wide column.
  out << report::columns({text("DispositivoSaida2"), text("DispositivoSaida3"), text("DispositivoSaida4")}, {30, 6, 0});
  for (const SoldLine& l : sale.lines)
    out << report::columns({l.line.descricao.left(29), QString::number(l.line.quantidade), grouped(l.line.total)},
                           {30, 6, 0});
  out << QString(48, u'=');
  // Only a sale with a discount gets the discount and reason lines. Without a discount the total
  // line below already equals the sum of the rows.
  if (sale.discount > 0) {
    out << report::captioned(text("DispositivoSaida5"), grouped(sale.discount));
    out << report::captioned(text("DispositivoSaida6"), sale.reason);
  }
  out << report::captioned(text("DispositivoSaida7"), grouped(sale.due()));
  // An on-account sale prints only its caption in place of paid and change. sell leaves both of
  // them at zero for it.
  if (sale.onAccount) {
    out << text("DispositivoSaida8");
  } else {
    out << report::captioned(text("DispositivoSaida9"), grouped(sale.paid));
    out << report::captioned(text("DispositivoSaida10"), grouped(sale.change));
  }
  out << QString(48, u'*');
  return out;
}

}  // namespace products
