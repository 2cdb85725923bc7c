#pragma once

#include <QString>
#include <QStringList>

#include "store/config/regional.h"
#include "store/config/shop_files.h"

class Clock;
class Database;
class Language;
class ShopFolder;
namespace codes {
struct SaleRecord;
}

// The receipts of the counter: numbered from inf.rcb, headed by the shop's Empresa row, texts
// from the language keys DispositivoSaida<n> of frmvenda_codigos, laid out for a fixed-pitch font.
namespace receipts {

// The next receipt's number, taken from inf.rcb (takeReceiptNumber) for today's date.
ReceiptNumber nextNumber(const ShopFolder& shop, const Clock& clock, const RegionalFormat& regional);

// A caption on the left and a value on the right of one receipt line.
QString line(const QString& caption, const QString& value);

// The shop's name, tax number and address, the receipt's numbers, date and time, a line of "*".
QStringList Cabeçalho_Recibo(Database& db, const Clock& clock, const Language& language, const RegionalFormat& regional,
                             const ReceiptNumber& number);

// The customer's products on account, grouped by description: quantity and amount.
QStringList Detalhar_Produtos(Database& db, const Language& language, const RegionalFormat& regional, const QString& nome);

// What a code sale, recharge or withdrawal was: operation, code, buyer, amount, discount and
// reason, total and the code's credit afterwards.
QStringList Info_Comprovante(const codes::SaleRecord& sale, const Language& language, const RegionalFormat& regional);

// The whole receipt of a code sale, with the next number from inf.rcb.
QStringList Gerar_Recibo(Database& db, const ShopFolder& shop, const Clock& clock, const Language& language,
                         const RegionalFormat& regional, const codes::SaleRecord& sale);

}  // namespace receipts
