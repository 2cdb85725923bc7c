#pragma once

#include <QString>

class Clock;

// The information log Log_ADM.dat: one line per station event, written only while
// [Log_Info] Ativo is 1. The file is opened and closed for every line.
class InfoLog {
 public:
  InfoLog(QString path, const Clock& clock) : path_(std::move(path)), clock_(clock) {}

  // Start-up: the switch is read; turning the log on empties the file.
  void setActive(bool active);
  bool active() const { return active_; }
  const QString& path() const { return path_; }

  // The time of day as lines start with it.
  QString time() const;
  // Appends text + CR LF when the log is on.
  void line(const QString& text) const;

 private:
  QString path_;
  const Clock& clock_;
  bool active_ = false;
};
