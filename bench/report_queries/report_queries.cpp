// Times every history report as the history window runs it (ReportRunner on the shop's texts,
// through the date-key indexes) for one month and for all dates, on a million sessions and half
// a million product sales, against the same question asked of indexed copies that hold ISO
// dates and typed numbers. Prints one line per report kind and period.
//
//   report_queries [database file]     (default: a temporary file, removed afterwards)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "reports/date_key_indexes.h"
#include "reports/report_runner.h"
#include "store/database/database.h"
#include "store/database/schema.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

namespace {

// A million sessions over 730 days give about 1,370 a day, some 42,000 in March 2026.
constexpr int kLogRows = 1000000;
constexpr int kSaleRows = 500000;
constexpr int kCodeRows = 100000;
constexpr int kProgramRows = 50000;
// Each timing is the fastest of this many runs.
constexpr int kRepeats = 3;

// Shop-like rows over 2025 and 2026: dates "dd/mm/yyyy", money with a decimal comma, one session
// in ten without a customer, one in ten unpaid, sales on credit unpaid ("-" as payment date).
void build(Database& db) {
  // The whole build, indexes included, is written inside t and committed at the end of build.
  Transaction t(db);
  // Every table the schema knows, so the runner finds each table it reads even where no rows are
  // generated.
  for (const schema::Table& table : schema::tables()) db.exec(schema::createTableSql(table));
  // Adds to each row a random start second of the day t, 0 to 86399, and a session length len of
  // 600 to 11399 seconds, ten minutes to just over three hours. The number bound with the
  // statement sets the row count.
  const QString days = QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < ?), "
      "d(i, day, t, len) AS (SELECT i, date('2025-01-01', '+' || (abs(random()) % 730) || ' days'),"
      " abs(random()) % 86400, 600 + abs(random()) % 10800 FROM n) ");
  // A time of day "hh:mm:ss" from seconds; built by concatenation, the statements hold printf's own '%'.
  auto time = [](const char* seconds) {
    // For t = 37230 the expression gives '10:20:30'. The % 24 wraps times past midnight: t + len =
    // 87000 gives '00:10:00', so some end times come before their start times.
    const QString s = QString::fromLatin1(seconds);
    return QStringLiteral("printf('%02d:%02d:%02d', (") + s + QStringLiteral(") / 3600 % 24, (") + s +
           QStringLiteral(") / 60 % 60, (") + s + QStringLiteral(") % 60)");
  };
  // tempo_total formats len without wrapping. Every third row is of type 'E', the rest 'I'; every
  // tenth has the dashed placeholder name kPh matches, the others cycle over 3000 customers;
  // Serviço cycles over four services.
  db.exec(days + QStringLiteral(
                     "INSERT INTO Log (Codigo_Acesso, data, status, hora_i, hora_f, tempo_total, valor_total, origem,"
                     " Tipo_Codigo, Nome, Nick, Pagamento, Grupo, \"Serviço\", Desconto) "
                     "SELECT printf('%012d', i % 5000), strftime('%d/%m/%Y', day), 'N', ") + time("t") +
                     QStringLiteral(", ") + time("t + len") + QStringLiteral(","
                     " printf('%02d:%02d:%02d', len / 3600, len / 60 % 60, len % 60),"
                     " printf('%d,%02d', abs(random()) % 20, abs(random()) % 100), 'TERMINAL' || (i % 40),"
                     " CASE WHEN i % 3 = 0 THEN 'E' ELSE 'I' END,"
                     " CASE WHEN i % 10 = 0 THEN '----------------------' ELSE 'Cliente ' || (i % 3000) END,"
                     " 'nick' || (i % 3000), abs(random()) % 10 > 0, 'NORMAL',"
                     " CASE i % 4 WHEN 0 THEN 'Internet' WHEN 1 THEN 'Jogos' WHEN 2 THEN 'Office' ELSE 'Scanner' END,"
                     " '0,00' FROM d"),
          {kLogRows});
  // Even rows are Avulsa with a dashed name; rows with i % 10 = 1 are on credit, with '-' as
  // payment date and an empty payment time. Quantities run 1 to 3 over 80 products and eight
  // categories.
  db.exec(days + QStringLiteral(
                     "INSERT INTO Venda_Produtos (Codigo, Data, Hora, \"Descrição\", Quantidade, Nome, Nick, Avulsa,"
                     " Debito, Valor_Total, Desconto, Data_Pag, Hora_Pag, Categoria) "
                     "SELECT i, strftime('%d/%m/%Y', day), ") + time("t") + QStringLiteral(", 'Produto ' || (i % 80), 1 + i % 3,"
                     " CASE WHEN i % 2 = 0 THEN '------' ELSE 'Cliente ' || (i % 3000) END,"
                     " CASE WHEN i % 2 = 0 THEN '------' ELSE 'nick' || (i % 3000) END, i % 2 = 0, i % 10 = 1,"
                     " printf('%d,%02d', abs(random()) % 15, abs(random()) % 100), '0,00',"
                     " CASE WHEN i % 10 = 1 THEN '-' ELSE strftime('%d/%m/%Y', day) END,"
                     " CASE WHEN i % 10 = 1 THEN '' ELSE ") + time("t") +
                     QStringLiteral(" END, 'CATEGORIA ' || (i % 8) FROM d"),
          {kSaleRows});
  // Codes are sold to 3000 customers at 5,00 to 24,00; every fourth is Avulsa.
  db.exec(days + QStringLiteral(
                     "INSERT INTO Venda_Codigos (Codigo, Data, Hora, Codigo_Acesso, Nome, Nick, Valor, Avulsa, Desconto) "
                     "SELECT i, strftime('%d/%m/%Y', day), ") + time("t") + QStringLiteral(", printf('%012d', i), 'Cliente ' || (i % 3000),"
                     " 'nick' || (i % 3000), printf('%d,00', 5 + i % 20), i % 4 = 0, '0,00' FROM d"),
          {kCodeRows});
  // Sixty programs with 1 to 9 accesses each.
  db.exec(days + QStringLiteral("INSERT INTO Programas_Utilizados (Codigo, Programa, Acessos, Data) "
                                "SELECT i, 'programa' || (i % 60), 1 + i % 9, strftime('%d/%m/%Y', day) FROM d"),
          {kProgramRows});
  // The indexes every shop's database has (the debt reports read those of the unpaid rows).
  for (const QString& index : schema::indexStatements()) db.exec(index);

  // The same rows with ISO dates and typed numbers, indexed by date.
  const QString iso = QStringLiteral("substr(%1,7,4) || '-' || substr(%1,4,2) || '-' || substr(%1,1,2)");
  // DurationSeconds turns the hh:mm:ss texts into numbers that the statements below treat as
  // seconds (hi / 21600, HAVING m >= 36000), and Cdbl does the same for the comma money.
  db.exec(QStringLiteral("CREATE TABLE LogIso AS SELECT %1 AS d, DurationSeconds(hora_i) AS hi, DurationSeconds(hora_f) AS hf,"
                         " DurationSeconds(tempo_total) AS secs, Cdbl(valor_total) AS valor, Cdbl(Desconto) AS desconto,"
                         " origem, Tipo_Codigo AS tipo, Nome AS nome, Nick AS nick, Pagamento AS pago,"
                         " \"Serviço\" AS servico FROM Log")
              .arg(iso.arg(QStringLiteral("data"))));
  // d is the payment date, NULL for the unpaid '-' rows, so a month condition leaves them out
  // while the debt questions, which have no period condition, still read them.
  db.exec(QStringLiteral("CREATE TABLE VendaIso AS SELECT CASE WHEN Data_Pag = '-' THEN NULL ELSE %1 END AS d,"
                         " DurationSeconds(Hora_Pag) AS hora, \"Descrição\" AS descr, Cdbl(Quantidade) AS qtd, Nome AS nome,"
                         " Nick AS nick, Avulsa AS avulsa, Debito AS debito, Cdbl(Valor_Total) AS valor,"
                         " Cdbl(Desconto) AS desconto, Categoria AS categoria FROM Venda_Produtos")
              .arg(iso.arg(QStringLiteral("Data_Pag"))));
  // Codes keep their sale date as d.
  db.exec(QStringLiteral("CREATE TABLE CodIso AS SELECT %1 AS d, DurationSeconds(Hora) AS hora, Nome AS nome, Nick AS nick,"
                         " Cdbl(Valor) AS valor, Cdbl(Desconto) AS desconto, Avulsa AS avulsa FROM Venda_Codigos")
              .arg(iso.arg(QStringLiteral("Data"))));
  db.exec(QStringLiteral("CREATE TABLE ProgIso AS SELECT %1 AS d, Programa AS programa, Acessos AS acessos"
                         " FROM Programas_Utilizados")
              .arg(iso.arg(QStringLiteral("Data"))));
  // Only d is indexed; every other column is read from the table rows.
  for (const char* table : {"LogIso", "VendaIso", "CodIso", "ProgIso"})
    db.exec(QStringLiteral("CREATE INDEX %1_d ON %1 (d)").arg(QString::fromLatin1(table)));
  t.commit();
}

