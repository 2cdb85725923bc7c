/*
 * Builds the cash fixture's database and register over the shop, and reads a PDF's text by running
 * pdftotext.
 */
#include "support/cash_fixture.h"

#include <QProcess>

CashFixture::CashFixture() : db(makeShopDatabase(shop)), cash(std::make_unique<CashRegister>(*db, clock, regional)) {}

QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  // A start failure, a run past 30 seconds or a non-zero exit all give an empty string.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}
