/*
 * Lays out report text for a fixed line of 52 characters and writes it to disk. `lines` builds a
 * titled block of `captioned` rows between `separator` lines. `sheet` turns the same items into
 * spreadsheet rows. `saveText` and `saveXlsx` write lines or rows to disk, and `saveText` goes
 * through QSaveFile, so a failed save leaves any earlier file as it was.
 */
#include "store/cash/report_text.h"

#include <QSaveFile>
#include <xlsxwriter.h>

namespace report {

namespace {
constexpr int kLineWidth = 52;
constexpr int kCaptionWidth = 32;
}  // namespace

QString separator() { return QString(kLineWidth, u'*'); }

QString columns(const QStringList& fields, const QList<int>& widths) {
  QString line;
  for (int i = 0; i < fields.size(); ++i) {
    const int width = i < widths.size() ? widths[i] : 0;
    // Each field is cut to width - 1 characters and then padded, so columns always keep one blank
    // between them. "Total" at width 4 becomes "Tot ".
    line += width > 0 ? fields[i].left(width - 1).leftJustified(width) : fields[i];
  }
  // A line that holds only blanks becomes an empty string.
  return line.trimmed().isEmpty() ? QString() : line;
}

QString captioned(const QString& caption, const QString& value) {
  // The caption is cut or padded to exactly 32 characters.
  const QString head = caption.leftJustified(kCaptionWidth, u' ', true);
  // The value is right-aligned in the remaining 20 columns. A longer value is kept whole and
  // widens the line.
  return head + value.rightJustified(std::max<int>(kLineWidth - kCaptionWidth, int(value.size())));
}

QStringList lines(const QString& title, const std::vector<Item>& items) {
  QStringList out{title, separator()};
  for (const Item& i : items) out << captioned(i.caption, i.value);
  out << separator();
  return out;
}

std::vector<QVariantList> sheet(const QString& captionHeader, const QString& valueHeader, const std::vector<Item>& items) {
  std::vector<QVariantList> rows{{captionHeader, valueHeader}};
  // An item without a cell falls back to its shown text, which exports as a string.
  for (const Item& i : items) rows.push_back({i.caption, i.cell.isValid() ? i.cell : QVariant(i.value)});
  return rows;
}

bool saveText(const QString& path, const QStringList& lines) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // A failed write makes commit return false, which keeps the old file.
  for (const QString& l : lines) f.write(l.toUtf8() + "\r\n");
  return f.commit();
}

bool saveXlsx(const QString& path, const QString& sheetName, const std::vector<QVariantList>& rows) {
  lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
  if (!book) return false;
  // Worksheet names are cut to 31 characters.
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.left(31).toUtf8().constData());
  if (!sheet) {
    workbook_close(book);
    return false;
  }
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* amount = workbook_add_format(book);
  format_set_num_format(amount, "#,##0.00");
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < rows[r].size(); ++c) {
      const QVariant& cell = rows[r][c];
      // Only doubles become number cells with the #,##0.00 format. Integers and everything else
      // are written as text.
      if (cell.typeId() == QMetaType::Double)
        worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), cell.toDouble(), amount);
      else
        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.toString().toUtf8().constData(),
                               r == 0 ? bold : nullptr);
    }
  }
  // Widens the caption column to a width of 34.
  worksheet_set_column(sheet, 0, 0, 34, nullptr);
  // workbook_close writes the file and frees the workbook. Its result decides the return value.
  return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace report
