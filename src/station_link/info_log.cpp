#include "station_link/info_log.h"

#include <QFile>

#include "store/config/clock.h"

void InfoLog::setActive(bool active) {
  if (active && !active_) {
    QFile f(path_);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.close();
  }
  active_ = active;
}

QString InfoLog::time() const { return clock_.timeOfDay().toString(QStringLiteral("hh:mm:ss")); }

void InfoLog::line(const QString& text) const {
  if (!active_) return;
  for (const QString& line : bounded_.take(text, time() + QStringLiteral(" - "))) append(line);
}

void InfoLog::append(const QString& text) const {
  QFile f(path_);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.write(text.toUtf8() + "\r\n");
}
