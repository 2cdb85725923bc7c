/*
 * Shared checks on typed values: text length and forbidden characters, whole-number and
 * positive-quantity forms, money amounts, and the list of tables that hold sales.
 */
#include "store/products/product_texts.h"

#include <QRegularExpression>
#include <cmath>

#include "store/database/database.h"
#include "store/money.h"

namespace products {

bool acceptableText(const QString& text, int length) {
  if (text.size() > length) return false;
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control || c == u'<' || c == u'>') return false;
  return true;
}

bool wholeNumber(const QString& text) {
  // The text is trimmed before matching. So " +12 " and "-999999" pass, while "1234567" and "1.5"
  // fail.
  static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]{1,6}$"));
  return form.match(text.trimmed()).hasMatch();
}

std::optional<int> positiveQuantity(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^[0-9]{1,5}$"));
  const QString t = text.trimmed();
  if (!form.match(t).hasMatch()) return std::nullopt;
  // Five digits keep toInt far from overflow. "00000" matches the form but reads as 0, so it is
  // refused below.
  const int n = t.toInt();
  if (n < 1) return std::nullopt;
  return n;
}

std::optional<double> amount(const QString& text, const RegionalFormat& regional) {
  // The strict reading of money fields: "50,00" where "," groups thousands is refused, never
  // read as 5000.
  const std::optional<double> value = money::parseTyped(text, regional);
  // Infinite or negative values are refused. An accepted value is rounded to cents, so the caller
  // never sees more than two decimals.
  if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
  return money::round(*value);
}

QStringList salesTables(Database& db) {
  QStringList tables{QStringLiteral("Venda_Produtos")};
  // The archive table joins the list only when it exists in this database.
  if (db.tableExists(QStringLiteral("Venda_ProdutosOti"))) tables << QStringLiteral("Venda_ProdutosOti");
  return tables;
}

}  // namespace products
