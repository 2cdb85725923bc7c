#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <memory>

#include "app/unix_signals.h"
#include "station_link/server.h"
#include "store/config/clock.h"
#include "store/prompt/logging_prompt.h"
#include "ui/cash/cash_menu.h"
#include "ui/codes/codes_menu.h"
#include "ui/main_window.h"
#include "ui/message_box_prompt.h"
#include "ui/operators/window_startup.h"
#include "ui/qt_sound_player.h"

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
  if (!parser.positionalArguments().isEmpty())
    return refuse(QStringLiteral("unknown command: %1").arg(parser.positionalArguments().join(u' ')));

  ShopFolder shop(parser.value(dirOption));
  QString why;
  if (!shop.prepare(&why)) return refuse(why);

  SystemClock clock;
  std::unique_ptr<OperatorPrompt> prompt;
  Server* serverPtr = nullptr;
  auto render = [&serverPtr](const PromptMessage& m) { return serverPtr ? serverPtr->language().render(m) : m.key; };
  if (headless) prompt = std::make_unique<LoggingPrompt>(render);
  else prompt = std::make_unique<MessageBoxPrompt>([&serverPtr]() -> const Language& { return serverPtr->language(); });

  Server server(shop, clock, *prompt, Server::Options{bundledLanguages()});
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

  std::unique_ptr<MainWindow> window;
  if (headless) {
    std::printf("Cronoleta %s running headless; shop folder: %s\n", CRONOLETA_VERSION, qPrintable(shop.root()));
    std::fflush(stdout);
    onTerminationSignal([&server] {
      server.shutdown();
      QCoreApplication::quit();
    });
  } else {
    std::printf("Cronoleta %s running with its main window; shop folder: %s\n", CRONOLETA_VERSION,
                qPrintable(shop.root()));
    std::fflush(stdout);
    server.setSoundPlayer(std::make_unique<QtSoundPlayer>(server.settings(), server.cache()));
    window = std::make_unique<MainWindow>(server);
    installCashMenu(*window, server);
    installCodesMenu(*window, server);
    window->showAsConfigured();
    onTerminationSignal([&server] {
      server.shutdown();
      QCoreApplication::quit();
    });
  }
  return app->exec();
}
