#pragma once

#include <QString>
#include <QStringList>

// The lines of a log that mirrors what stations send (the information log, the headless
// server's output), kept bounded whatever a station sends: a line is cut at kMaxLineChars, and a
// line that repeats the one before (apart from the "hh:mm:ss" it may start with) is written
// kMaxRepeats times, then counted until another comes.
class BoundedLines {
 public:
  static constexpr int kMaxLineChars = 512;
  static constexpr int kMaxRepeats = 3;

  // The lines to write for `text` (none while it repeats too often). When another line ends a run
  // of repeats, the count comes first, as a line starting with `notePrefix`.
  QStringList take(const QString& text, const QString& notePrefix = {});

 private:
  QString last_;     // the last line without its time
  int repeats_ = 0;  // how often it came again
};