// The ISO questions of each kind: the total and the grouped rows. %P is the period condition.
struct IsoKind {
  // The runner's report this entry is timed against.
  ReportKind kind;
  // Label printed at the start of the line.
  const char* name;
  // Run one after another for each timing; %P becomes the period's condition and %N the
  // placeholder name.
  std::vector<const char*> statements;
};

// Quoted SQL text equal to the dashed Nome of every tenth generated session, so nome <> %N leaves
// sessions without a customer out.
const char* const kPh = "'----------------------'";

std::vector<IsoKind> isoKinds() {
  // Debt kinds have no %P, so both periods do the same work on the ISO side. In the weekly
  // analyses 21600 seconds is six hours: a start at 37230 falls in part 1, and a session whose end
  // wrapped past midnight (hi > hf) goes into part 3. Tempo_Acumulado's HAVING m >= 36000 is the
  // ten hours of the request's threshold.
  return {
      {ReportKind::Terminais_Utilizados, "Terminais_Utilizados",
       {"SELECT count(*) FROM LogIso WHERE %P AND origem IS NOT NULL",
        "SELECT origem, count(*) c FROM LogIso WHERE %P AND origem IS NOT NULL GROUP BY origem ORDER BY c DESC"}},
      {ReportKind::Consumo_Clientes, "Consumo_Clientes",
       {"SELECT count(*), sum(valor) - sum(desconto) FROM VendaIso WHERE %P AND avulsa = 0 AND nome <> %N",
        "SELECT nome, nick, sum(valor) - sum(desconto) m FROM VendaIso WHERE %P AND avulsa = 0 AND nome <> %N"
        " GROUP BY nome, nick ORDER BY m DESC"}},
      {ReportKind::Clientes_Conectados, "Clientes_Conectados",
       {"SELECT count(*), sum(secs) FROM LogIso WHERE %P AND nick IS NOT NULL AND secs IS NOT NULL AND nome <> %N",
        "SELECT nome, max(nick), sum(secs) m FROM LogIso WHERE %P AND nick IS NOT NULL AND secs IS NOT NULL"
        " AND nome <> %N GROUP BY nome ORDER BY m DESC"}},
      {ReportKind::Tempo_Acumulado, "Tempo_Acumulado",
       {"SELECT count(*), sum(secs) FROM LogIso WHERE %P AND nick IS NOT NULL AND secs IS NOT NULL AND nome <> %N",
        "SELECT nome, max(nick), sum(secs) m FROM LogIso WHERE %P AND nick IS NOT NULL AND secs IS NOT NULL"
        " AND nome <> %N GROUP BY nome HAVING m >= 36000 ORDER BY m DESC"}},
      {ReportKind::Servicos_Utilizados, "Servicos_Utilizados",
       {"SELECT count(*) FROM LogIso WHERE %P AND servico IS NOT NULL",
        "SELECT servico, count(*) c FROM LogIso WHERE %P AND servico IS NOT NULL GROUP BY servico ORDER BY c DESC"}},
      {ReportKind::Produtos_Vendidos_Quantidade, "Produtos_Vendidos qtd",
       {"SELECT count(*), sum(qtd) FROM VendaIso WHERE %P",
        "SELECT descr, sum(qtd) m, sum(valor) - sum(desconto) FROM VendaIso WHERE %P GROUP BY descr ORDER BY m DESC"}},
      {ReportKind::Produtos_Vendidos_Vendas, "Produtos_Vendidos vendas",
       {"SELECT count(*), count(qtd) FROM VendaIso WHERE %P",
        "SELECT descr, count(qtd) m, sum(valor) - sum(desconto) FROM VendaIso WHERE %P GROUP BY descr ORDER BY m DESC"}},
      {ReportKind::Categorias_Vendidas, "Categorias_Vendidas",
       {"SELECT count(*), count(qtd) FROM VendaIso WHERE %P",
        "SELECT categoria, count(qtd) m, sum(valor) - sum(desconto) FROM VendaIso WHERE %P GROUP BY categoria"
        " ORDER BY m DESC"}},
      {ReportKind::Programas_Utilizados, "Programas_Utilizados",
       {"SELECT count(*), sum(acessos) FROM ProgIso WHERE %P AND programa <> ''",
        "SELECT programa, sum(acessos) m FROM ProgIso WHERE %P AND programa <> '' GROUP BY programa ORDER BY m DESC"}},
      {ReportKind::Media_Conexao, "Media_Conexao",
       {"SELECT count(*), sum(secs) FROM LogIso WHERE %P AND tipo = 'I' AND secs IS NOT NULL",
        "SELECT count(*), sum(secs) FROM LogIso WHERE %P AND tipo = 'E' AND secs IS NOT NULL"}},
      {ReportKind::Consumo_Conexao, "Consumo_Conexao",
       {"SELECT count(*), sum(valor) - sum(desconto) FROM LogIso WHERE %P AND tipo = 'I' AND nome <> %N",
        "SELECT nome, max(nick), sum(valor) - sum(desconto) m FROM LogIso WHERE %P AND tipo = 'I' AND nome <> %N"
        " GROUP BY nome ORDER BY m DESC"}},
      {ReportKind::Consumo_Creditos, "Consumo_Creditos",
       {"SELECT count(*), sum(valor) - sum(desconto) FROM CodIso WHERE %P AND avulsa = 0 AND nome <> %N",
        "SELECT nome, nick, sum(valor) - sum(desconto) m FROM CodIso WHERE %P AND avulsa = 0 AND nome <> %N"
        " GROUP BY nome, nick ORDER BY m DESC"}},
      {ReportKind::Clientes_Debito_Produto, "Clientes_Debito_Produto",
       {"SELECT count(*), sum(valor) - sum(desconto) FROM VendaIso WHERE debito = 1 AND avulsa = 0 AND valor > 0"
        " AND nome <> %N",
        "SELECT nome, nick, sum(valor) - sum(desconto) m FROM VendaIso WHERE debito = 1 AND avulsa = 0 AND valor > 0"
        " AND nome <> %N GROUP BY nome, nick ORDER BY m DESC"}},
      {ReportKind::Clientes_Debito_Conexao, "Clientes_Debito_Conexao",
       {"SELECT count(*), sum(valor) - sum(desconto) FROM LogIso WHERE pago = 0 AND valor > 0 AND nome <> %N",
        "SELECT nome, max(nick), sum(valor) - sum(desconto) m FROM LogIso WHERE pago = 0 AND valor > 0 AND nome <> %N"
        " GROUP BY nome ORDER BY m DESC"}},
      {ReportKind::Analise_Semanal_Qtd, "Analise_Semanal_Qtd",
       {"SELECT strftime('%w', d), CASE WHEN hi > hf THEN 3 ELSE hi / 21600 END p, count(*) FROM LogIso"
        " WHERE %P AND hi IS NOT NULL AND hf IS NOT NULL GROUP BY 1, 2"}},
      {ReportKind::Analise_Semanal_Fin, "Analise_Semanal_Fin",
       {"SELECT strftime('%w', d), CASE WHEN hi > hf THEN 3 ELSE hi / 21600 END p, sum(valor) FROM LogIso"
        " WHERE %P AND tipo = 'I' AND hi IS NOT NULL AND hf IS NOT NULL GROUP BY 1, 2",
        "SELECT strftime('%w', d), hora / 21600, sum(valor) FROM VendaIso WHERE %P AND hora IS NOT NULL GROUP BY 1, 2",
        "SELECT strftime('%w', d), hora / 21600, sum(valor) FROM CodIso WHERE %P AND hora IS NOT NULL GROUP BY 1, 2"}},
  };
}

