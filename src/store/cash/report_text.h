#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

// Plain-text reports of the cash register: the same lines are printed (a monospaced page or the
// dot-matrix port), saved as ".txt" and exported to a spreadsheet.
namespace report {

// One "caption: value" line; `name` is the object name of the field that shows the value.
struct Item {
  QString name;
  QString caption;
  QString value;  // as shown and printed
  QVariant cell;  // as exported: a double for amounts, else the text
};

// A line of "*" between the parts of a report.
QString separator();
// Fields left-aligned in columns of the given widths (0: the rest of the line).
QString columns(const QStringList& fields, const QList<int>& widths);
// A caption followed by its value aligned to the right.
QString captioned(const QString& caption, const QString& value);

// Title, separator, the items, separator.
QStringList lines(const QString& title, const std::vector<Item>& items);

// The items as spreadsheet rows: a caption row, then one row per item.
std::vector<QVariantList> sheet(const QString& captionHeader, const QString& valueHeader, const std::vector<Item>& items);

// Writes the lines to a text file (UTF-8, CR LF as the shop's other tools expect); false when
// the file cannot be written.
bool saveText(const QString& path, const QStringList& lines);

// A spreadsheet of `rows` (the first row holds the captions, in bold): numbers become number
// cells with two decimals, everything else text.
bool saveXlsx(const QString& path, const QString& sheetName, const std::vector<QVariantList>& rows);

}  // namespace report
