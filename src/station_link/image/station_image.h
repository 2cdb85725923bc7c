#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <vector>

#include "station_link/image/image_items.h"

class QTimer;
class Server;
struct PromptMessage;

// The station image of frmimagem as an asynchronous step machine: the chosen files are
// collected from the origin into the shop's Imagem folder (Criar_Imagem: each requested with
// "<Criar_Imagem>", the next one once the file arrived, failed or did not begin within the
// start limit), then distributed to one destination or to every other terminal in turn
// (Enviar_Imagem: each item's deletion order, the file with Enviar_Arquivo and its end awaited,
// then "<atualizar_cliente>"). Terminals whose link is down, and with the all entry those in
// use, are skipped. Nothing waits in a nested loop; a link that drops ends its waits at once.
// One copy runs at a time. The operator follows it on the status line and the progress bar.
class StationImage : public QObject {
  Q_OBJECT

 public:
  static constexpr int kNoTerminal = -1;
  static constexpr int kAllTerminals = -2;

  // The waits of a copy (tests and the benchmark shorten the pauses).
  struct Timing {
    int startLimitMs = 5000;    // for the origin to begin sending a file
    int afterCollectMs = 3000;  // pause between collecting and distributing
    int afterSendMs = 3000;     // pause after each destination of the all entry
    int skipMs = 2000;          // pause after a skipped destination
  };

  explicit StationImage(Server& server, QObject* parent = nullptr);
  ~StationImage() override;

  void setTiming(const Timing& timing) { timing_ = timing; }
  // The packet size of the files sent to destinations (the benchmark compares sizes).
  void setPacketSize(int bytes) { packetSize_ = bytes; }

  // cmdaplicar: checks the choice (a refusal is told, title MsgBox1_4, and nothing happens),
  // then starts the copy; false when refused or a copy runs.
  bool apply(int origin, int destination, const image::Choice& choice);
  bool running() const { return phase_ != Phase::Idle; }

  // The shop's image folder, where the collected files are kept until the next collection.
  QString folder() const;
  // The texts the terminal table uses: its all entry, a link that is up, a session that runs.
  QString allTerminalsText() const;
  bool linkUp(int terminal) const;
  bool inUse(int terminal) const;

 Q_SIGNALS:
  void status(const QString& text);
  void progress(int value, int maximum);
  // A destination got the image (`ok`) or failed mid-copy.
  void destinationDone(int terminal, bool ok);
  void finished();

 private:
  enum class Phase { Idle, Collecting, Distributing };
  // An item of this copy: its file name is decided while collecting.
  struct Planned {
    image::Item item;
    bool named = true;  // false: a picture whose name was refused (only its deletion goes)
  };

  void refuse(const QString& key);
  void refuseLinkDown(int terminal);
  void prepareFolder();
  QString name(int terminal) const;
  int socketOf(int terminal) const;
  QString text(const QString& key) const;
  void later(int ms, void (StationImage::*step)());

  void collectNext();
  void collected(bool ok);
  void onStartLimit();
  void onProgress(int socket, int percent, bool sending);
  void onReceived(int socket, const QString& path);
  void onReceptionFailed(int socket);
  void onTerminalChanged(int terminal);

  void nextDestination();
  void sendNext();
  void onSendFinished(int socket, const QString& destName, bool ok);
  void destinationEnded(bool ok);
  void finish();

  Server& server_;
  Timing timing_;
  int packetSize_ = image::kPacketSize;
  Phase phase_ = Phase::Idle;
  int origin_ = kNoTerminal;
  std::vector<image::Item> items_;  // what the choice asks for
  std::vector<Planned> plan_;       // what the destinations get, in order
  size_t index_ = 0;
  // Collecting: the origin's socket and whether its file began to arrive.
  int collectSocket_ = -1;
  bool waitingFile_ = false;
  QTimer* startLimit_;
  // Distributing: the destinations left, the current one, its socket and the file on the way.
  std::deque<int> destinations_;
  bool toAll_ = false;
  int destination_ = kNoTerminal;
  int sendSocket_ = -1;
  QString sending_;
  bool destinationFailed_ = false;
};
