// image_copy: the station image of one reference station — a picture of 5 MB plus its
// configuration, list, language, shutdown and password files — copied to 20 other reference
// stations over loopback, with the pauses between destinations set to zero. Prints the time of
// the collection, the total time and the bytes per second (the image counted once collected and once per destination), and checks every destination's files
// against the origin's. --packet chooses the stop-and-wait packet size of the copies.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "../support/bench_process.h"
#include "charging/tariffs/tariff_names.h"
#include "station_link/image/station_image.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "station_link/station_setup.h"
#include "store/language/language_file.h"
#include "support/fake_clock.h"
#include "support/scripted_prompt.h"
#include "support/server_fixture.h"
#include "support/temp_shop.h"

namespace {

using namespace bench;

// Writes content under folder, first creating any missing parent folders (e.g. TelaPrincipal for
// 'TelaPrincipal/fundo.jpg'); true only when the file opened and every byte was written.
bool put(const QString& folder, const QString& relative, const QByteArray& content) {
  const QString path = QDir(folder).filePath(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// The whole file, or an empty array when it cannot be opened.
QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption destinationsOpt(QStringLiteral("destinations"), QStringLiteral("Stations to copy to (1-200)."),
                                           QStringLiteral("N"), QStringLiteral("20"));
  const QCommandLineOption packetOpt(QStringLiteral("packet"), QStringLiteral("Packet size of the copies, bytes."),
                                     QStringLiteral("BYTES"), QString::number(image::kPacketSize));
  const QCommandLineOption pictureOpt(QStringLiteral("picture"), QStringLiteral("Size of the picture, bytes."),
                                      QStringLiteral("BYTES"), QString::number(5 * 1024 * 1024));
  parser.addOptions({destinationsOpt, packetOpt, pictureOpt});
  parser.process(app);
  // Kept within 1 to 200; a value that is not a number reads as 0 and becomes 1.
  const int n = std::clamp(parser.value(destinationsOpt).toInt(), 1, 200);
  // At least 64 bytes: --packet 10 still copies in 64-byte packets.
  const int packet = std::max(64, parser.value(packetOpt).toInt());

  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  Server server(shop.shop(), clock, prompt, testServerOptions());
  QString why;
  if (!server.start(&why)) {
    std::fprintf(stderr, "image_copy: the server did not start: %s\n", qPrintable(why));
    return 1;
  }
  quint16 port;
  {
    // Listening on port 0 lets the system pick a free port; the probe closes at the end of the
    // block, and the number is written to the server's ini file and handed to every station.
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    port = probe.serverPort();
  }
  ini::write(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(port));
  StationSetup setup(server.database(), server.shop(), server.language(), prompt, server.stationLink());
  // n + 1 stations: the origin plus n destinations.
  if (setup.defineStations(QStringLiteral("SALA"), QStringLiteral("127.  0.  1.  0"), n + 1) != StationSetup::Outcome::Done) {
    std::fprintf(stderr, "image_copy: the stations could not be set up\n");
    return 1;
  }

  // The origin's set-up.
  QTemporaryDir stationsDir;
  const QString origin = stationsDir.filePath(QStringLiteral("origin"));
  // One Sistema/D_<day>.dat file per day name is added below, bringing the image to 6 + 7 = 13
  // files.
  const std::array<QString, 7> days = TariffNames::fromLanguage(server.language(), true).days;
  QByteArray picture(parser.value(pictureOpt).toInt(), '\0');
  // A fixed seed gives the picture the same bytes on every run.
  QRandomGenerator noise(7);
  for (char& c : picture) c = char(noise.bounded(256));
  QStringList files = {QStringLiteral("config_c.ini"), QStringLiteral("programas.ini"), QStringLiteral("Lista.ini"),
                       QStringLiteral("Languages/") + server.language().fileName(), QStringLiteral("TelaPrincipal/fundo.jpg"),
                       QStringLiteral("Sistema/wt")};
  // The && chain stops at the first file that fails to be written.
  bool ok = put(origin, files[0], "[Configura\xc3\xa7\xc3\xb5" "es]\nFigura=C:\\Cafe\\fundo.jpg\n") &&
            put(origin, files[1], "[Programas]\nJogo=C:\\Jogos\\jogo.exe\n") &&
            put(origin, files[2], "[Configura\xc3\xa7\xc3\xb5" "es]\nCaminho Fundo Secundario=\n") &&
            put(origin, files[3], contentOf(QStringLiteral(CRONOLETA_LANGUAGES_DIR "/Portuguese1.tcl"))) &&
            put(origin, files[4], picture) && put(origin, files[5], "senha");
  for (const QString& d : days) {
    files << QStringLiteral("Sistema/D_") + d + QStringLiteral(".dat");
    // Once ok is false, the remaining day files are not written.
    ok = ok && put(origin, files.back(), "22:00");
  }
  if (!ok) {
    std::fprintf(stderr, "image_copy: the origin's files could not be written\n");
    return 1;
  }

  std::vector<std::unique_ptr<QProcess>> stations;
  // Process 0 is the origin, using the origin folder; processes 1 to n are the destinations in s1
  // to sn. Station i binds 127.0.1.(i+1), so the origin binds 127.0.1.1.
  for (int i = 0; i <= n; ++i) {
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral(CRONOLETA_STATION_BINARY));
    p->setArguments({QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--bind"),
                     QStringLiteral("127.0.1.%1").arg(i + 1), QStringLiteral("--dir"),
                     i == 0 ? origin : stationsDir.filePath(QStringLiteral("s%1").arg(i))});
    // Station output is discarded.
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start();
    stations.push_back(std::move(p));
  }
  StationImage image(server);
  image.setTiming({5000, 0, 0, 0});
  image.setPacketSize(packet);
  // Polls for up to 60 seconds until every terminal, origin included, reports its link up.
  if (!waitFor([&] {
        for (int t = 0; t <= n; ++t)
          if (!image.linkUp(t)) return false;
        return true;
      }, 60000)) {
    std::fprintf(stderr, "image_copy: not every station connected\n");
    return 1;
  }

  QElapsedTimer total;
  // Stays -1 until the first status line starting with the copying text arrives; only that first
  // line is recorded.
  qint64 collectedAt = -1;
  int copied = 0, failed = 0;
  bool finished = false;
  // The collection ends where the first copy to a destination begins.
  const QString copying = server.language().text(QStringLiteral("frmimagem"), QStringLiteral("String2"));
  QObject::connect(&image, &StationImage::status, [&](const QString& line) {
    if (collectedAt < 0 && line.startsWith(copying)) collectedAt = total.nsecsElapsed();
  });
  // Each destination counts once, as copied or as failed.
  QObject::connect(&image, &StationImage::destinationDone, [&](int, bool done) { (done ? copied : failed)++; });
  QObject::connect(&image, &StationImage::finished, [&] { finished = true; });
  total.start();
  // Copies from terminal 0, the origin, to all terminals, with every part of the image chosen.
  image.apply(0, StationImage::kAllTerminals, image::Choice{true, true, true, true, true});
  // 600000 ms is the 10 minutes the message names.
  if (!waitFor([&] { return finished; }, 600000)) {
    std::fprintf(stderr, "image_copy: the copy did not end within 10 minutes\n");
    return 1;
  }
  const double seconds = double(total.nsecsElapsed()) / 1e9;

  qint64 imageBytes = 0;
  // The image's size is the sum of the origin's file sizes.
  for (const QString& f : files) imageBytes += QFileInfo(QDir(origin).filePath(f)).size();
  int identical = 0;
  // Destinations s1 to sn are compared file by file; after the first differing file the rest are
  // not read.
  for (int i = 1; i <= n; ++i) {
    bool same = true;
    for (const QString& f : files)
      same = same && contentOf(QDir(stationsDir.filePath(QStringLiteral("s%1").arg(i))).filePath(f)) ==
                         contentOf(QDir(origin).filePath(f));
    identical += same ? 1 : 0;
  }
  // With a 5 MB picture and 20 destinations, about 21 × 5.24 MB, some 110 MB, is counted as moved.
  const double moved = double(imageBytes) * (n + 1);  // collected once, sent n times
  std::printf("image: %lld bytes in %lld files (picture %lld bytes); packet %d bytes\n", imageBytes,
              qint64(files.size()), qint64(picture.size()), packet);
  std::printf("copy to %d stations: %.2f s total, %.0f bytes/s (%.2f MB/s); collection from the origin %.2f s\n", n,
              seconds, moved / seconds, moved / seconds / 1e6, double(collectedAt) / 1e9);
  std::printf("destinations copied: %d, failed: %d, identical to the origin byte for byte: %d\n", copied, failed,
              identical);
  // Each station's input is closed and it gets up to 3 seconds to finish.
  for (auto& p : stations) {
    p->closeWriteChannel();
    p->waitForFinished(3000);
  }
  // 0 only when every destination matches the origin byte for byte, 2 otherwise; setup failures
  // return 1 earlier.
  return identical == n ? 0 : 2;
}
