#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <cstdio>
#include <unistd.h>

// The reference station: connects to the server from a chosen local address, prints every chunk
// it receives and sends each line of its standard input as one write.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("cronoleta-station"));
  QCoreApplication::setApplicationVersion(QStringLiteral(CRONOLETA_VERSION));

  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("The server to connect to."),
                                  QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:2000"));
  const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("The local address to connect from."),
                                QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
  parser.addOption(server);
  parser.addOption(bind);
  parser.process(app);

  const QStringList hostPort = parser.value(server).split(u':');
  if (hostPort.size() != 2) {
    std::fprintf(stderr, "cronoleta-station: --server takes HOST:PORT\n");
    return 2;
  }

  QTcpSocket socket;
  if (!socket.bind(QHostAddress(parser.value(bind)))) {
    std::fprintf(stderr, "cronoleta-station: cannot bind %s\n", qPrintable(parser.value(bind)));
    return 2;
  }
  QObject::connect(&socket, &QTcpSocket::readyRead, [&socket] {
    const QByteArray chunk = socket.readAll();
    std::printf("received: %s\n", chunk.constData());
    std::fflush(stdout);
  });
  QObject::connect(&socket, &QTcpSocket::disconnected, &app, &QCoreApplication::quit);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char line[65536];
    if (!std::fgets(line, sizeof line, stdin)) {
      input.setEnabled(false);
      socket.disconnectFromHost();
      return;
    }
    QByteArray bytes(line);
    while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
    socket.write(bytes);
  });
  socket.connectToHost(hostPort[0], hostPort[1].toUShort());
  return app.exec();
}
