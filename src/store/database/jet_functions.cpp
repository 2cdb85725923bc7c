/*
 * Implements the SQLite scalar functions that the shop's statements call, reading stored texts as
 * numbers or dates under the regional format. Each function takes that format from the
 * connection's user data, converts its arguments with numberOf, dateOf or shownText, and hands
 * back a result through sqlite3_result_*. A NULL argument or an unreadable text gives NULL rather
 * than an error, and the Is... functions give 0 or 1. kFunctions pairs each name with its argument
 * range and with whether its result depends on the regional format. registerQueryFunctions
 * registers one overload per argument count and marks only the format-independent ones
 * deterministic.
 */
#include "store/database/jet_functions.h"

#include <sqlite3.h>

#include <QString>

#include "store/config/regional.h"
#include "store/database/jet_dates.h"
#include "store/money.h"

namespace {

// The user data is the RegionalFormat pointer given to registerQueryFunctions, read again at every
// call, so an edit to that object applies to the next row without registering the functions again.
const RegionalFormat& regionalOf(sqlite3_context* ctx) {
  return *static_cast<const RegionalFormat*>(sqlite3_user_data(ctx));
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
bool isNumber(sqlite3_value* v) {
  const int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Text is fetched before the byte count, so the count measures the UTF-8 form just produced; a
// NULL value gives a null pointer and zero bytes, which is an empty QString.
QString textOf(sqlite3_value* v) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// The text a value shows as: numbers in their plain form with the regional decimal character.
QString shownText(sqlite3_value* v, const RegionalFormat& regional) {
  // Integers print without a decimal part; only floats go through money::plainText and take the
  // regional decimal character.
  if (isNumber(v)) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(v));
    return money::plainText(sqlite3_value_double(v), regional);
  }
  return textOf(v);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `bytes` is freed when this
// returns.
void resultText(sqlite3_context* ctx, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  sqlite3_result_text(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// SQLite numbers pass straight through and NULL is no number; any other value is read as text by
// money::parse, so an unparseable text gives an empty result.
std::optional<double> numberOf(sqlite3_value* v, const RegionalFormat& regional) {
  if (isNumber(v)) return sqlite3_value_double(v);
  if (isNull(v)) return std::nullopt;
  return money::parse(textOf(v), regional);
}

// A number is read as an engine serial day count, for example 1.5 is 31/12/1899 at noon; a text
// goes through jet::parseDate with the regional order.
std::optional<QDateTime> dateOf(sqlite3_value* v, const RegionalFormat& regional) {
  if (isNumber(v)) return jet::fromSerial(sqlite3_value_double(v));
  if (isNull(v)) return std::nullopt;
  return jet::parseDate(textOf(v), regional);
}

void fnCdate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto d = dateOf(argv[0], regionalOf(ctx));
  if (!d) return sqlite3_result_null(ctx);
  resultText(ctx, jet::sortableText(*d));
}

// A SQLite number is never a date here, even though dateOf would read it as a serial; only a text
// that parseDate accepts gives 1, and NULL gives 0.
void fnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, !isNumber(argv[0]) && dateOf(argv[0], regionalOf(ctx)) ? 1 : 0);
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, numberOf(argv[0], regionalOf(ctx)) ? 1 : 0);
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_int(ctx, isNull(argv[0]) ? 1 : 0); }

void fnCdbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto n = numberOf(argv[0], regionalOf(ctx));
  if (!n) return sqlite3_result_null(ctx);
  sqlite3_result_double(ctx, *n);
}

// The value is rounded after conversion, so a text such as one with more decimals loses them in
// the same way a stored number would.
void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto n = numberOf(argv[0], regionalOf(ctx));
  if (!n) return sqlite3_result_null(ctx);
  sqlite3_result_double(ctx, money::round(*n, 4));  // the currency type keeps four decimals
}

// A text never gives NULL here: money::leadingValue turns it into a double, which Val then
// returns.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  if (isNumber(argv[0])) return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
  sqlite3_result_double(ctx, money::leadingValue(textOf(argv[0]), regionalOf(ctx)));
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  resultText(ctx, shownText(argv[0], regionalOf(ctx)));
}

