/*
 * Drives one outgoing transfer. start() gives the announcement, and each confirmation passed to
 * onChunk() yields the next packet. Once the content is used up, the end message is produced and
 * the state becomes Done.
 */
#include "station_link/file_transfer/file_sending.h"

#include "station_link/file_transfer/transfer_messages.h"
#include "station_link/wire/elements.h"

FileSending::FileSending(QString destName, QString destFolder, QByteArray content, int packetSize)
    : name_(std::move(destName)), folder_(std::move(destFolder)), content_(std::move(content)),
      packetSize_(std::max(1, packetSize)) {}

QByteArray FileSending::start() { return transfer::announcement(name_, folder_, content_.size()); }

int FileSending::percent() const { return content_.isEmpty() ? 100 : int(qint64(sent_) * 100 / content_.size()); }

QByteArray FileSending::nextPacket() {
  // An exact multiple of the packet size ends with a full packet: no empty packet follows.
  if (sent_ >= content_.size()) {
    state_ = State::Done;
    return "<arq_finalizado>ok</arq_finalizado><pacote_arq>ok</pacote_arq>";
  }
  const QByteArray part = content_.mid(sent_, packetSize_);
  sent_ += part.size();
  return transfer::packet(part);
}

FileSending::Step FileSending::onChunk(const QByteArray& chunk) {
  Step step;
  if (finished()) return step;
  // An error fails the transfer whether it is waiting for the open confirmation or for a packet
  // confirmation.
  if (wire::element(chunk, "error_file")) {
    state_ = State::Failed;
    step.changed = true;
    return step;
  }
  if (state_ == State::Announced) {
    if (wire::element(chunk, "arq_aberto") != QByteArray("ok")) return step;
    state_ = State::Sending;
  } else if (wire::element(chunk, "pacote_arq") != QByteArray("ok")) {
    return step;
  }
  step.changed = true;
  step.send = nextPacket();
  return step;
}
