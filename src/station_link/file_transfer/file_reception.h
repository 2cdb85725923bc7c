#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSaveFile;

// The receiver's side of one transfer. The content goes to a temporary file beside the
// destination, renamed to the destination only once the announced size has arrived, so a
// transfer cut short leaves no half file under the final name.
class FileReception {
 public:
  // The folder of a destination key ("Dir_Aplicativo", "Dir_Imagem" …); empty for an unknown key.
  using FolderOf = std::function<QString(const QString& key)>;

  FileReception();
  ~FileReception();

  enum class Outcome { Ignored, Opened, Stored, Finished, Refused };
  struct Step {
    Outcome outcome = Outcome::Ignored;
    QByteArray reply;  // what to answer the sender
    QString why;       // for a refusal: what was wrong
  };

  // An announcement: opens the temporary file. `fallback` is the folder used when the key
  // names none (or a folder that does not exist).
  Step announce(const QByteArray& chunk, const FolderOf& folderOf, const QString& fallback);
  // The content of one packet; past the announced size it is cut.
  Step content(const QByteArray& bytes);
  // Drops what arrived (link closed, error, time limit).
  void cancel();

  bool active() const { return file_ != nullptr; }
  const QString& path() const { return path_; }
  const QString& folderKey() const { return key_; }
  int percent() const;

 private:
  Step finish();

  std::unique_ptr<QSaveFile> file_;
  QString path_, key_;
  qint64 expected_ = 0, received_ = 0;
};
