#pragma once

#include <QByteArray>
#include <QString>

// The sender's side of one transfer, as a state machine driven by what the receiver answers:
// announced → opened (each packet confirmed) → finished. It only says what to send next; the
// owner writes it and keeps the time limits.
class FileSending {
 public:
  FileSending(QString destName, QString destFolder, QByteArray content, int packetSize);

  enum class State { Announced, Sending, Done, Failed };
  struct Step {
    QByteArray send;   // what to write now (empty: nothing)
    bool changed = false;  // the chunk moved the transfer on
  };

  // The announcement; the transfer then waits for "<arq_aberto>ok".
  QByteArray start();
  // A chunk from the receiver: the confirmation awaited moves the transfer one step on; an
  // "<error_file>" fails it.
  Step onChunk(const QByteArray& chunk);
  void fail() { state_ = State::Failed; }

  State state() const { return state_; }
  bool finished() const { return state_ == State::Done || state_ == State::Failed; }
  int percent() const;
  const QString& destName() const { return name_; }
  qint64 size() const { return content_.size(); }

 private:
  QByteArray nextPacket();

  QString name_, folder_;
  QByteArray content_;
  int packetSize_;
  qsizetype sent_ = 0;
  State state_ = State::Announced;
};
