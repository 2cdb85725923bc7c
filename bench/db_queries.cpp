// Times the questions the reports ask of a large shop database, written as the shop's statements
// are (texts of dates and money read through Cdate, Format and Cdbl), against the same questions
// asked of an indexed copy holding ISO dates and numbers. Prints both times and their ratio.
//
//   db_queries [database file]     (default: a temporary file, removed afterwards)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "charging/mileage/mileage.h"
#include "charging/payment/account.h"
#include "store/database/database.h"
#include "store/database/schema.h"

namespace {

// About 1,370 Log rows fall on each of the 730 days the build spreads them over, so a month holds
// roughly 41,000 of them.
constexpr int kLogRows = 1000000;
constexpr int kSaleRows = 500000;
// Each question runs this many times and only the fastest run is kept, so one slow cold run does
// not decide the figure.
constexpr int kRepeats = 3;

// Made-up but shop-like rows over 2025 and 2026: one date a row, money with a decimal comma.
void build(Database& db) {
  // Every table and row below is written inside t, which is committed only at the end of build.
  Transaction t(db);
  db.exec(schema::createTableSql(schema::table(QStringLiteral("Log"))));
  db.exec(schema::createTableSql(schema::table(QStringLiteral("Venda_Produtos"))));
  // Shared prefix of both inserts: n counts from 1 to the bound value, and d gives each i a random
  // day of 2025-01-01 plus 0 to 729 days, that is up to 2026-12-31. The number bound with the
  // statement alone sets how many rows the following INSERT writes.
  const QString days = QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < ?), "
      "d(i, day) AS (SELECT i, date('2025-01-01', '+' || (abs(random()) % 730) || ' days') FROM n) ");
  // Dates are stored as dd/mm/yyyy text (2026-03-05 becomes '05/03/2026') and money as '%d,%02d'
  // text, e.g. 7 and 5 give '7,05'. Pagamento is true when a random digit is above zero, about
  // nine rows in ten, and Nome cycles over 'Cliente 0' to 'Cliente 19999'.
  db.exec(days + QStringLiteral(
                     "INSERT INTO Log (Codigo_Acesso, data, status, hora_i, hora_f, tempo_total, valor_total, origem,"
                     " Pagamento, Nome, Grupo, Nick, Tipo_Codigo, Desconto) "
                     "SELECT printf('%012d', i % 5000), strftime('%d/%m/%Y', day), 'N', '10:00:00', '11:00:00',"
                     " '01:00:00', printf('%d,%02d', abs(random()) % 20, abs(random()) % 100), 'TERMINAL' || (i % 40),"
                     " abs(random()) % 10 > 0, 'Cliente ' || (i % 20000), 'NORMAL', 'nick' || (i % 20000), 'I', '0,00' FROM d"),
          {kLogRows});
  // The sales share the date spread and the comma money (below 15 units), but every row is Avulsa
  // with a dashed name, so none belongs to a customer.
  db.exec(days + QStringLiteral(
                     "INSERT INTO Venda_Produtos (Codigo, Data, Hora, \"Descrição\", Quantidade, Nome, Nick, Avulsa,"
                     " Debito, Valor_Total, Categoria) "
                     "SELECT i, strftime('%d/%m/%Y', day), '15:30:00', 'Produto ' || (i % 80), '1', '------', '------',"
                     " 1, 0, printf('%d,%02d', abs(random()) % 15, abs(random()) % 100), 'DIVERSOS' FROM d"),
          {kSaleRows});
  // 20,000 customers, each with a linked code.
  for (const char* table : {"Clientes", "Links", "Codigo_Acesso", "Venda_Codigos"})
    db.exec(schema::createTableSql(schema::table(QString::fromLatin1(table))));
  // Codigo runs 1 to 20000 while the name takes i - 1, giving the same 'Cliente 0' to 'Cliente
  // 19999' the Log rows cycle over.
  db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 20000) "
                         "INSERT INTO Clientes (Codigo, Nome, Nick, Grupo) SELECT i, 'Cliente ' || (i - 1), "
                         "'nick' || (i - 1), 'NORMAL' FROM n"));
  // Each customer's access code is its Codigo padded to twelve digits, e.g. Codigo 1235 ('Cliente
  // 1234') gives '000000001235'.
  db.exec(QStringLiteral("INSERT INTO Links (Codigo, Nome, Codigo_Acesso) SELECT Codigo, Nome, printf('%012d', Codigo) "
                         "FROM Clientes"));
  // One access-code row per link, all with the same status, balance text and type.
  db.exec(QStringLiteral("INSERT INTO Codigo_Acesso (Codigo_Acesso, status, Valor_Disponivel, Tipo_Codigo) "
                         "SELECT Codigo_Acesso, 'N', '5,00', 'E' FROM Links"));
  // The same rows with sortable dates and numbers, indexed by date.
  const QString iso = QStringLiteral("substr(%1,7,4) || '-' || substr(%1,4,2) || '-' || substr(%1,1,2)");
  // The iso template reorders a dd/mm/yyyy text into yyyy-mm-dd: '05/03/2026' becomes
  // '2026-03-05', and such texts sort in date order.
  db.exec(QStringLiteral("CREATE TABLE LogIso (d TEXT, valor REAL)"));
  // The money is converted once here, so the timed ISO question sums stored numbers instead of
  // converting every row's text.
  db.exec(QStringLiteral("INSERT INTO LogIso SELECT %1, Cdbl(valor_total) FROM Log").arg(iso.arg(QStringLiteral("data"))));
  // With valor in the index after d, SQLite can answer a date-range sum from the index alone,
  // without reading the table rows.
  db.exec(QStringLiteral("CREATE INDEX LogIso_d ON LogIso (d, valor)"));
  db.exec(QStringLiteral("CREATE TABLE VendaIso (d TEXT, valor REAL)"));
  db.exec(QStringLiteral("INSERT INTO VendaIso SELECT %1, Cdbl(Valor_Total) FROM Venda_Produtos").arg(iso.arg(QStringLiteral("Data"))));
  db.exec(QStringLiteral("CREATE INDEX VendaIso_d ON VendaIso (d, valor)"));
  t.commit();
}

