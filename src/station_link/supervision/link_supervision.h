#pragma once

#include <QObject>
#include <QTimer>

class StationLink;

// The supervision of every terminal's link on the timer Ping_Temp: a ping goes out after nine
// passes of a connected terminal, an unanswered ping is counted on the next passes (a warning
// and a second ping on the second), and the link is closed on the third so that the station
// reconnects. A file transfer in either direction counts as a sign of life.
class LinkSupervision : public QObject {
  Q_OBJECT

 public:
  static constexpr int kInitialIntervalMs = 5000;  // before the settings are applied

  explicit LinkSupervision(StationLink& link, QObject* parent = nullptr);

  // The interval of Ping_Temp and the answer limit sent in every ping.
  void setTiming(int intervalMs, int answerLimit);
  int intervalMs() const { return timer_.interval(); }
  int answerLimit() const { return answerLimit_; }
  void start() { timer_.start(); }
  void stop() { timer_.stop(); }

  // Ping_Temp_Timer: one pass over every terminal.
  void Ping_Temp_Timer();
  // Is the terminal's link up; refreshes its link status text.
  bool Micro_Conectado(int terminal);
  // Is the terminal's link still being set up; closes it otherwise.
  bool Micro_Pendente(int terminal);

 private:
  void supervise(int terminal);

  StationLink& link_;
  QTimer timer_;
  int answerLimit_ = 18;
};
