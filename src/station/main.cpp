/*
 * Command-line entry of the reference station. It reads the server, bind address, script, tariff
 * and language folders and reconnect delay, then builds a StationClient and a StationRunner that
 * prints each line to standard output. Commands come either from a whole file or from standard
 * input as it arrives. The runner only runs queued lines once the link is up and greeted, so
 * feeding lines before the client starts is harmless. Its finished signal ends the event loop with
 * its code. Bad arguments or an unreadable script exit with 2, and a failed bind exits with 3.
 */
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

#include "station/station_client.h"
#include "station/station_runner.h"

// The reference station: connects to the server from a chosen local address, takes the
// greeting, answers pings, runs its script (a file, or standard input) and prints everything.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("cronoleta-station"));
  QCoreApplication::setApplicationVersion(QStringLiteral(CRONOLETA_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Cronoleta's reference station (commands: docs/protocol.md)."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("The server to connect to."),
                                  QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:2000"));
  const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("The local address to connect from."),
                                QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
  const QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Commands from this file, not standard input."),
                                  QStringLiteral("FILE"));
  const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("Where the station keeps its tariff files."),
                               QStringLiteral("FOLDER"));
  const QCommandLineOption languages(QStringLiteral("languages"),
                                     QStringLiteral("The language files (service and day names)."),
                                     QStringLiteral("FOLDER"), QStringLiteral(CRONOLETA_LANGUAGES_DIR));
  const QCommandLineOption reconnect(QStringLiteral("reconnect"),
                                     QStringLiteral("Take a closed link up again after this many milliseconds."),
                                     QStringLiteral("MS"), QStringLiteral("0"));
  parser.addOption(reconnect);
  parser.addOption(dir);
  parser.addOption(languages);
  parser.addOption(server);
  parser.addOption(bind);
  parser.addOption(script);
  parser.process(app);

  const QStringList hostPort = parser.value(server).split(u':');
  bool portOk = false;
  const quint16 port = hostPort.size() == 2 ? hostPort[1].toUShort(&portOk) : 0;
  if (!portOk) {
    std::fprintf(stderr, "cronoleta-station: --server takes HOST:PORT\n");
    return 2;
  }

  StationClient client(parser.value(bind), hostPort[0], port);
  const QString folder = parser.isSet(dir) ? parser.value(dir)
                                           : QDir::current().filePath(QStringLiteral("station-") + parser.value(bind));
  StationRunner runner(
      client,
      [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
      },
      folder, parser.value(languages));
  runner.setReconnectMs(parser.value(reconnect).toInt());
  // Queued, so a finish raised before app.exec() runs is delivered once the loop starts instead of
  // being lost.
  QObject::connect(&runner, &StationRunner::finished, &app, [](int code) { QCoreApplication::exit(code); },
                   Qt::QueuedConnection);

  std::unique_ptr<QSocketNotifier> input;
  if (parser.isSet(script)) {
    QFile file(parser.value(script));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
      std::fprintf(stderr, "cronoleta-station: cannot read %s\n", qPrintable(parser.value(script)));
      return 2;
    }
    QTextStream in(&file);
    while (!in.atEnd()) runner.feed(in.readLine());
    runner.endOfInput();  // the station leaves once the last command of the file has run
  } else {
    // Raw reads, not stdio: several lines may arrive at once, and each one is run.
    input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    // pending keeps a partial line between reads. Each complete line is fed with carriage returns
    // removed, so CRLF input gives the same commands.
    QObject::connect(input.get(), &QSocketNotifier::activated, [&input, &runner, pending = QByteArray()]() mutable {
      char block[65536];
      const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
      if (n > 0) pending.append(block, n);
      qsizetype end;
      while ((end = pending.indexOf('\n')) >= 0) {
        runner.feed(QString::fromUtf8(pending.left(end)).remove(u'\r'));
        pending.remove(0, end + 1);
      }
      // End of input (0) or a read error (-1) disables the notifier so it stops firing. A last
      // line without a newline is still fed before input is closed.
      if (n <= 0) {
        input->setEnabled(false);
        if (!pending.isEmpty()) runner.feed(QString::fromUtf8(pending));
        runner.endOfInput();
      }
    });
  }

  QString why;
  // Started after every connection above is in place, so no link signal can arrive unhandled.
  if (!client.start(&why)) {
    std::fprintf(stderr, "cronoleta-station: %s\n", qPrintable(why));
    return 3;
  }
  return app.exec();
}
