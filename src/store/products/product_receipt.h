#pragma once

#include <QStringList>

#include "store/config/regional.h"

class Language;
namespace products {
struct SaleResult;
}

namespace products {

// The body of a product sale's receipt, below the shop's header: the buyer, one line per product
// with quantity and amount, the discount and its reason, total, paid and change (or "on
// account"). Captions are the keys DispositivoSaida<n> of frmvenda.
QStringList receiptLines(const SaleResult& sale, const Language& language, const RegionalFormat& regional);

}  // namespace products
