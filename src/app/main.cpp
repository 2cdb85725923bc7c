#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <algorithm>
#include <array>
#include <QMessageBox>
#include <QStatusBar>
#include <cstdio>
#include <memory>

#include "app/stoppable_prompt.h"
#include "app/stoppable_startup.h"
#include "app/unix_signals.h"
#include "reports/mail/mailed_reports.h"
#include "station_link/bounded_lines.h"
#include "station_link/server.h"
#include "station_link/station_running_codes.h"
#include "station_link/event_loop/epoll_dispatcher.h"
#include "station_link/station_link.h"
#include "station_link/station_setup.h"
#include "station_link/station_sessions.h"
#include "sessions/session_clock.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_lock.h"
#include "store/print_monitor/print_monitor.h"
#include "store/prompt/logging_prompt.h"
#include "ui/cash/cash_menu.h"
#include "ui/codes/codes_menu.h"
#include "ui/tariffs/tariffs_menu.h"
#include "ui/customers/customers_menu.h"
#include "ui/print_monitor/print_monitor_menu.h"
#include "ui/products/products_menu.h"
#include "ui/reports/reports_menu.h"
#include "ui/image/image_menu.h"
#include "ui/remote_admin/remote_admin_menu.h"
#include "ui/child_window_placement.h"
#include "ui/first_run/first_run.h"
#include "ui/main_window.h"
#include "ui/standard_button_texts.h"
#include "ui/stations/listening_indicator.h"
#include "ui/stations/station_events_view.h"
#include "ui/message_box_prompt.h"
#include "ui/operators/window_startup.h"
#include "ui/qt_sound_player.h"
#include "web/owner_web_page.h"
#include "ui/waiting_list/waiting_list_menu.h"
#include "ui/packages/packages_menu.h"

namespace {

constexpr int kUsageError = 2;

int refuse(const QString& why) {
  std::fprintf(stderr, "cronoleta: %s\n", qPrintable(why));
  return kUsageError;
}

bool displayAvailable() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString bundledLanguages() {
  // Installed beside the program, or the source tree's folder for a build tree.
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/languages");
  return QDir(beside).exists() ? beside : QStringLiteral(CRONOLETA_LANGUAGES_DIR);
}

// The operator of a one-shot command: messages go to standard error as texts; the command line
// itself is the operator's confirmation.
class StderrPrompt final : public OperatorPrompt {
 public:
  explicit StderrPrompt(const Server*& server) : server_(server) {}
  void tell(const PromptMessage& m) override {
    std::fprintf(stderr, "%s\n", qPrintable(server_ ? server_->language().render(m) : m.key));
  }
  bool ask(const PromptMessage& m) override {
    tell(m);
    return true;
  }

 private:
  const Server*& server_;
};

// cronoleta stations NAME BASE_ADDRESS COUNT: the stations dialog's acceptance without a window.
int defineStations(const ShopFolder& shop, const QStringList& args) {
  if (args.size() != 4) return refuse(QStringLiteral("usage: cronoleta [--dir SHOP_FOLDER] stations NAME BASE_ADDRESS COUNT"));
  bool numeric = false;
  const int count = args[3].toInt(&numeric);
  if (!numeric) return refuse(QStringLiteral("COUNT must be a number from 1 to 255"));
  SystemClock clock;
  const Server* serverPtr = nullptr;
  StderrPrompt prompt(serverPtr);
  Server::Options options;
  options.bundledLanguages = bundledLanguages();
  options.listen = false;
  Server server(shop, clock, prompt, options);
  serverPtr = &server;
  QString why;
  if (!server.start(&why)) {
    std::fprintf(stderr, "cronoleta: the server cannot start: %s\n", qPrintable(why));
    return 1;
  }
  StationSetup setup(server.database(), server.shop(), server.language(), prompt, server.stationLink());
  return setup.defineStations(args[1], args[2], count) == StationSetup::Outcome::Done ? 0 : 1;
}

// A second server on a shop folder would write the same database and fight over the stations:
// it says who holds the folder and leaves (exit code 2), in a box too when it has a window.
int refuseBusyShop(const ShopFolder& shop, const ShopLock& lock, bool windowed) {
  const QString holder = lock.holderPid() > 0 ? QString::number(lock.holderPid()) : QStringLiteral("?");
  std::fprintf(stderr,
               "cronoleta: the shop folder %s is in use by the server with process id %s%s; one server runs per "
               "shop folder (lock file %s)\n",
               qPrintable(shop.root()), qPrintable(holder),
               lock.holderHost().isEmpty() ? "" : qPrintable(QStringLiteral(" on ") + lock.holderHost()),
               qPrintable(lock.path()));
  if (windowed) {
    const QString idioma = LerINI(shop.configIni(), QStringLiteral("Config_Regional"), QStringLiteral("Idioma"));
    const Language language(shop.languagesFolder(), idioma.isEmpty() ? QString::fromLatin1(language::kDefaultLanguage) : idioma);
    QMessageBox::critical(nullptr, language.text(QStringLiteral("Inicio_Servidor"), QStringLiteral("MsgBox1_2")),
                          language.text(QStringLiteral("Inicio_Servidor"), QStringLiteral("MsgBox1")) + u' ' + holder +
                              QStringLiteral("\n") + shop.root());
  }
  return kUsageError;
}

// A termination signal that arrives while a window is modal (a start-up dialog, a question)
// closes it: nobody is there to answer.
void closeModalWindows() {
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  }
}

