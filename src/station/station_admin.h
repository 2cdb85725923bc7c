#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class FileSending;
class StationClient;

// What the station does on the server's remote-administration commands (docs/protocol.md,
// "Remote administration"): it answers the volume-range and task-list questions, answers
// "<executar>Nao</executar>" for a program missing from its folder, sends a generated picture
// as Tela_Capturada.jpg on a screen capture, and prints every other order it carries out.
class StationAdmin : public QObject {
  Q_OBJECT

 public:
  using Print = std::function<void(const QString&)>;
  StationAdmin(StationClient& client, QString folder, Print print, QObject* parent = nullptr);
  ~StationAdmin() override;

  // A capture that stops after its first packet (for tests of a link lost mid-capture).
  void setCaptureStalls(bool stalls) { captureStalls_ = stalls; }

  // The picture a capture sends: a 24-bit BMP of width × height pixels.
  static QByteArray picture(int width, int height);

 private:
  void onChunk(const QByteArray& chunk);
  void onOperatorMessage(const QByteArray& chunk);
  void startCapture();

  StationClient& client_;
  QString folder_;
  Print print_;
  bool captureStalls_ = false;
  std::unique_ptr<FileSending> capture_;
  int packetsSent_ = 0;
};