// The best of a few runs, in milliseconds, and the answer.
double timed(const std::function<QVariant()>& question, QVariant* answer) {
  // Starts above any real time, so the first run always replaces it.
  double best = 1e300;
  for (int i = 0; i < kRepeats; ++i) {
    QElapsedTimer clock;
    clock.start();
    *answer = question();
    // Nanoseconds to fractional milliseconds: 1,234,567 ns gives 1.234567 ms.
    best = std::min(best, clock.nsecsElapsed() / 1e6);
  }
  return best;
}

// The Jet-style question runs first, then the ISO one; the ratio divides their best times, e.g.
// 820 ms against 2 ms prints 410.0x, and both answers are printed so a difference between them
// shows.
void compare(const char* what, const std::function<QVariant()>& jet, const std::function<QVariant()>& iso) {
  QVariant a, b;
  const double jetMs = timed(jet, &a);
  const double isoMs = timed(iso, &b);
  std::printf("%-34s Jet-style %9.1f ms   ISO indexed %8.2f ms   ratio %7.1fx   (answers %s / %s)\n", what, jetMs,
              isoMs, jetMs / isoMs, qPrintable(a.toString()), qPrintable(b.toString()));
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // Without an argument the database lives in a temporary folder that is removed along with dir
  // when main returns.
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.db"));
  // Any file already at the path is deleted, so each run starts from an empty database.
  QFile::remove(path);
  Database db(path);
  // Set before build, because the build already converts the comma money texts through Cdbl.
  db.setRegionalFormat(RegionalFormat{u',', u'.', true});

  QElapsedTimer building;
  building.start();
  build(db);
  std::printf("built %d Log rows and %d Venda_Produtos rows over 2025-2026 in %.1f s (%s)\n", kLogRows, kSaleRows,
              building.elapsed() / 1000.0, qPrintable(path));

  // Both questions ask about March 2026; the Jet-style one compares Format(data,'mm/yyyy') of
  // every row with this text.
  const QString month = QStringLiteral("03/2026");
  compare(
      "month's revenue (Log + sales)",
      [&] {
        // Format and Cdbl run on every row of both tables, and the two rounded sums are added.
        return db.scalar(QStringLiteral("Select Round(Sum(Cdbl(valor_total)), 2) From Log Where Format(data,'mm/yyyy')=?"), {month}).toDouble() +
               db.scalar(QStringLiteral("Select Round(Sum(Cdbl(Valor_Total)), 2) From Venda_Produtos Where Format(Data,'mm/yyyy')=?"), {month}).toDouble();
      },
      [&] {
        // A half-open range: every March date text is at least '2026-03-01' and below
        // '2026-04-01'.
        const Params range{QStringLiteral("2026-03-01"), QStringLiteral("2026-04-01")};
        return db.scalar(QStringLiteral("Select Round(Sum(valor), 2) From LogIso Where d >= ? And d < ?"), range).toDouble() +
               db.scalar(QStringLiteral("Select Round(Sum(valor), 2) From VendaIso Where d >= ? And d < ?"), range).toDouble();
      });
  compare(
      "sessions in a date range (Log)",
      [&] {
        // Both bounds are inclusive, 15 February to 14 March 2026, and Cdate is applied to every
        // row's date on both sides.
        return db.scalar(QStringLiteral("Select Count(*) From Log Where Cdate(data) >= Cdate(?) And Cdate(data) <= Cdate(?)"),
                         {QStringLiteral("15/02/2026"), QStringLiteral("14/03/2026")});
      },
      [&] {
        // The same inclusive days as ISO text, so both counts should agree.
        return db.scalar(QStringLiteral("Select Count(*) From LogIso Where d >= ? And d <= ?"),
                         {QStringLiteral("2026-02-15"), QStringLiteral("2026-03-14")});
      });

  // One customer's account and accumulated time, first as the tables stand (primary keys only),
  // then with indexes on the name the customer's rows are found by.
  const QString customer = QStringLiteral("Cliente 1234");
  // Times both customer questions and prints their best times; it is called once before and once
  // after the name indexes, with when labelling the lines.
  auto customerQuestions = [&](const char* when) {
    QVariant answer;
    const double summary = timed([&] {
      // The three totals are added into one number, enough to see that the two runs agree.
      const auto s = payment::Info_Cliente(db, customer, payment::Period::all());
      return QVariant(s.unpaidSessions + s.paidSessions + s.credit);
    }, &answer);
    std::printf("account summary of one customer (%s)   %9.2f ms   (%s)\n", when, summary, qPrintable(answer.toString()));
    const double mileage = timed([&] { return QVariant(mileage::CalcularTempoAcumulado(db, customer, {}).total); }, &answer);
    std::printf("mileage accumulated time (%s)          %9.2f ms   (%s s)\n", when, mileage, qPrintable(answer.toString()));
  };
  customerQuestions("no name index");
  // Creates Log_Nome, Venda_Produtos_Nome and so on; the file was emptied at the start, so these
  // names never meet an earlier run's indexes.
  for (const char* table : {"Log", "Venda_Produtos", "Venda_Codigos", "Links"})
    db.exec(QStringLiteral("CREATE INDEX %1_Nome ON %1 (Nome)").arg(QString::fromLatin1(table)));
  customerQuestions("name indexes ");
  return 0;
}
