#pragma once

#include <QString>
#include <QStringList>

class ShopFolder;

// Prints a receipt [Recibo] Via times: as plain text to the [Matricial] Porta device when
// [Matricial] Ativo is "1", else on the default printer (or into `pdfPath`, one page per copy)
// in "Courier New". False (with the reason) when nothing could be printed.
bool printReceipt(const QStringList& lines, const ShopFolder& shop, int copies, const QString& pdfPath, QString* error);

struct CodeContext;
namespace codes {
struct SaleRecord;
}

// The receipt of a code sale, recharge or withdrawal, printed [Recibo] Via times; a failure is
// told to the operator.
void printCodeReceipt(const CodeContext& context, const codes::SaleRecord& sale, const QString& pdfPath);
