/*
 * Carries out the server's remote-administration orders on the station. Each chunk the client
 * receives is scanned for every order tag in turn, so one read carrying several orders runs all of
 * them. Answers go back through client_, and each action is reported through print_. A screen
 * capture is a FileSending of a generated BMP, held in capture_ between chunks. Each later chunk
 * advances it, and it is dropped once it fails or is done. captureStalls_ makes it send nothing
 * after its first packet.
 */
#include "station/station_admin.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include "station/station_client.h"
#include "station_link/file_transfer/file_sending.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"

namespace {

// A missing element reads as empty text.
QString field(const QByteArray& chunk, const QByteArray& tag) {
  return cp1252::decode(wire::element(chunk, tag).value_or(QByteArray()));
}

void put32(QByteArray& b, qint64 at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); }
void put16(QByteArray& b, qint64 at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); }

constexpr int kCapturePacket = 1024;

}  // namespace

StationAdmin::StationAdmin(StationClient& client, QString folder, Print print, QObject* parent)
    : QObject(parent), client_(client), folder_(std::move(folder)), print_(std::move(print)) {
  connect(&client_, &StationClient::chunkReceived, this, &StationAdmin::onChunk);
}

StationAdmin::~StationAdmin() = default;

QByteArray StationAdmin::picture(int width, int height) {
  // BMP rows are padded to a multiple of four bytes. Width 320 gives 960, already aligned, while
  // width 5 gives 15, rounded up to 16.
  const int row = (width * 3 + 3) & ~3;
  // 54 bytes hold the 14-byte file header and the 40-byte info header, and the pixels start right
  // after them.
  QByteArray b(54 + row * height, '\0');
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, quint32(b.size()));
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, quint32(width));
  put32(b, 22, quint32(height));
  put16(b, 26, 1);
  put16(b, 28, 24);
  put32(b, 34, quint32(row * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      char* p = b.data() + 54 + y * row + x * 3;
      p[0] = char(x * 255 / width);   // blue grows to the right
      p[1] = char(y * 255 / height);  // green grows upwards
      p[2] = char(0x80);
    }
  return b;
}

void StationAdmin::onChunk(const QByteArray& chunk) {
  // The running capture is advanced before this chunk's orders are read. A capture order in the
  // same chunk finds capture_ still set unless this step failed or finished it.
  if (capture_) {
    const FileSending::Step step = capture_->onChunk(chunk);
    if (step.changed) {
      if (capture_->state() == FileSending::State::Failed) {
        print_(QStringLiteral("capture failed"));
        capture_.reset();
      } else if (captureStalls_ && packetsSent_ >= 1) {
        print_(QStringLiteral("capture stalled"));
      } else {
        client_.send(step.send);
        ++packetsSent_;
        if (capture_->state() == FileSending::State::Done) {
          print_(QStringLiteral("capture sent: %1 bytes").arg(capture_->size()));
          capture_.reset();
        }
      }
    }
  }
  // Operator messages are recognised by the raw id text anywhere in the chunk.
  if (chunk.contains("<id>Ordovane</id>")) onOperatorMessage(chunk);
  if (wire::element(chunk, "capturar_tela") == QByteArray("Adm")) startCapture();
  if (wire::element(chunk, "info_vol")) {
    client_.send("<Max_Vol>65535</Max_Vol><Min_Vol>0</Min_Vol>");
    print_(QStringLiteral("volume range asked"));
  }
  if (const auto v = wire::element(chunk, "info_tarefas")) {
    // Any value other than info_completa gives the short list.
    const bool full = *v == "info_completa";
    client_.send(wire::wrap("lista_prog", cp1252::encode(full ? QStringLiteral("explorer.exe;Bloco de notas;cronoleta-station;")
                                                                : QStringLiteral("Bloco de notas;"))));
    print_(full ? QStringLiteral("task list asked: full") : QStringLiteral("task list asked: short"));
  }
  const bool all = wire::element(chunk, "todos") == QByteArray("sim");
  const QString toAll = all ? QStringLiteral(" all") : QString();
  if (wire::element(chunk, "volume")) print_(QStringLiteral("volume ") + field(chunk, "volume") + toAll);
  if (const auto v = wire::element(chunk, cp1252::encode(QStringLiteral("resolu\u00e7\u00e3o"))))
    print_(QStringLiteral("resolution ") + cp1252::decode(*v));
  if (wire::element(chunk, "TSom")) print_(QStringLiteral("sound ") + field(chunk, "TSom"));
  if (const auto v = wire::element(chunk, "executar")) {
    // Only programs in the station's own folder exist here; a path names one by its base name.
    const QString program = cp1252::decode(*v);
    // Backslashes become slashes so a path like C:\Apps\game.exe still reduces to game.exe, which
    // is then looked up in folder_.
    const QString base = QFileInfo(QString(program).replace(u'\\', u'/')).fileName();
    const QString details = QStringLiteral(" window=%1 parameters=%2%3").arg(field(chunk, "window"), field(chunk, "parametro"), toAll);
    if (!base.isEmpty() && QFileInfo::exists(QDir(folder_).filePath(base))) {
      print_(QStringLiteral("program started: ") + program + details);
    } else {
      // Only a missing program is answered; a found one gets no reply, just the printed line.
      client_.send("<executar>Nao</executar>");
      print_(QStringLiteral("program missing: ") + program + details);
    }
  }
  if (const auto v = wire::element(chunk, "killtask")) {
    // kill_title is used when present, otherwise the task is named by kill_path.
    if (wire::element(*v, "kill_title")) print_(QStringLiteral("task ended: title=") + field(*v, "kill_title"));
    else print_(QStringLiteral("task ended: path=") + field(*v, "kill_path"));
  }
  if (wire::element(chunk, "desligar")) print_(QStringLiteral("power ") + field(chunk, "desligar"));
}

void StationAdmin::onOperatorMessage(const QByteArray& chunk) {
  const QString all = wire::element(chunk, "todos") == QByteArray("sim") ? QStringLiteral(" all") : QString();
  if (wire::element(chunk, "cmsgag") == QByteArray("1")) print_(QStringLiteral("scheduled messages cancelled") + all);
  if (wire::element(chunk, "origem") == QByteArray("Ordovane") && wire::element(chunk, "msg"))
    print_(QStringLiteral("message: %1 scheduled=%2 time=%3 sound=%4 discard=%5%6")
               .arg(field(chunk, "msg"), field(chunk, "msgagend"), field(chunk, "msghor"), field(chunk, "msgagsom"),
                    field(chunk, "msgdesc"), all));
}

void StationAdmin::startCapture() {
  if (capture_) return;  // one capture at a time
  capture_ = std::make_unique<FileSending>(QStringLiteral("Tela_Capturada.jpg"), QStringLiteral("Dir_Aplicativo"),
                                           picture(320, 200), kCapturePacket);
  // Reset so the stall check counts only this capture's packets.
  packetsSent_ = 0;
  client_.send(capture_->start());
  print_(QStringLiteral("capture announced: %1 bytes").arg(capture_->size()));
}