// Runs run kRepeats times and returns the fastest in fractional milliseconds; results reach the
// caller only through its captures.
double bestOf(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRepeats; ++i) {
    QElapsedTimer clock;
    clock.start();
    run();
    best = std::min(best, clock.nsecsElapsed() / 1e6);
  }
  return best;
}

// Prints the key of each refusal and answers no to every question; a refused request ends main
// with 1.
class Quiet final : public OperatorPrompt {
 public:
  void tell(const PromptMessage& m) override { std::printf("refused: %s\n", qPrintable(m.key)); }
  bool ask(const PromptMessage&) override { return false; }
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // Without an argument the database is created in a temporary folder removed on exit; a given
  // path is deleted first, so the build always starts empty.
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.db"));
  QFile::remove(path);
  Database db(path);
  // Set before build, whose ISO copies read the comma money through Cdbl.
  db.setRegionalFormat(RegionalFormat{u',', u'.', true});

  QElapsedTimer step;
  step.start();
  build(db);
  std::printf("built %d Log, %d Venda_Produtos, %d Venda_Codigos, %d Programas_Utilizados rows in %.1f s\n", kLogRows,
              kSaleRows, kCodeRows, kProgramRows, step.elapsed() / 1000.0);
  step.restart();
  // Built outside both timings, so the report times below do not include it.
  date_key_indexes::ensure(db, true);
  std::printf("date-key indexes built in %.1f s (once per database and date order)\n\n", step.elapsed() / 1000.0);

