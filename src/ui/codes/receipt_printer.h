#pragma once

#include <QString>

struct CodeContext;
namespace codes {
struct SaleRecord;
}

// The receipt of a code sale, recharge or withdrawal, printed [Recibo] Via times: as plain text
// to the [Matricial] Porta device when [Matricial] Ativo is "1", else on the default printer (or
// into `pdfPath`) in "Courier New". A failure is told to the operator.
void printCodeReceipt(const CodeContext& context, const codes::SaleRecord& sale, const QString& pdfPath);
