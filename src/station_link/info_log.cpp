#include "station_link/info_log.h"

#include <QFile>

#include "store/config/clock.h"

namespace {

// A line without the "hh:mm:ss" it starts with: what makes two lines the same.
QString withoutTime(const QString& text) {
  const bool timed = text.size() >= 8 && text[2] == u':' && text[5] == u':';
  return timed ? text.mid(8) : text;
}

}  // namespace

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
  QString cut = text;
  if (cut.size() > kMaxLineChars)
    cut = cut.left(kMaxLineChars) + QStringLiteral(" … (%1 caracteres)").arg(text.size());
  const QString key = withoutTime(cut);
  if (key == last_) {
    if (++repeats_ <= kMaxRepeats) append(cut);
    return;
  }
  if (repeats_ > kMaxRepeats) append(time() + QStringLiteral(" - (linha anterior repetida %1 vezes)").arg(repeats_ - kMaxRepeats));
  last_ = key;
  repeats_ = 0;
  append(cut);
}

void InfoLog::append(const QString& text) const {
  QFile f(path_);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.write(text.toUtf8() + "\r\n");
}