constexpr int kPortTaken = 3;

// The port the stations connect to, as the start left it: a taken port is said at once (a line,
// and a message in the window); nothing listening on a new shop is said too.
bool reportListening(Server& server, OperatorPrompt& prompt, bool headless) {
  SocketPool& pool = server.stationLink().pool();
  if (pool.LocalPort == 0) {
    std::printf("not listening: no server is defined yet; define the stations (the stations dialog, or "
                "cronoleta --dir FOLDER stations NAME BASE_ADDRESS COUNT)\n");
    return true;
  }
  if (pool.listeningPort() != 0) {
    std::printf("listening on port %u\n", unsigned(pool.listeningPort()));
    return true;
  }
  // Nothing has connected yet: the pool's last error is the listener's.
  std::fprintf(stderr, "cronoleta: port %d cannot be opened: %s; no station can connect\n", pool.LocalPort,
               qPrintable(pool.LastError));
  if (!headless)
    prompt.tell(PromptMessage(QStringLiteral("Inicio_Servidor"), QStringLiteral("MsgBox2"))
                    .thenText(QStringLiteral(" %1 (%2)").arg(pool.LocalPort).arg(pool.LastError))
                    .withIcon(PromptIcon::Critical));
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The local time zone is read once: without TZ the C library looks at /etc/localtime again for
  // every conversion to local time (the clock is read on every station report).
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  // The command line is read before any application object exists: the choice of a headless or
  // windowed application depends on it.
  bool headless = false;
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "--headless") headless = true;
  if (!headless && !displayAvailable()) headless = true;

  // A server without windows watches its stations through epoll (EpollEventDispatcher): a
  // wake-up costs the same for 3 stations or 255. Windows keep the platform's own dispatcher,
  // which also carries the display's events.
  if (headless) QCoreApplication::setEventDispatcher(new EpollEventDispatcher);

  std::unique_ptr<QCoreApplication> app =
      headless ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("cronoleta"));
  QCoreApplication::setApplicationVersion(QStringLiteral(CRONOLETA_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Cronoleta: time control of an internet cafe's stations."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("The shop folder (default: the current folder)."),
                                     QStringLiteral("SHOP_FOLDER"), QDir::currentPath());
  const QCommandLineOption headlessOption(QStringLiteral("headless"), QStringLiteral("Run without any window."));
  parser.addOption(dirOption);
  parser.addOption(headlessOption);
  if (!parser.parse(QCoreApplication::arguments())) return refuse(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) {
    std::printf("%s", qPrintable(parser.helpText()));
    return 0;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    std::printf("cronoleta %s\n", CRONOLETA_VERSION);
    return 0;
  }
  const QStringList command = parser.positionalArguments();
  if (!command.isEmpty() && command.front() != QStringLiteral("stations"))
    return refuse(QStringLiteral("unknown command: %1").arg(command.join(u' ')));

  ShopFolder shop(parser.value(dirOption));
  QString why;
  if (!shop.prepare(&why)) return refuse(why);
  ShopLock lock(shop);
  if (!lock.acquire()) return refuseBusyShop(shop, lock, !headless);
  if (!command.isEmpty()) return defineStations(shop, command);

  SystemClock clock;
  Server* serverPtr = nullptr;
  auto render = [&serverPtr](const PromptMessage& m) { return serverPtr ? serverPtr->language().render(m) : m.key; };
  std::unique_ptr<OperatorPrompt> promptOwner;
  StoppablePrompt* windowedPrompt = nullptr;
  if (headless) {
    promptOwner = std::make_unique<LoggingPrompt>(render);
  } else {
    promptOwner = std::make_unique<StoppablePrompt>(
        std::make_unique<MessageBoxPrompt>([&serverPtr]() -> const Language& { return serverPtr->language(); }),
        std::make_unique<LoggingPrompt>(render));
    windowedPrompt = static_cast<StoppablePrompt*>(promptOwner.get());
    app->installTranslator(new StandardButtonTexts(
        [&serverPtr]() -> const Language* { return serverPtr ? &serverPtr->language() : nullptr; }, app.get()));
  }
  OperatorPrompt* prompt = promptOwner.get();

  Server::Options options;
  options.bundledLanguages = bundledLanguages();
  Server server(shop, clock, *prompt, options);
  serverPtr = &server;
  std::unique_ptr<WindowStartup> startupWindows;
  std::unique_ptr<StoppableStartup> startup;
  if (!headless) {
    startupWindows = std::make_unique<WindowStartup>(server);
    startup = std::make_unique<StoppableStartup>(*startupWindows, [](const QString& line) {
      std::printf("[start-up] %s\n", qPrintable(line));
      std::fflush(stdout);
    });
    server.setStartupDialogs(startup.get());
  }
  // A termination signal stops the server as a service is stopped, at any moment and in order:
  // nobody is asked (the backup follows the settings), an open dialog is closed, and the program
  // ends once the station links are closed. A second signal changes nothing.
  std::unique_ptr<MainWindow> window;
  bool terminating = false;
  onTerminationSignal([&] {
    terminating = true;
    if (windowedPrompt) {
      windowedPrompt->stopAsking();
      startup->stopAsking();
      closeModalWindows();
    }
    if (window) {
      window->stopTimers();
      window->hide();
    }
    if (server.running()) server.shutdown();
  });
  if (!server.start(&why)) {
    if (terminating) return 0;
    std::fprintf(stderr, "cronoleta: the server cannot start: %s\n", qPrintable(why));
    return 1;
  }
  // The program ends once the server closed its station links.
  int exitCode = 0;
  QObject::connect(&server, &Server::stopped, app.get(), [&exitCode] { QCoreApplication::exit(exitCode); },
                   Qt::QueuedConnection);
  if (terminating) {
    server.shutdown();
    return app->exec();
  }
  if (!reportListening(server, *prompt, headless) && headless) {
    exitCode = kPortTaken;
    server.shutdown();
    return app->exec();
  }

  // Signals are handled before the banner is printed: whoever waits for the banner may stop the
  // server at once.
  std::unique_ptr<StationRunningCodes> runningCodes;
  // The print queues of this computer (the scheduler CUPS_SERVER or client.conf names).
  PrintMonitor printMonitor(
      PrintJobContext{server.database(), server.clock(), server.regional(), server.cash(), server.prompt()},
      server.settings(), QString());
  printMonitor.start(PrintMonitor::kScanIntervalMs);
  // Reports mailed on their schedule, in both faces; each result is a line of the output.
  MailedReports mailedReports(server.database(), shop, clock, server.language());
  QObject::connect(&mailedReports, &MailedReports::mailFinished, app.get(),
                   [](const QString& report, const QString& to, const QString& error) {
                     std::printf("mailed report %s to %s: %s\n", qPrintable(report), qPrintable(to),
                                 error.isEmpty() ? "sent" : qPrintable(error));
                     std::fflush(stdout);
                   });
  QObject::connect(&server, &Server::stopped, &mailedReports, &MailedReports::stop);
  mailedReports.start();
  // The owner's web page, when config.ini switches it on: its address (or why not) is a line.
  QString webLine;
  const std::unique_ptr<OwnerWebPage> webPage = OwnerWebPage::startIfActive(server, &webLine);
  if (!webLine.isEmpty()) std::printf("%s\n", qPrintable(webLine));
  if (headless) {
    // What the session clock's ticks cost, for whoever measures the server.
    QObject::connect(&server, &Server::stopped, app.get(), [&server] {
      const auto& ticks = server.sessions().sessionClock().tickCosts();
      if (ticks.empty()) return;
      std::vector<qint64> wall, cpu;
      for (const SessionClock::TickCost& t : ticks) {
        wall.push_back(t.wallUs);
        cpu.push_back(t.cpuUs);
      }
      // The first tick also fills what the clock keeps (statements, tariffs, discounts, database
      // pages read for the first time): it is told apart from the ticks of a running room.
      const qint64 firstWall = wall.front();
      std::vector<qint64> later(wall.begin() + 1, wall.end());
      std::sort(wall.begin(), wall.end());
      std::sort(cpu.begin(), cpu.end());
      std::sort(later.begin(), later.end());
      auto at = [](const std::vector<qint64>& v, double p) {
        return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
      };
      std::printf("session clock ticks: %zu, cost us: p50 %lld  p99 %lld  max %lld; its CPU time us: p50 %lld  p99 %lld  "
                  "max %lld; the first tick %lld us, the others p99 %lld  max %lld\n",
                  wall.size(), at(wall, 0.5), at(wall, 0.99), wall.back(), at(cpu, 0.5), at(cpu, 0.99), cpu.back(), firstWall,
                  at(later, 0.99), later.empty() ? 0 : later.back());
      std::fflush(stdout);
    });
    // The log of the stations: a line whenever a terminal's link or session changes, bounded as
    // the information log is (what stations report is in it).
    QObject::connect(&server.stationLink(), &StationLink::terminalChanged, app.get(),
                     [&server, shown = QHash<int, std::array<QString, 3>>(), bounded = BoundedLines()](int t) mutable {
                       const TerminalRecord& r = server.stationLink().terminals().record(t);
                       const std::array<QString, 3> state{r.Estado_Link, r.Status_Texto, r.Codigo};
                       if (const auto last = shown.constFind(t); last != shown.cend() && *last == state) return;
                       shown.insert(t, state);
                       for (const QString& line : bounded.take(r.summary())) std::printf("%s\n", qPrintable(line));
                       std::fflush(stdout);
                     });
    std::printf("Cronoleta %s running headless; shop folder: %s\n", CRONOLETA_VERSION, qPrintable(shop.root()));
  } else {
    server.setSoundPlayer(std::make_unique<QtSoundPlayer>(server.settings(), server.cache()));
    window = std::make_unique<MainWindow>(server);
    installCashMenu(*window, server);
    runningCodes = std::make_unique<StationRunningCodes>(server.stationLink());
    installCodesMenu(*window, server, runningCodes.get());
    installTariffsMenu(*window, server);
    installCustomersMenu(*window, server, runningCodes.get());
    installProductsMenu(*window, server);
    installPrintMonitor(*window, server, printMonitor);
    installReportsMenu(*window, server);
    installRemoteAdminMenu(*window, server);
    installImageMenu(*window, server);
    installWaitingListMenu(*window, server);
    installPackagesMenu(*window, server);
    connectStationEvents(server.stationLink(), server.language(), window.get());
    window->statusBar()->addPermanentWidget(new ListeningIndicator(server, window.get()));
    app->installEventFilter(new ChildWindowPlacement(window.get(), app.get()));
    QGuiApplication::setQuitOnLastWindowClosed(false);  // the server quits once its links are closed
    window->showAsConfigured();
    completeFirstStart(server, window.get(), startupWindows->firstStartPlan());
    std::printf("Cronoleta %s running with its main window; shop folder: %s\n", CRONOLETA_VERSION,
                qPrintable(shop.root()));
  }
  std::fflush(stdout);
  return app->exec();
}
