/*
 * Turns a ReportTable into a plain-text report or an xlsx workbook, both under the same five
 * heading lines. headingLines and headers take their texts from the language file. text pads every
 * column to its widest cell and right-aligns columns of figures, and saveText writes that text
 * atomically. saveSpreadsheet writes the heading, the bold titles and the rows cell by cell with
 * libxlsxwriter, reporting progress after each row.
 */
#include "reports/report_export.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "store/language/language_file.h"

namespace report_export {
namespace {

const QString kSection = QStringLiteral("frmauxiliar_administrativo");

QStringList headingLines(const ReportTable& table, const ReportHeading& heading, const Language& language) {
  auto say = [&](const char* key) { return language.text(kSection, QString::fromLatin1(key)); };
  return {say("DispositivoSaida3"),
          say("DispositivoSaida4") + heading.reportName,
          say("DispositivoSaida5") + (heading.period.isEmpty() ? say("DispositivoSaida6") : heading.period),
          say("DispositivoSaida7") + heading.issued.date().toString(QStringLiteral("dd/MM/yyyy")) +
              QStringLiteral(" às ") + heading.issued.time().toString(QStringLiteral("HH:mm:ss")),
          say("DispositivoSaida8") + table.countText + QStringLiteral("   ") + say("DispositivoSaida9") +
              table.totalText};
}

QStringList headers(const ReportTable& table, const Language& language) {
  QStringList out;
  for (const QString& key : table.headerKeys) out << language.text(table.section, key);  // language-keys: dynamic
  return out;
}

// A column of figures (every cell starts with a digit) is aligned right.
bool figures(const ReportTable& table, int column) {
  for (const QStringList& row : table.rows)
    if (row.value(column).isEmpty() || !row.value(column).at(0).isDigit()) return false;
  // A table with no rows aligns every column left.
  return !table.rows.empty();
}

}  // namespace

QString text(const ReportTable& table, const ReportHeading& heading, const Language& language) {
  const QStringList titles = headers(table, language);
  std::vector<int> widths;
  std::vector<bool> right;
  for (int c = 0; c < titles.size(); ++c) {
    int w = int(titles[c].size());
    // The width is the longest of the title and every cell: a title of 4 characters and cells of
    // up to 9 give 9.
    for (const QStringList& row : table.rows) w = std::max(w, int(row.value(c).size()));
    widths.push_back(w);
    right.push_back(figures(table, c));
  }
  auto line = [&](const QStringList& cells) {
    QStringList padded;
    for (int c = 0; c < titles.size(); ++c)
      padded << (right[c] ? cells.value(c).rightJustified(widths[c]) : cells.value(c).leftJustified(widths[c]));
    // Columns are two spaces apart; trimmed drops the padding at the line's ends.
    return padded.join(QStringLiteral("  ")).trimmed() + u'\n';
  };
  QString out = headingLines(table, heading, language).join(u'\n') + QStringLiteral("\n\n");
  out += line(titles);
  int ruler = 0;
  for (int w : widths) ruler += w + 2;
  // Matches the widest line: widths 3 and 10 give 5 + 12 - 2 = 13 dashes.
  out += QString(std::max(ruler - 2, 0), u'-') + u'\n';
  for (const QStringList& row : table.rows) out += line(row);
  return out;
}

bool saveText(const ReportTable& table, const ReportHeading& heading, const Language& language, QString path) {
  // A name without an extension gets ".txt"; a name with any extension keeps it.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  file.write(text(table, heading, language).toUtf8());
  // QSaveFile writes to a temporary file and commit replaces the target, so a failed write leaves
  // the old file as it was.
  return file.commit();
}

bool saveSpreadsheet(const ReportTable& table, const ReportHeading& heading, const Language& language,
                     const QString& path, const std::function<void(int percent)>& progress) {
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook* book = workbook_new(file.constData());
  if (!book) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  auto put = [&](int row, int column, const QString& value, lxw_format* format = nullptr) {
    worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), value.toUtf8().constData(), format);
  };
  const QStringList lines = headingLines(table, heading, language);
  for (int i = 0; i < lines.size(); ++i) put(i, 0, lines[i], i == 0 ? bold : nullptr);
  // The heading takes the first rows and a blank row follows, so the titles come after it.
  int row = int(lines.size()) + 1;
  const QStringList titles = headers(table, language);
  for (int c = 0; c < titles.size(); ++c) {
    put(row, c, titles[c], bold);
    // The first column is set narrower (8) than the others (20).
    worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), c == 0 ? 8 : 20, nullptr);
  }
  ++row;
  int done = 0;
  for (const QStringList& cells : table.rows) {
    for (int c = 0; c < cells.size(); ++c) put(row, c, cells[c]);
    ++row;
    // The percentage of rows written: with 3 rows it gives 33, 66 and 100; the division never sees
    // zero rows because the loop does not run then.
    if (progress) progress(++done * 100 / int(table.rows.size()));
  }
  // The export's result is workbook_close's result.
  return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace report_export
