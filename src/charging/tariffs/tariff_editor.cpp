/*
 * Implements the tariff editor's operations over one TariffFolder. check() validates a draft in
 * the dialog's order, and entryOf() turns a valid draft into a TariffEntry. targetFiles() picks
 * the date file or one weekday file per chosen day. save() joins these with overlap checks and
 * confirmations before writing through tariff_file, while remove(), list() and draftOf() work from
 * TariffListLine, which pairs a file name with an entry index. changed_ latches any successful
 * write.
 */
#include "charging/tariffs/tariff_editor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "charging/pricing/price_walk.h"
#include "charging/pricing/time_text.h"
#include "charging/tariffs/tariff_file.h"
#include "store/database/jet_dates.h"
#include "store/money.h"

namespace {

const QString kSection = QStringLiteral("frmtarifas");

// Fixed-width fields: blanks read as "0".
QString filled(const QString& text) { return QString(text).replace(u' ', u'0'); }

// Used to tell an untouched masked field from a malformed one, so each case gets its own message,
// as with MsgBox1 and MsgBox2.
bool noDigits(const QString& text) {
  for (QChar c : text)
    if (c.isDigit()) return false;
  return true;
}

// Empty or all zeros.
bool blank(const QString& text) {
  // Spaces, colons, zeros and underscores all count as empty, so both "00:00:00" and "__:__:__"
  // are blank.
  for (QChar c : text)
    if (c != u' ' && c != u':' && c != u'0' && c != u'_') return false;
  return true;
}

std::optional<double> amount(const QString& text, const RegionalFormat& regional) {
  // Empty text and negative amounts give nothing; zero is accepted.
  if (text.trimmed().isEmpty()) return std::nullopt;
  const auto v = money::parseTyped(text, regional);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

}  // namespace

TariffEditor::TariffEditor(TariffFolder folder, OperatorPrompt& prompt, RegionalFormat regional, QString currency)
    : folder_(std::move(folder)), prompt_(prompt), regional_(regional), currency_(std::move(currency)) {}

PromptMessage TariffEditor::message(const QString& key) const {
  return PromptMessage(kSection, key).withTitle(QStringLiteral("MsgBox1_2")).withIcon(PromptIcon::Warning);
}

int TariffEditor::clockMinutes(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
  // Trimming comes first and inner blanks become zeros: "9: 5" becomes "9:05", which gives 545.
  // "24:00" gives -1.
  const auto m = form.match(filled(text.trimmed()));
  if (!m.hasMatch()) return -1;
  const int h = m.captured(1).toInt(), min = m.captured(2).toInt();
  return h <= 23 && min <= 59 ? h * 60 + min : -1;
}

int TariffEditor::durationSeconds(const QString& text) {
  // Up to three hour digits and no limit at 24: "100:00:00" gives 360000.
  static const QRegularExpression form(QStringLiteral("^(\\d{1,3}):(\\d{2}):(\\d{2})$"));
  const auto m = form.match(filled(text.trimmed()));
  if (!m.hasMatch()) return -1;
  const int h = m.captured(1).toInt(), min = m.captured(2).toInt(), s = m.captured(3).toInt();
  return min <= 59 && s <= 59 ? h * 3600 + min * 60 + s : -1;
}

std::optional<PromptMessage> TariffEditor::check(const TariffDraft& d) const {
  if (noDigits(d.start)) return message(QStringLiteral("MsgBox1"));
  if (clockMinutes(d.start) < 0) return message(QStringLiteral("MsgBox2"));
  if (noDigits(d.end)) return message(QStringLiteral("MsgBox3"));
  if (clockMinutes(d.end) < 0) return message(QStringLiteral("MsgBox4"));
  // An end equal to the start passes; a window that runs past midnight (end before start) is
  // refused.
  if (clockMinutes(d.end) < clockMinutes(d.start)) return message(QStringLiteral("MsgBox5"));
  // Date mode needs a date that parses in the regional order; weekday mode needs at least one day.
  if (d.byDate ? !jet::parseDate(d.date, regional_).has_value() : d.days.empty())
    return message(QStringLiteral("MsgBox6"));
  if (blank(d.block)) return message(QStringLiteral("MsgBox7"));
  // "00:00:00" is caught by blank() above, so block <= 0 here means a malformed duration.
  const int block = durationSeconds(d.block);
  if (block <= 0) return message(QStringLiteral("MsgBox8"));
  if (d.price.trimmed().isEmpty()) return message(QStringLiteral("MsgBox9"));
  if (!amount(d.price, regional_)) return message(QStringLiteral("MsgBox10"));
  for (const TariffDraft::Step& s : d.steps) {
    if (!s.enabled) continue;
    if (noDigits(s.after)) return message(QStringLiteral("MsgBox11"));
    if (durationSeconds(s.after) <= 0) return message(QStringLiteral("MsgBox12"));
    // The percent goes through money::parse rather than amount(), and 0 and 100 are both allowed.
    const auto pct = money::parse(s.percent, regional_);
    if (!pct || *pct < 0 || *pct > 100) return message(QStringLiteral("MsgBox13"));
  }
  // This second pass runs only once every enabled step has passed the format checks above.
  int previous = 0;
  for (const TariffDraft::Step& s : d.steps) {
    if (!s.enabled) continue;
    const int after = durationSeconds(s.after);
    if (after % block != 0) {
      // Suggests the next multiple of the block: with a block of 30 and a step after 100, (3 + 1)
      // * 30 = 120, shown as "00:02:00".
      const int next = (after / block + 1) * block;
      return message(QStringLiteral("MsgBox14"))
          .thenKey(QStringLiteral("MsgBox14_3"))
          .thenText(time_text::of(next))
          .thenKey(QStringLiteral("MsgBox14_4"));
    }
    // The thresholds of enabled steps must strictly increase; disabled steps are skipped and do
    // not reset previous.
    if (after <= previous) return message(QStringLiteral("MsgBox15"));
    previous = after;
  }
  if (d.service < 0 || d.service >= TariffNames::kServices) return message(QStringLiteral("MsgBox16"));
  return std::nullopt;
}

std::optional<TariffEntry> TariffEditor::entryOf(const TariffDraft& d) const {
  TariffEntry e;
  // Relies on check() having passed: the optionals below are dereferenced and the minutes are
  // assumed non-negative. Re-formatting gives two-digit fields, so "9:05" is stored as "09:05".
  const int a = clockMinutes(d.start), b = clockMinutes(d.end);
  e.inicio = QStringLiteral("%1:%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
  e.fim = QStringLiteral("%1:%2").arg(b / 60, 2, 10, QLatin1Char('0')).arg(b % 60, 2, 10, QLatin1Char('0'));
  e.segundos = durationSeconds(d.block);
  e.valor = *amount(d.price, regional_);
  // Disabled steps keep the default TariffStep of the new entry.
  for (size_t j = 0; j < 4; ++j)
    if (d.steps[j].enabled)
      e.steps[j] = TariffStep{durationSeconds(d.steps[j].after), *money::parse(d.steps[j].percent, regional_)};
  return e;
}

std::vector<QString> TariffEditor::targetFiles(const TariffDraft& d) const {
  const QString service = folder_.names().services[size_t(d.service)];
  std::vector<QString> files;
  if (d.byDate) {
    // Date mode targets one date file. Weekday mode targets one file per index from 0 to 6, and
    // other indices are dropped without a message.
    files.push_back(folder_.names().dateFile(service, jet::parseDate(d.date, regional_)->date()));
  } else {
    for (int day : d.days)
      if (day >= 0 && day < 7) files.push_back(TariffNames::weekdayFile(service, folder_.names().days[size_t(day)]));
  }
  return files;
}

namespace {

// The day or date part of a tariff file name ("T_Jogos_Segunda.dat" → "Segunda").
QString dayLabel(const QString& file, const QString& service) {
  return file.mid(2 + service.size() + 1).chopped(4);
}

}  // namespace

bool TariffEditor::save(const TariffDraft& d, const std::optional<TariffListLine>& replace) {
  if (const auto refusal = check(d)) {
    refuse(*refusal);
    return false;
  }
  const TariffEntry entry = *entryOf(d);
  const QString service = folder_.names().services[size_t(d.service)];
  const std::vector<QString> files = targetFiles(d);
  // Every target is checked before anything is written.
  for (const QString& file : files) {
    const TariffSet set = tariff_file::read(folder_.path(file));
    // The entry being replaced is left out of the overlap test, but only in its own file.
    const int except = replace && replace->file == file ? replace->entry : -1;
    const int clash = set.overlapping(entry.firstSecond(), entry.lastSecond(), except);
    if (clash >= 0) {
      const TariffEntry& other = set.entries[size_t(clash)];
      // The refusal names the clashing window and the day or date of the file.
      refuse(message(QStringLiteral("MsgBox17"))
                 .thenText(other.inicio)
                 .thenKey(QStringLiteral("MsgBox17_2"))
                 .thenText(other.fim)
                 .thenKey(QStringLiteral("MsgBox17_3"))
                 .thenText(dayLabel(file, service))
                 .thenKey(QStringLiteral("MsgBox17_4"))
                 .thenKey(QStringLiteral("MsgBox17_5")));
      return false;
    }
  }
  bool wrote = false;
  for (size_t i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    // The first file gets the general confirmation MsgBox18, and each later file gets MsgBox19
    // naming its day.
    const PromptMessage confirm =
        i == 0 ? PromptMessage(kSection, QStringLiteral("MsgBox18"))
                     .withTitle(QStringLiteral("MsgBox1_2"))
                     .withIcon(PromptIcon::Question)
               : PromptMessage(kSection, QStringLiteral("MsgBox19"))
                     .thenText(dayLabel(file, service))
                     .thenKey(QStringLiteral("MsgBox19_2"))
                     .withTitle(QStringLiteral("MsgBox1_2"))
                     .withIcon(PromptIcon::Question);
    if (!prompt_.ask(confirm)) {
      // Declining the first question cancels the save; declining a later one skips only that file.
      if (i == 0) return false;
      continue;
    }
    // Each file is read again just before writing. The entry is replaced only in the listed file
    // and only while its index is in range; everywhere else the new entry is appended.
    TariffSet set = tariff_file::read(folder_.path(file));
    if (replace && replace->file == file && replace->entry >= 0 && size_t(replace->entry) < set.entries.size())
      set.entries[size_t(replace->entry)] = entry;
    else
      set.entries.push_back(entry);
    // True when any file was written, even if others were skipped; changed_ stays set.
    if (tariff_file::write(folder_.path(file), set, regional_.decimal)) wrote = changed_ = true;
  }
  return wrote;
}

bool TariffEditor::remove(const std::optional<TariffListLine>& selected) {
  if (!selected) {
    refuse(message(QStringLiteral("MsgBox21")));
    return false;
  }
  const QString path = folder_.path(selected->file);
  TariffSet set = tariff_file::read(path);
  if (selected->entry < 0 || size_t(selected->entry) >= set.entries.size()) {
    refuse(message(QStringLiteral("MsgBox21")));
    return false;
  }
  const QString backup = folder_.path(TariffNames::backupFile(selected->file));
  // The old backup is removed first, because QFile::copy does not overwrite an existing file.
  QFile::remove(backup);
  if (!QFile::copy(path, backup)) return false;  // no delete without its backup
  // The entries after it move down one number, their discount sections with them.
  set.entries.erase(set.entries.begin() + selected->entry);
  // tariff_file rebuilds the whole file, so the sections after the removed entry are renumbered
  // from 1.
  if (!tariff_file::write(path, set, regional_.decimal)) return false;
  changed_ = true;
  return true;
}

std::vector<TariffListLine> TariffEditor::list() const {
  std::vector<TariffListLine> lines;
  const TariffNames& names = folder_.names();
  static const QRegularExpression dated(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}$"));
  for (const QString& service : names.services) {
    // Service names left empty are skipped.
    if (service.isEmpty()) continue;
    std::vector<std::pair<int, QString>> files;  // sort key, name
    // Weekday files come first in day order; dated files follow in the name order returned by
    // entryList.
    for (int day = 0; day < 7; ++day) {
      const QString f = TariffNames::weekdayFile(service, names.days[size_t(day)]);
      if (QFile::exists(folder_.path(f))) files.emplace_back(day, f);
    }
    // The pattern also matches weekday files, but their labels fail the date pattern, so no file
    // is listed twice.
    const QStringList found =
        QDir(folder_.folder()).entryList({QStringLiteral("T_") + service + QStringLiteral("_*.dat")}, QDir::Files, QDir::Name);
    for (const QString& f : found)
      if (dated.match(dayLabel(f, service)).hasMatch()) files.emplace_back(7, f);
    for (const auto& [order, file] : files) {
      const TariffSet set = tariff_file::read(folder_.path(file));
      for (size_t i = 0; i < set.entries.size(); ++i) {
        const TariffEntry& e = set.entries[i];
        QString text = QStringLiteral("%1 - %2 - %3-%4 - %5 s - %6")
                           .arg(service, dayLabel(file, service), e.inicio, e.fim)
                           .arg(e.segundos)
                           .arg(money::plainText(e.valor, regional_));
        // The trailing "*" marks an entry that has discount steps.
        if (e.hasSteps()) text += QStringLiteral(" *");
        lines.push_back(TariffListLine{file, int(i), text});
      }
    }
  }
  return lines;
}

TariffDraft TariffEditor::draftOf(const TariffListLine& line) const {
  TariffDraft d;
  const TariffNames& names = folder_.names();
  for (int s = 0; s < TariffNames::kServices; ++s)
    if (line.file.startsWith(QStringLiteral("T_") + names.services[size_t(s)] + u'_')) d.service = s;
  if (d.service < 0) return d;
  const QString label = dayLabel(line.file, names.services[size_t(d.service)]);
  const auto day = std::find(names.days.begin(), names.days.end(), label);
  // A label equal to a weekday name selects weekday mode with that single day. Any other label is
  // read as a date, in the file's order from names.dayFirst, and shown with slashes in the
  // regional order.
  if (day != names.days.end()) {
    d.days = {int(day - names.days.begin())};
  } else {
    d.byDate = true;
    const QDate date = QDate::fromString(label, names.dayFirst ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("MM-dd-yyyy"));
    d.date = date.toString(regional_.dayFirst ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
  }
  const TariffSet set = tariff_file::read(folder_.path(line.file));
  // With an index out of range, only the service and the day or date are filled in.
  if (line.entry < 0 || size_t(line.entry) >= set.entries.size()) return d;
  const TariffEntry& e = set.entries[size_t(line.entry)];
  d.start = e.inicio;
  d.end = e.fim;
  // The stored block seconds are shown as "hh:mm:ss", the form durationSeconds reads back.
  d.block = time_text::of(e.segundos);
  d.price = money::plainText(e.valor, regional_);
  for (size_t j = 0; j < 4; ++j) {
    // Only used steps become enabled; the others keep the default, disabled Step.
    if (!e.steps[j].used()) continue;
    d.steps[j] = TariffDraft::Step{true, time_text::of(e.steps[j].seconds), money::plainText(e.steps[j].percent, regional_)};
  }
  return d;
}

QStringList TariffEditor::blockPrices(const QString& pricePerHour) const {
  const auto p = amount(pricePerHour, regional_);
  if (!p) return {};
  QStringList out;
  // The hourly price is divided by 120, 60 and 30 for blocks of 30 s, 1 min and 2 min: 6.00 per
  // hour gives 0.0500, 0.1000 and 0.2000.
  for (double divisor : {120.0, 60.0, 30.0})
    out << currency_ + u' ' + money::formatPattern(*p / divisor, QStringLiteral("##0.0000"), regional_);
  return out;
}

QString TariffEditor::simulate(const TariffDraft& d, const QString& duration) const {
  std::optional<PromptMessage> refusal;
  const int block = durationSeconds(d.block);
  const int seconds = durationSeconds(duration);
  // Only check()'s block and price tests are repeated here, plus MsgBox20 for a zero or malformed
  // duration; the window and the steps are not checked.
  if (blank(d.block)) refusal = message(QStringLiteral("MsgBox7"));
  else if (block <= 0) refusal = message(QStringLiteral("MsgBox8"));
  else if (d.price.trimmed().isEmpty()) refusal = message(QStringLiteral("MsgBox9"));
  else if (!amount(d.price, regional_)) refusal = message(QStringLiteral("MsgBox10"));
  else if (seconds <= 0) refusal = message(QStringLiteral("MsgBox20"));
  if (refusal) {
    refuse(*refusal);
    return {};
  }
  // The price comes from pricing::blocksPrice and is formatted with two decimals.
  return money::formatPattern(pricing::blocksPrice(seconds, block, *amount(d.price, regional_)),
                              QStringLiteral("###0.00"), regional_);
}
