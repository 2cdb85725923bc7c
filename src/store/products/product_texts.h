#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "store/config/regional.h"

class Database;

// The small rules on typed values that the product, sale and stock operations share.
namespace products {

inline constexpr int kDescriptionLength = 50;

// A name the stations' menu and the receipts can carry: at most `length` characters, no control
// characters and no '<' or '>' (the stations' messages delimit their elements with them).
bool acceptableText(const QString& text, int length);

// A whole number as stock and quantities are kept: an optional sign and up to 6 digits.
bool wholeNumber(const QString& text);

// A quantity to sell or to add to the stock: a whole number from 1 up to 99999.
std::optional<int> positiveQuantity(const QString& text);

// The one reading of an amount typed by the operator (money::parseTyped): a number in the
// shop's format, rounded to cents. Empty when the text is empty or not one plain amount.
std::optional<double> amount(const QString& text, const RegionalFormat& regional);

// The sales table and, when the database has been optimised, its archive: both follow a
// product's or a category's new name.
QStringList salesTables(Database& db);

}  // namespace products
