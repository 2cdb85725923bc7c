// Times the print monitor's scan of a CUPS queue holding 100 jobs, against a scheduler of its own
// (started here, on a free loopback port, with a queue that keeps its jobs): the whole scan, and
// the part of it spent on the event loop (the rest runs on a worker thread). The first scan records
// and charges the 100 jobs; the line the target applies to is the scan of a queue already seen.
//
//   print_scan

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "store/cash/cash_register.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/database/schema.h"
#include "store/print_monitor/print_monitor.h"
#include "store/prompt/operator_prompt.h"
#include "support/cups_scheduler.h"

namespace {

constexpr int kJobs = 100;

class SilentPrompt final : public OperatorPrompt {
 public:
  void tell(const PromptMessage&) override {}
  bool ask(const PromptMessage&) override { return false; }
};

struct Timing {
  qint64 totalMs = 0;
  qint64 blockedMs = 0;
  int seen = 0;
};

Timing scanOnce(PrintMonitor& monitor) {
  Timing t;
  bool done = false;
  auto c = QObject::connect(&monitor, &PrintMonitor::scanFinished, [&](int seen, qint64 blocked) {
    done = true;
    t.seen = seen;
    t.blockedMs += blocked;
  });
  QElapsedTimer total;
  total.start();
  QElapsedTimer call;
  call.start();
  monitor.scan();
  t.blockedMs += call.elapsed();
  while (!done && total.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  t.totalMs = total.elapsed();
  QObject::disconnect(c);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // The job files are written with Qt's PDF writer, which needs a (screenless) GUI application.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  CupsScheduler cups;
  if (!cups.running() || !cups.addQueue(QStringLiteral("Laser"))) {
    std::fprintf(stderr, "print_scan: the CUPS scheduler did not start\n%s\n", qPrintable(cups.log()));
    return 1;
  }
  for (int i = 0; i < kJobs; ++i)
    if (cups.submit(QStringLiteral("Laser"), QStringLiteral("Documento %1.pdf").arg(i), QStringLiteral("aluno"),
                    QStringLiteral("127.0.0.%1").arg(2 + i % 40), 1 + i % 5) == 0) {
      std::fprintf(stderr, "print_scan: job %d was refused\n", i);
      return 1;
    }
  QTemporaryDir dir;
  Database db(dir.filePath(QStringLiteral("Cronoleta.db")));
  for (const char* table : {"Produtos", "Venda_Produtos", "Monitor_Impressao", "Log", "Computadores", "Registro_Caixa"})
    db.exec(schema::createTableSql(schema::table(QString::fromLatin1(table))));
  db.exec(QStringLiteral("Insert into Produtos (Codigo, Descrição, Valor_Unitario, Categoria) values (1,'----','0,50','DIVERSOS')"));
  SystemClock clock;
  RegionalFormat regional;
  CashRegister cash(db, clock, regional);
  SilentPrompt prompt;
  Settings settings{ShopFolder(dir.path())};
  PrintMonitor monitor(PrintJobContext{db, clock, regional, cash, prompt}, settings, cups.server());
  const Timing first = scanOnce(monitor);
  const Timing again = scanOnce(monitor);
  std::printf("first scan, recording %d jobs: %lld ms (interface thread blocked %lld ms)\n", first.seen,
              static_cast<long long>(first.totalMs), static_cast<long long>(first.blockedMs));
  std::printf("scan of %d jobs: %lld ms (interface thread blocked %lld ms)\n", again.seen,
              static_cast<long long>(again.totalMs), static_cast<long long>(again.blockedMs));
  return 0;
}
