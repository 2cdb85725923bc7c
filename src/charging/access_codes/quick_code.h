#pragma once

#include "charging/access_codes/code_creation.h"
#include "charging/access_codes/code_sales.h"

// frmcodigo_rapido: one code created with the single-code rules and sold in the same step with
// the sale rules, in one transaction.
namespace codes {

// `sale.code` and `sale.kind` are taken from `code` (type E is a new expiring code).
bool sellQuickCode(const CodeContext& context, const NewCode& code, SaleInput sale, SaleRecord* record);

}  // namespace codes
