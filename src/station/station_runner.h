#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

class QTimer;
class StationAdmin;
class StationClient;
class StationSession;
class StationTariffs;

// Runs a station script line by line against a connected station: sends, waits, expects, and
// prints everything the station receives.
class StationRunner : public QObject {
  Q_OBJECT

 public:
  using Print = std::function<void(const QString&)>;
  // `tariffFolder`: where the station keeps its tariff files; `languages`: the language files.
  StationRunner(StationClient& client, Print print, const QString& tariffFolder, const QString& languages,
                QObject* parent = nullptr);

  void feed(const QString& line);
  // No more lines will come: the station quits once the queue is done.
  void endOfInput();
  // A link the server closes is taken up again after `ms` (0: the station quits, the default),
  // as a real station does; its running use goes on meanwhile.
  void setReconnectMs(int ms) { reconnectMs_ = ms; }

 Q_SIGNALS:
  void finished(int exitCode);

 private:
  void next();
  void finish(int code);
  void linkClosed();

  StationClient& client_;
  Print print_;
  std::deque<QString> queue_;
  bool busy_ = false;
  bool inputEnded_ = false;
  bool done_ = false;
  int reconnectMs_ = 0;
  QByteArray received_;       // everything received after the last matched expect
  QByteArray expecting_;
  QTimer* timer_;
  StationSession* session_;
  StationTariffs* tariffs_;
  StationAdmin* admin_;
};