// The three named patterns match after trimming and ignoring case; any other pattern that holds a
// 0 or a # is a number pattern, so "dd/mm/yyyy" falls to dates.
bool isNumberPattern(const QString& pattern) {
  const QString named = pattern.trimmed().toLower();
  if (named == QStringLiteral("fixed") || named == QStringLiteral("standard") || named == QStringLiteral("currency"))
    return true;
  return pattern.contains(u'0') || pattern.contains(u'#');
}

QString namedNumberPattern(const QString& pattern) {
  const QString named = pattern.trimmed().toLower();
  if (named == QStringLiteral("fixed")) return QStringLiteral("0.00");
  if (named == QStringLiteral("standard") || named == QStringLiteral("currency")) return QStringLiteral("#,##0.00");
  return pattern;
}

// NULL stays NULL and a missing, NULL or empty pattern shows the value as it is. A number pattern
// tries a number and a date pattern tries a date, and a value that fails its conversion is shown
// unchanged.
void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const RegionalFormat& regional = regionalOf(ctx);
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const QString pattern = argc > 1 && !isNull(argv[1]) ? textOf(argv[1]) : QString();
  if (pattern.isEmpty()) return resultText(ctx, shownText(argv[0], regional));
  if (isNumberPattern(pattern)) {
    const auto n = numberOf(argv[0], regional);
    if (!n) return resultText(ctx, shownText(argv[0], regional));  // not a number: shown as it is
    return resultText(ctx, money::formatPattern(*n, namedNumberPattern(pattern), regional));
  }
  const auto d = dateOf(argv[0], regional);
  if (!d) return resultText(ctx, shownText(argv[0], regional));  // not a date: shown as it is
  resultText(ctx, jet::formatDate(*d, pattern, regional));
}

// A negative count gives NULL; the count is capped at 2^30 before the cast to int, and a count
// past the end returns the whole text, so Right("12345", 9) is "12345".
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
  const qint64 n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_null(ctx);
  resultText(ctx, shownText(argv[0], regionalOf(ctx)).right(int(qMin<qint64>(n, 1 << 30))));
}

// MID(text, start[, length]), 1-based; a start below 1 is no position and gives NULL.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // Worked case: MID("abcdef", 2, 3) takes start 2 and length 3, giving mid(1, 3) = "bcd"; a start
  // of 7 is past the end and gives an empty text; without a length the rest is taken.
  if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) return sqlite3_result_null(ctx);
  const qint64 start = sqlite3_value_int64(argv[1]);
  const qint64 length = argc > 2 ? sqlite3_value_int64(argv[2]) : -1;
  if (start < 1 || (argc > 2 && length < 0)) return sqlite3_result_null(ctx);
  const QString text = shownText(argv[0], regionalOf(ctx));
  if (start > text.size()) return resultText(ctx, QString());
  resultText(ctx, text.mid(int(start - 1), length < 0 ? -1 : int(qMin<qint64>(length, text.size()))));
}

// INSTR([start,] text, sought): 1-based position, 0 when absent; text comparison ignores case.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // With three arguments the first is the start, which moves the text and the sought value one
  // place along.
  const int first = argc == 3 ? 1 : 0;
  for (int i = 0; i < argc; ++i)
    if (isNull(argv[i])) return sqlite3_result_null(ctx);
  const qint64 start = argc == 3 ? sqlite3_value_int64(argv[0]) : 1;
  if (start < 1) return sqlite3_result_null(ctx);
  const RegionalFormat& regional = regionalOf(ctx);
  const QString text = shownText(argv[first], regional);
  const QString sought = shownText(argv[first + 1], regional);
  // A start past the end gives 0. indexOf returns -1 when absent, so adding 1 gives 0 for a miss,
  // and INSTR("Abc", "B") gives 2.
  if (start > text.size()) return sqlite3_result_int(ctx, 0);
  sqlite3_result_int64(ctx, text.indexOf(sought, int(start - 1), Qt::CaseInsensitive) + 1);
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  // A number is measured as shown, so its decimal character counts; the length is in UTF-16 code
  // units.
  sqlite3_result_int64(ctx, shownText(argv[0], regionalOf(ctx)).size());
}

