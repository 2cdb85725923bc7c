/*
 * Receives one announced file. announce() checks the name and size, picks the folder and opens a
 * QSaveFile. content() appends packets until the announced size is reached, and finish() then
 * commits the file under its final name. Each call returns a Step holding the outcome and the
 * reply for the sender. cancel() discards an unfinished file; it runs before every announcement
 * and on destruction.
 */
#include "station_link/file_transfer/file_reception.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "station_link/file_transfer/transfer_messages.h"
#include "station_link/wire/elements.h"

FileReception::FileReception() = default;
FileReception::~FileReception() { cancel(); }

// With nothing expected the reception counts as complete; for example, 512 of 2048 bytes gives 25.
int FileReception::percent() const { return expected_ <= 0 ? 100 : int(received_ * 100 / expected_); }

void FileReception::cancel() {
  if (file_) file_->cancelWriting();
  file_.reset();
  received_ = expected_ = 0;
}

FileReception::Step FileReception::announce(const QByteArray& chunk, const FolderOf& folderOf, const QString& fallback) {
  cancel();
  Step step;
  const transfer::Announcement a = transfer::readAnnouncement(chunk);
  // A chunk without a name gets no reply at all, but any reception already running was cancelled
  // above.
  if (a.name.isEmpty()) return step;  // no name: nothing happens
  step.outcome = Outcome::Refused;
  step.reply = transfer::kError;
  if (!transfer::plainFileName(a.name)) {
    step.why = QStringLiteral("file name refused: ") + a.name;
    return step;
  }
  if (a.size < 0) {
    step.why = QStringLiteral("file size refused: ") +
               QString::fromLatin1(wire::element(chunk, "tam_arq").value_or(QByteArray()));
    return step;
  }
  QString folder = folderOf(a.folder);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = fallback;
  key_ = a.folder;
  path_ = QDir(folder).filePath(a.name);
  file_ = std::make_unique<QSaveFile>(path_);
  if (!file_->open(QIODevice::WriteOnly)) {
    file_.reset();
    step.why = QStringLiteral("cannot write ") + path_;
    return step;
  }
  expected_ = a.size;
  received_ = 0;
  // finish() commits at once, and its reply is replaced so the sender still gets the open
  // confirmation.
  if (expected_ == 0) {  // an empty file is complete once opened
    step = finish();
    step.reply = transfer::kOpened;
    return step;
  }
  step.outcome = Outcome::Opened;
  step.reply = transfer::kOpened;
  return step;
}

FileReception::Step FileReception::content(const QByteArray& bytes) {
  if (!file_ || bytes.isEmpty()) return {};
  const qint64 room = expected_ - received_;
  // Anything past the announced size is cut: with 1000 expected, 900 received and 300 arriving,
  // 100 are written and the file is finished.
  const QByteArray part = bytes.left(qsizetype(std::min<qint64>(room, bytes.size())));
  file_->write(part);
  received_ += part.size();
  if (received_ >= expected_) return finish();
  return {Outcome::Stored, transfer::kPacketStored, {}};
}

FileReception::Step FileReception::finish() {
  const bool ok = file_->commit();
  file_.reset();
  expected_ = received_ = 0;
  if (!ok) return {Outcome::Refused, transfer::kError, QStringLiteral("cannot write ") + path_};
  return {Outcome::Finished, transfer::kFinished, {}};
}
