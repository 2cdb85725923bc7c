#pragma once

#include <QString>

#include "station_link/bounded_lines.h"

class Clock;

// The information log Log_ADM.dat: one line per station event, written only while
// [Log_Info] Ativo is 1. The file is opened and closed for every line. What a station sends is
// not mirrored without bound (BoundedLines: long lines cut, repeats counted).
class InfoLog {
 public:
  static constexpr int kMaxLineChars = BoundedLines::kMaxLineChars;
  static constexpr int kMaxRepeats = BoundedLines::kMaxRepeats;

  InfoLog(QString path, const Clock& clock) : path_(std::move(path)), clock_(clock) {}

  // Start-up: the switch is read; turning the log on empties the file.
  void setActive(bool active);
  // Callers test this before they build a line, so that nothing is formatted for a log that is off.
  bool active() const { return active_; }
  const QString& path() const { return path_; }

  // The time of day as lines start with it.
  QString time() const;
  // Appends text + CR LF when the log is on.
  void line(const QString& text) const;

 private:
  void append(const QString& text) const;

  QString path_;
  const Clock& clock_;
  bool active_ = false;
  mutable BoundedLines bounded_;
};
