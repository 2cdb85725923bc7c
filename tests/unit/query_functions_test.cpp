/*
 * Checks the custom SQL functions the database layer registers, evaluating each as a single SELECT
 * on a real database file in a temporary folder. The fixture starts with a decimal comma, a dot
 * for thousands and day-first dates; tests that switch the regional format show that parsing and
 * formatting follow it. Cases cover date parsing and arithmetic, number conversion, formatting,
 * one-based text functions and bound parameters.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "store/database/database.h"

namespace {

// A real database file with the query functions, in the Brazilian format unless a test changes it.
class QueryFunctions : public ::testing::Test {
 protected:
  // The directory is declared before the database, so it exists when the database opens its file
  // in it.
  QueryFunctions() : db_(dir_.filePath(QStringLiteral("q.db"))) {
    // Decimal comma, dot for thousands, day-first dates.
    db_.setRegionalFormat(RegionalFormat{u',', u'.', true});
  }
  // The result of one expression as text ("NULL" for a null).
  QString eval(const QString& expression, const Params& params = {}) {
    // Prefixing SELECT lets a case also carry a FROM clause.
    const QVariant v = db_.scalar(QStringLiteral("SELECT ") + expression, params);
    if (v.isNull()) return QStringLiteral("NULL");
    // Doubles are printed with up to 15 significant digits and a dot, so 1.5 reads as 1.5 whatever
    // the database format.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
  }

  struct Case {
    const char* expression;
    const char* result;
  };
  void check(std::initializer_list<Case> cases) {
    // The expression is attached to a failure so the broken case is named.
    for (const Case& c : cases) EXPECT_EQ(eval(QString::fromUtf8(c.expression)), QString::fromUtf8(c.result)) << c.expression;
  }

  QTemporaryDir dir_;
  Database db_;
};

TEST_F(QueryFunctions, CdateReadsTheConfiguredOrderAndNeverFailsOnGarbage) {
  check({{"Cdate('14/03/2026')", "2026-03-14"},
         {"Cdate('1/2/2026')", "2026-02-01"},
         {"Cdate('14/03/2026 10:05:09')", "2026-03-14 10:05:09"},
         {"Cdate('10:30')", "1899-12-30 10:30:00"},
         {"Cdate('2026-03-14')", "2026-03-14"},
         {"Cdate('14/03/26')", "2026-03-14"},
         {"Cdate('14-03-2026')", "2026-03-14"},
         {"Cdate('31/02/2026')", "NULL"},
         {"Cdate('03/14/2026')", "NULL"},
         {"Cdate('garbage')", "NULL"},
         {"Cdate('')", "NULL"},
         {"Cdate('-')", "NULL"},
         {"Cdate('25:00')", "NULL"},
         {"Cdate(NULL)", "NULL"},
         {"Cdate(46095)", "2026-03-14"},
         {"Cdate('14/03/2026') < Cdate('02/04/2026')", "1"}});
  // With month-first order the same texts swap: month-first parses and day-first fails.
  db_.setRegionalFormat(RegionalFormat{u'.', u',', false});
  check({{"Cdate('03/14/2026')", "2026-03-14"}, {"Cdate('14/03/2026')", "NULL"}});
}

TEST_F(QueryFunctions, IsDateIsNumericIsNull) {
  check({{"IsDate('14/03/2026')", "1"},
         {"IsDate('00:00:00')", "1"},
         {"IsDate('29/02/2025')", "0"},
         {"IsDate('abc')", "0"},
         {"IsDate(NULL)", "0"},
         {"IsDate(5)", "0"},
         {"IsNumeric('1,50')", "1"},
         {"IsNumeric('1.234,50')", "1"},
         {"IsNumeric(' 7 ')", "1"},
         {"IsNumeric(3.5)", "1"},
         {"IsNumeric('abc')", "0"},
         {"IsNumeric('')", "0"},
         {"IsNumeric('-')", "0"},
         {"IsNumeric(NULL)", "0"},
         {"\"IsNull\"(NULL)", "1"},
         {"\"IsNull\"('')", "0"},
         {"\"IsNull\"(0)", "0"}});
}

TEST_F(QueryFunctions, NumberConversionsFollowTheDecimalCharacter) {
  check({{"Val('1,50')", "1.5"},
         {"Val('12abc')", "12"},
         {"Val('abc')", "0"},
         {"Val('')", "0"},
         {"Val(NULL)", "NULL"},
         {"Cdbl('1,50')", "1.5"},
         {"Cdbl('1.234,56')", "1234.56"},
         {"Cdbl('abc')", "NULL"},
         {"Cdbl(2)", "2"},
         {"CCur('2,123456')", "2.1235"},
         {"CCur('x')", "NULL"},
         {"CStr(2.5)", "2,5"},
         {"CStr(10)", "10"},
         {"CStr('a')", "a"},
         {"CStr(NULL)", "NULL"},
         {"Sum(Cdbl(v)) FROM (SELECT '1,50' AS v UNION ALL SELECT '2,25' UNION ALL SELECT 'bad')", "3.75"}});
  db_.setRegionalFormat(RegionalFormat{u'.', u',', true});
  // With a dot as decimal character the comma is read as grouping, so 1,50 becomes 150.
  check({{"Val('1,50')", "1"}, {"Cdbl('1,50')", "150"}, {"Cdbl('1.50')", "1.5"}});
}

TEST_F(QueryFunctions, FormatWritesDatesAndNumbers) {
  check({{"Format('14/03/2026', 'mm/yyyy')", "03/2026"},
         {"Format('14/03/2026', 'yyyy')", "2026"},
         {"Format('4/3/2026', 'dd/mm/yyyy')", "04/03/2026"},
         {"Format('2026-03-14', 'dd/mm/yyyy')", "14/03/2026"},
         {"Format('14/03/2026 09:05:00', 'hh:mm')", "09:05"},
         {"Format('14/03/2026', 'Short Date')", "14/03/2026"},
         {"Format(Cdate('14/03/2026'), 'mm/yyyy')", "03/2026"},
         {"Format('-', 'mm/yyyy')", "-"},
         {"Format('garbage', 'yyyy')", "garbage"},
         {"Format(NULL, 'yyyy')", "NULL"},
         {"Format(7.35 * 10 / 100, '#0.00')", "0,74"},
         {"Format('1234,5', '###,##0.00')", "1.234,50"},
         {"Format('abc', '#0.00')", "abc"},
         {"Format(2.5)", "2,5"}});
  db_.setRegionalFormat(RegionalFormat{u'.', u',', false});
  check({{"Format('03/14/2026', 'dd/mm/yyyy')", "14/03/2026"}, {"Format('1234.5', '###,##0.00')", "1,234.50"}});
}

TEST_F(QueryFunctions, TextFunctionsAreOneBased) {
  // Right with a negative length yields NULL instead of an error.
  check({{"\"Right\"('abcdef', 2)", "ef"},
         {"\"Right\"('ab', 5)", "ab"},
         {"\"Right\"(NULL, 2)", "NULL"},
         {"\"Right\"('ab', -1)", "NULL"},
         {"MID('abcdef', 2, 3)", "bcd"},
         {"MID('abcdef', 4)", "def"},
         {"MID('abc', 9, 2)", ""},
         {"MID('abc', 0, 2)", "NULL"},
         {"INSTR('1,50', ',')", "2"},
         {"INSTR('abc', 'X')", "0"},
         {"INSTR('aXbX', 'x')", "2"},
         {"INSTR(3, 'aXbX', 'X')", "4"},
         {"INSTR(NULL, 'a')", "NULL"},
         {"Len('Serviço')", "7"},
         {"Len('')", "0"},
         {"Len(NULL)", "NULL"}});
}

TEST_F(QueryFunctions, WeekDayAndDateDiff) {
  // By default Sunday is day 1; a first-day argument of 2 makes Monday day 1.
  check({{"WeekDay('15/03/2026')", "1"},  // a Sunday
         {"WeekDay('14/03/2026')", "7"},
         {"WeekDay('16/03/2026', 2)", "1"},
         {"WeekDay('bad')", "NULL"},
         {"DateDiff('d', '28/02/2026', '01/03/2026')", "1"},
         {"DateDiff('d', '01/03/2026', '28/02/2026')", "-1"},
         {"DateDiff('m', '31/01/2026', '01/02/2026')", "1"},
         {"DateDiff('yyyy', '31/12/2025', '01/01/2026')", "1"},
         {"DateDiff('q', '31/03/2026', '01/04/2026')", "1"},
         {"DateDiff('ww', '14/03/2026', '15/03/2026')", "1"},
         {"DateDiff('w', '01/03/2026', '14/03/2026')", "1"},
         {"DateDiff('h', '10:59:59', '11:00:00')", "1"},
         {"DateDiff('n', '10:00:00', '10:30:00')", "30"},
         {"DateDiff('s', '10:00:00', '10:00:05')", "5"},
         {"DateDiff('d', '14/03/2026 23:00:00', '15/03/2026 01:00:00')", "1"},
         {"DateDiff('x', '01/01/2026', '02/01/2026')", "NULL"},
         {"DateDiff('d', 'bad', '02/01/2026')", "NULL"}});
}

TEST_F(QueryFunctions, BoundValuesNeverBecomeSql) {
  db_.execScript(QStringLiteral("CREATE TABLE t (v TEXT)"));
  // The value holds a quote and a second statement, so it would change the table if it were
  // spliced into the SQL text.
  const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
  db_.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {hostile});
  EXPECT_EQ(eval(QStringLiteral("v FROM t WHERE v = ?"), {hostile}), hostile);
  // The value was stored and compared as plain text, and the table survives.
  EXPECT_TRUE(db_.tableExists(QStringLiteral("t")));
}

}  // namespace
