#include "charging/access_codes/code_context.h"
#include "charging/payment/payment.h"
#include "charging/receipts/receipt.h"
#include "store/config/settings.h"
#include "store/language/language_file.h"
#include "store/money.h"

namespace payment {

// Builds the receipt lines of a settlement, with texts from the frmefetuar_pagamento section of
// the language file: the shop header numbered by receipts::nextNumber, the customer's name, each
// part with its amount, then the total, credit, handed-over amount and change between 48-character
// rules.
QStringList Gerar_Recibo(const CodeContext& context, const Settlement& s) {
  const QString section = QStringLiteral("frmefetuar_pagamento");
  const RegionalFormat& r = context.regional;
  auto text = [&](const char* key) { return context.language.text(section, QString::fromLatin1(key)); };
  auto amount = [&](double v) { return money::formatGrouped(v, r); };
  QStringList out = receipts::Cabeçalho_Recibo(context.db, context.clock, context.language, r,
                                               receipts::nextNumber(context.settings.shop(), context.clock, r));
  out << text("DispositivoSaida1");
  out << receipts::line(text("DispositivoSaida2"), s.nome);
  auto part = [&](const char* caption, double value, double discount, const QString& reason) {
    // Parts that cost nothing are left out. Discount and reason lines appear only under a part
    // with a discount, so older debts, passed 0, never show one.
    if (value <= 0) return;
    out << receipts::line(text(caption), amount(value));
    if (discount <= 0) return;
    out << receipts::line(text("DispositivoSaida6"), amount(discount));
    out << receipts::line(text("DispositivoSaida7"), reason);
  };
  part("DispositivoSaida3", s.sessions, s.sessionsDiscount, s.sessionsReason);
  part("DispositivoSaida4", s.products, s.productsDiscount, s.productsReason);
  part("DispositivoSaida5", s.printing, s.printingDiscount, s.printingReason);
  part("DispositivoSaida8", s.older, 0, {});
  out << QString(48, u'=');
  out << receipts::line(text("DispositivoSaida9"), amount(s.total));
  // The credit line is printed only when credit was used.
  if (s.creditUsed > 0) out << receipts::line(text("DispositivoSaida10"), amount(s.creditUsed));
  out << receipts::line(text("DispositivoSaida11"), amount(s.handedOver));
  out << receipts::line(text("DispositivoSaida12"), amount(s.change));
  // The credited-change line repeats the change and closes with ')'.
  if (s.changeCredited) out << text("DispositivoSaida13") + amount(s.change) + u')';
  out << QString(48, u'=');
  out << text("DispositivoSaida14");
  return out;
}

}  // namespace payment