int firstDayArg(int argc, sqlite3_value** argv, int index) {
  // A missing or NULL first-day argument means 1, Sunday.
  return argc > index && !isNull(argv[index]) ? int(sqlite3_value_int64(argv[index])) : 1;
}

void fnWeekDay(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const auto d = dateOf(argv[0], regionalOf(ctx));
  if (!d) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, jet::weekDay(d->date(), firstDayArg(argc, argv, 1)));
}

// A NULL interval, an unreadable date or an interval jet::dateDiff does not know each give NULL.
void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const RegionalFormat& regional = regionalOf(ctx);
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto a = dateOf(argv[1], regional);
  const auto b = dateOf(argv[2], regional);
  if (!a || !b) return sqlite3_result_null(ctx);
  const auto n = jet::dateDiff(textOf(argv[0]), *a, *b, firstDayArg(argc, argv, 3));
  if (!n) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, *n);
}

// DateKey(text, dayFirst): the day as the number yyyymmdd, NULL for no date. The order is an
// argument rather than the shared regional format so that the result depends on its arguments
// only: an index can hold it (the reports' indexes name the order as a literal).
void fnDateKey(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // Unlike dateOf, a SQLite number is not read as a serial here, so only stored texts get a key;
  // any nonzero second argument means day first.
  if (isNull(argv[0]) || isNumber(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
  const auto key = jet::dateKey(textOf(argv[0]), sqlite3_value_int(argv[1]) != 0);
  if (!key) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, *key);
}

// DurationSeconds("hh:mm:ss"): seconds, NULL for a text that is no duration.
void fnDurationSeconds(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // Only texts are read; a stored number gives NULL rather than being taken as seconds.
  if (isNull(argv[0]) || isNumber(argv[0])) return sqlite3_result_null(ctx);
  const auto seconds = jet::durationSeconds(textOf(argv[0]));
  if (!seconds) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, *seconds);
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// One entry per function name; every count from minArgs to maxArgs, both included, gets its own
// registration.
struct Registration {
  const char* name;
  int minArgs, maxArgs;
  Fn fn;
  bool regional;  // the result depends on the regional format (numbers shown as text included)
};

// IsNull, DateKey and DurationSeconds are the only entries with regional false, and so the only
// ones registered deterministic.
const Registration kFunctions[] = {
    {"Cdate", 1, 1, fnCdate, true},       {"IsDate", 1, 1, fnIsDate, true},
    {"IsNumeric", 1, 1, fnIsNumeric, true}, {"IsNull", 1, 1, fnIsNull, false},
    {"Cdbl", 1, 1, fnCdbl, true},         {"CCur", 1, 1, fnCCur, true},
    {"Val", 1, 1, fnVal, true},           {"CStr", 1, 1, fnCStr, true},
    {"Format", 1, 2, fnFormat, true},     {"Right", 2, 2, fnRight, true},
    {"MID", 2, 3, fnMid, true},          {"INSTR", 2, 3, fnInstr, true},
    {"Len", 1, 1, fnLen, true},          {"WeekDay", 1, 2, fnWeekDay, true},
    {"DateDiff", 3, 4, fnDateDiff, true},
    {"DateKey", 2, 2, fnDateKey, false},  {"DurationSeconds", 1, 1, fnDurationSeconds, false},
};

}  // namespace

// Format, for example, is registered twice, for one and for two arguments. The pointer is cast to
// non-const only because SQLite's user data is void*; the functions only read it.
void registerQueryFunctions(sqlite3* db, const RegionalFormat* regional) {
  for (const Registration& r : kFunctions) {
    // Regional-dependent results must not be cached in an index or a constraint: a change of
    // the regional format would leave them stale.
    const int flags = SQLITE_UTF8 | (r.regional ? 0 : SQLITE_DETERMINISTIC);
    for (int n = r.minArgs; n <= r.maxArgs; ++n)
      sqlite3_create_function_v2(db, r.name, n, flags, const_cast<RegionalFormat*>(regional), r.fn, nullptr, nullptr,
                                 nullptr);
  }
}