  const Language language(QStringLiteral(CRONOLETA_LANGUAGES_DIR), QStringLiteral("Portuguese.tcl"));
  Quiet prompt;
  // The runner reads the same db the ISO statements query.
  ReportRunner runner(db, language);
  // One period as both sides ask it: the runner's mode, and the condition put in place of %P.
  struct Period {
    const char* name;
    PeriodMode mode;
    const char* isoCondition;
  };
  // The month is inclusive on ISO text, 1 to 31 March 2026; the all-time condition 1 is always
  // true, so it keeps rows with a NULL d as well.
  const Period periods[] = {{"month", PeriodMode::Month, "d BETWEEN '2026-03-01' AND '2026-03-31'"},
                            {"all-time", PeriodMode::AllDates, "1"}};
  // Sixteen kinds times two periods make 32 printed lines.
  for (const IsoKind& k : isoKinds()) {
    for (const Period& p : periods) {
      ReportRequest request;
      request.kind = k.kind;
      request.mode = p.mode;
      // Set in mm/yyyy for every request; the all-dates mode receives it too.
      request.month = QStringLiteral("03/2026");
      // Ten hours, the 36000 seconds the Tempo_Acumulado ISO statement uses.
      request.threshold = QStringLiteral("10:00:00");
      // checkRequest is given the database's regional format and the prompt; when it yields
      // nothing, Quiet has printed the refusal and main returns 1.
      const auto checked = checkRequest(request, db.regionalFormat(), prompt);
      if (!checked) return 1;
      std::size_t rows = 0;
      // rows keeps the row count of the last run.
      const double ms = bestOf([&] { rows = runner.run(*checked)->rows.size(); });
      const double isoMs = bestOf([&] {
        // Results are discarded; only the time to run every statement counts.
        for (const char* statement : k.statements)
          db.query(QString::fromLatin1(statement)
                       .replace(QStringLiteral("%P"), QString::fromLatin1(p.isoCondition))
                       .replace(QStringLiteral("%N"), QString::fromLatin1(kPh)));
      });
      // The ratio divides the runner's best time by the ISO best time; the row count is the
      // runner's only.
      std::printf("%-26s %-8s %9.1f ms   ISO indexed %8.1f ms   ratio %5.1fx   (%zu rows)\n", k.name, p.name, ms,
                  isoMs, ms / isoMs, rows);
      // Flushed per line so each result shows while the long run goes on.
      std::fflush(stdout);
    }
  }
  return 0;
}
