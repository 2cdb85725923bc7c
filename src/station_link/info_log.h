#pragma once

#include <QString>

class Clock;

// The information log Log_ADM.dat: one line per station event, written only while
// [Log_Info] Ativo is 1. The file is opened and closed for every line. What a station sends is
// not mirrored without bound: a line is cut at kMaxLineChars, and a line that repeats the one
// before (apart from its time) is written kMaxRepeats times, then counted until another comes.
class InfoLog {
 public:
  static constexpr int kMaxLineChars = 512;
  static constexpr int kMaxRepeats = 3;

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
  mutable QString last_;      // the last line without its time
  mutable int repeats_ = 0;   // how often it came again
};
