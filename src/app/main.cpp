#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <memory>

#include "app/unix_signals.h"
#include "reports/mail/mailed_reports.h"
#include "station_link/server.h"
#include "station_link/station_running_codes.h"
#include "station_link/station_link.h"
#include "station_link/station_setup.h"
#include "store/config/clock.h"
#include "store/print_monitor/print_monitor.h"
#include "store/prompt/logging_prompt.h"
#include "ui/cash/cash_menu.h"
#include "ui/codes/codes_menu.h"
#include "ui/tariffs/tariffs_menu.h"
#include "ui/customers/customers_menu.h"
#include "ui/print_monitor/print_monitor_menu.h"
#include "ui/products/products_menu.h"
#include "ui/reports/reports_menu.h"
#include "ui/main_window.h"
#include "ui/stations/station_events_view.h"
#include "ui/message_box_prompt.h"
#include "ui/operators/window_startup.h"
#include "ui/qt_sound_player.h"
#include "ui/waiting_list/waiting_list_menu.h"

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

}  // namespace

int main(int argc, char* argv[]) {
  // The command line is read before any application object exists: the choice of a headless or
  // windowed application depends on it.
  bool headless = false;
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "--headless") headless = true;
  if (!headless && !displayAvailable()) headless = true;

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
  if (!command.isEmpty()) return defineStations(shop, command);

  SystemClock clock;
  std::unique_ptr<OperatorPrompt> prompt;
  Server* serverPtr = nullptr;
  auto render = [&serverPtr](const PromptMessage& m) { return serverPtr ? serverPtr->language().render(m) : m.key; };
  if (headless) prompt = std::make_unique<LoggingPrompt>(render);
  else prompt = std::make_unique<MessageBoxPrompt>([&serverPtr]() -> const Language& { return serverPtr->language(); });

  Server::Options options;
  options.bundledLanguages = bundledLanguages();
  Server server(shop, clock, *prompt, options);
  serverPtr = &server;
  std::unique_ptr<WindowStartup> startupWindows;
  if (!headless) {
    startupWindows = std::make_unique<WindowStartup>(server);
    server.setStartupDialogs(startupWindows.get());
  }
  if (!server.start(&why)) {
    std::fprintf(stderr, "cronoleta: the server cannot start: %s\n", qPrintable(why));
    return 1;
  }

  // Signals are handled before the banner is printed: whoever waits for the banner may stop the
  // server at once.
  std::unique_ptr<StationRunningCodes> runningCodes;
  std::unique_ptr<MainWindow> window;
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
  if (headless) {
    onTerminationSignal([&server] { server.shutdown(); });
    // The log of the stations: a line whenever a terminal's link or session changes.
    QObject::connect(&server.stationLink(), &StationLink::terminalChanged, app.get(),
                     [&server, shown = QHash<int, QString>()](int t) mutable {
                       const TerminalRecord& r = server.stationLink().terminals().record(t);
                       const QString state = r.Estado_Link + u'|' + r.Status_Texto + u'|' + r.Codigo;
                       if (shown.value(t) == state) return;
                       shown.insert(t, state);
                       std::printf("%s\n", qPrintable(r.summary()));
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
    installWaitingListMenu(*window, server);
    connectStationEvents(server.stationLink(), server.language(), window.get());
    QGuiApplication::setQuitOnLastWindowClosed(false);  // the server quits once its links are closed
    // A signal stops the server as a service is stopped: nobody is asked (closing the window would
    // ask the operator).
    onTerminationSignal([&server, &window] {
      window->stopTimers();
      server.shutdown();
    });
    window->showAsConfigured();
    std::printf("Cronoleta %s running with its main window; shop folder: %s\n", CRONOLETA_VERSION,
                qPrintable(shop.root()));
  }
  std::fflush(stdout);
  // The program ends once the server closed its station links.
  QObject::connect(&server, &Server::stopped, app.get(), &QCoreApplication::quit, Qt::QueuedConnection);
  return app->exec();
}
