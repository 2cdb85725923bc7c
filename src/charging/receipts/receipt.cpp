/*
 * Builds receipt texts as lists of lines for a fixed-pitch layout. The header comes from company
 * row 1 of Empresa, the receipt numbers and the clock. The body describes either a code sale or a
 * customer's products on account. Captions are read from section frmvenda_codigos, and line()
 * right-aligns each value against the shared width. Gerar_Recibo asks for the next number first
 * and then joins the header and the sale body.
 */
#include "charging/receipts/receipt.h"

#include "charging/access_codes/code_sales.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/money.h"

namespace receipts {
namespace {

const QString kSection = QStringLiteral("frmvenda_codigos");
// Width used by line() and by the default separator; the star line of the header uses 80 instead.
constexpr int kWidth = 48;

QString separator(QChar c, int width = kWidth) { return QString(width, c); }
// Zero-pads to five digits: 42 becomes "00042". Longer numbers are kept whole.
QString number(int n) { return QString::number(n).rightJustified(5, u'0'); }
QString grouped(double v, const RegionalFormat& regional) { return money::formatGrouped(v, regional); }

}  // namespace

QString line(const QString& caption, const QString& value) {
  // The gap makes the value end at column 48: a 10-character caption and an 8-character value get
  // 30 spaces. When both together exceed the width, one space is kept and the line runs longer.
  const int gap = qMax(1, kWidth - int(caption.size()) - int(value.size()));
  return caption + QString(gap, u' ') + value;
}

ReceiptNumber nextNumber(const ShopFolder& shop, const Clock& clock, const RegionalFormat& regional) {
  // Today's date is formatted in the stored regional form before it is handed to
  // takeReceiptNumber.
  return takeReceiptNumber(shop, stored::date(clock.today(), regional));
}

QStringList Cabeçalho_Recibo(Database& db, const Clock& clock, const Language& language, const RegionalFormat& regional,
                             const ReceiptNumber& n) {
  QStringList out;
  // Only the company row with Codigo=1 is used. Without it the header starts directly at the star
  // line.
  const auto rows = db.query(QStringLiteral("Select * From Empresa Where Codigo=1"));
  if (!rows.empty()) {
    const Row& e = rows.front();
    // Fields are trimmed so that blank columns fail the isEmpty tests below and add no separators.
    auto field = [&](const char* name) { return e.text(QString::fromLatin1(name)).trimmed(); };
    out << field("Razao_Social");
    if (!field("CGC").isEmpty()) out << language.text(kSection, QStringLiteral("DispositivoSaida5")) + field("CGC");
    QString address = field("Endereco");
    // The address reads "Endereco, Numero - Bairro", and each empty part is left out together with
    // its separator.
    if (!field("Numero").isEmpty()) address += QStringLiteral(", ") + field("Numero");
    if (!field("Bairro").isEmpty()) address += QStringLiteral(" - ") + field("Bairro");
    out << address;
    QString city = field("Cidade");
    if (!field("UF").isEmpty()) city += QStringLiteral(" - ") + field("UF");
    out << city;
  }
  out << separator(u'*', 80);
  // The number of the day comes first and the running total second, both padded: "00003 / 00120".
  out << language.text(kSection, QStringLiteral("DispositivoSaida1")) + QStringLiteral(" ") + number(n.ofDay) +
             QStringLiteral(" / ") + number(n.total);
  out << language.text(kSection, QStringLiteral("DispositivoSaida3")) + stored::date(clock.today(), regional) +
             QStringLiteral("  ") + language.text(kSection, QStringLiteral("DispositivoSaida4")) +
             stored::time(clock.timeOfDay());
  out << separator(u'=');
  return out;
}

QStringList Detalhar_Produtos(Database& db, const Language& language, const RegionalFormat& regional, const QString& nome) {
  QStringList out{line(language.text(kSection, QStringLiteral("DispositivoSaida16")) + QStringLiteral("  ") +
                           language.text(kSection, QStringLiteral("DispositivoSaida17")),
                       language.text(kSection, QStringLiteral("DispositivoSaida18")))};
  double total = 0;
  // One row per description, counting only this customer's rows marked Debito; the name is bound
  // to the parameter. Column 1 is the summed quantity and column 2 the summed value.
  db.forEach(QStringLiteral("Select Descrição, Sum(Val(Quantidade)), Sum(CCur(Valor_Total)) from Venda_Produtos "
                            "Where Nome=? AND Debito=True Group By Descrição"),
             {nome}, [&](const Row& r) {
               const double value = r.at(2).toDouble();
               // The grand total is the sum of the group amounts and is printed after the
               // separator.
               total += value;
               out << line(r.at(0).toString() + QStringLiteral("  ") + money::plainText(r.at(1).toDouble(), regional),
                           grouped(value, regional));
             });
  out << separator(u'=');
  out << line(language.text(kSection, QStringLiteral("DispositivoSaida14")), grouped(total, regional));
  return out;
}

QStringList Info_Comprovante(const codes::SaleRecord& sale, const Language& language, const RegionalFormat& regional) {
  QStringList out;
  // Withdrawal is tested first, so a withdrawal whose kind is Recharge still gets
  // DispositivoSaida8.
  if (sale.withdrawal) out << language.text(kSection, QStringLiteral("DispositivoSaida8"));
  else if (sale.kind == codes::SaleKind::Recharge) out << language.text(kSection, QStringLiteral("DispositivoSaida7"));
  else out << language.text(kSection, QStringLiteral("DispositivoSaida6"));
  out << line(language.text(kSection, QStringLiteral("DispositivoSaida9")), sale.code);
  out << line(language.text(kSection, QStringLiteral("DispositivoSaida10")), sale.nome);
  out << line(language.text(kSection, QStringLiteral("DispositivoSaida11")), grouped(sale.amount, regional));
  // Discount and reason lines appear only for a positive discount. The total below is amount minus
  // discount: 20.00 and 2.50 give 17.50.
  if (sale.discount > 0) {
    out << line(language.text(kSection, QStringLiteral("DispositivoSaida12")), grouped(sale.discount, regional));
    out << line(language.text(kSection, QStringLiteral("DispositivoSaida13")), sale.reason);
  }
  out << separator(u'=');
  out << line(language.text(kSection, QStringLiteral("DispositivoSaida14")), grouped(sale.amount - sale.discount, regional));
  // The code's credit after the operation, with a closing parenthesis added here after the caption
  // text.
  out << language.text(kSection, QStringLiteral("DispositivoSaida15")) + grouped(sale.creditAfter, regional) + u')';
  out << separator(u'=');
  out << language.text(kSection, QStringLiteral("DispositivoSaida19"));
  return out;
}

QStringList Gerar_Recibo(Database& db, const ShopFolder& shop, const Clock& clock, const Language& language,
                         const RegionalFormat& regional, const codes::SaleRecord& sale) {
  // A number is requested on every call, before the header is built, because the header prints it.
  const ReceiptNumber n = nextNumber(shop, clock, regional);
  return Cabeçalho_Recibo(db, clock, language, regional, n) + Info_Comprovante(sale, language, regional);
}

}  // namespace receipts
