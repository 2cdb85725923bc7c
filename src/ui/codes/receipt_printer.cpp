/*
 * Builds the receipt lines of a code sale from the database and the context's shop, clock,
 * language and regional settings, then prints them as many times as the settings' receipt copies.
 */
#include "ui/codes/receipt_printer.h"

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_sales.h"
#include "charging/receipts/receipt.h"
#include "store/config/settings.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/report_output.h"

void printCodeReceipt(const CodeContext& context, const codes::SaleRecord& sale, const QString& pdfPath) {
  const ShopFolder& shop = context.settings.shop();
  const QStringList lines = receipts::Gerar_Recibo(context.db, shop, context.clock, context.language, context.regional, sale);
  ReportTargets targets;
  targets.pdfPath = pdfPath;
  QString error;
  // The error text filled in by the printer is appended to the warning, so the operator sees why
  // it failed.
  if (!report_output::print(nullptr, lines, shop, targets, &error, context.settings.receiptCopies()))
    context.prompt.tell(PromptMessage(QStringLiteral("frmvenda_codigos"), QStringLiteral("MsgBox31"))
                            .thenText(error)
                            .withIcon(PromptIcon::Warning));
}
