#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "store/sound/sound_player.h"

class QTimer;
class RemoteAdmin;
class ShopFolder;
class StationLink;

// A screen capture as an asynchronous step: the capture flag of the station's connection is
// set, "<capturar_tela>Adm</capturar_tela>" sent and Foto.wav played; the station answers with
// a file transfer of "Tela_Capturada.jpg" into the shop folder, whose progress and end are
// passed on. The step ends with the picture, or fails: the station does not begin within
// kStartLimitMs or stalls (message MsgBox1 of frmcapturar_tela), the reception fails
// (MsgBox2), the station answers with a notice instead (<msgbox>, already shown), or the link
// drops (MsgBox79 of frmprincipal_adm). One capture runs at a time.
class ScreenCapture : public QObject {
  Q_OBJECT

 public:
  static constexpr int kStartLimitMs = 20000;
  static constexpr const char* kPictureName = "Tela_Capturada.jpg";

  ScreenCapture(StationLink& link, const ShopFolder& shop, RemoteAdmin& admin, std::function<void(Sound)> sound,
                QObject* parent = nullptr);

  // Starts capturing terminal t's screen; false (refusal told) when it cannot be reached.
  bool start(int terminal);
  bool running() const { return socket_ >= 0; }
  int terminal() const { return terminal_; }
  QString picturePath() const;
  // How long the station may stay silent (tests shorten it).
  void setStartLimit(int ms);

 Q_SIGNALS:
  void progress(int terminal, int percent);
  void pictureReceived(int terminal, const QString& path);
  // The capture ended without a picture; `section`/`key` name the message to show ("" when the
  // station already told why).
  void failed(int terminal, const QString& section, const QString& key);

 private:
  void onProgress(int socket, int percent, bool sending);
  void onReceived(int socket, const QString& path);
  void onReceptionFailed(int socket);
  void onInterrupted(int terminal);
  void onSilence();
  void end();
  void fail(const QString& section, const QString& key);

  StationLink& link_;
  const ShopFolder& shop_;
  RemoteAdmin& admin_;
  std::function<void(Sound)> sound_;
  QTimer* silence_;
  int terminal_ = -1;
  int socket_ = -1;
};
