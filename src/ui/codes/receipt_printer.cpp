#include "ui/codes/receipt_printer.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_sales.h"
#include "charging/receipts/receipt.h"
#include "store/cash/dot_matrix.h"
#include "store/config/settings.h"
#include "store/prompt/operator_prompt.h"
#include "store/config/shop_folder.h"

bool printReceipt(const QStringList& lines, const ShopFolder& shop, int copies, const QString& pdfPath, QString* error) {
  copies = qMax(1, copies);
  if (dot_matrix::active(shop.configIni())) {
    for (int i = 0; i < copies; ++i)
      if (!dot_matrix::print(shop, lines, error)) return false;
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  if (!pdfPath.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("the printer could not be opened");
    return false;
  }
  QFont font(QStringLiteral("Courier New"), 10);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  painter.setFont(font);
  const int lineHeight = painter.fontMetrics().lineSpacing();
  const int margin = lineHeight * 2;
  for (int copy = 0; copy < copies; ++copy) {
    if (copy > 0) printer.newPage();
    int y = margin;
    for (const QString& line : lines) {
      painter.drawText(margin, y + painter.fontMetrics().ascent(), line);
      y += lineHeight;
    }
  }
  return painter.end();
}

void printCodeReceipt(const CodeContext& context, const codes::SaleRecord& sale, const QString& pdfPath) {
  const ShopFolder& shop = context.settings.shop();
  const QStringList lines = receipts::Gerar_Recibo(context.db, shop, context.clock, context.language, context.regional, sale);
  QString error;
  if (!printReceipt(lines, shop, context.settings.receiptCopies(), pdfPath, &error))
    context.prompt.tell(PromptMessage(QStringLiteral("frmvenda_codigos"), QStringLiteral("MsgBox31"))
                            .thenText(error)
                            .withIcon(PromptIcon::Warning));
}
