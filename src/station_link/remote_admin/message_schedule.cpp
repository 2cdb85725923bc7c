#include "station_link/remote_admin/message_schedule.h"

namespace remote_admin {

QString scheduleRefusal(const QString& time, const QTime& now) {
  const QString t = time.trimmed();
  if (t.isEmpty()) return QStringLiteral("MsgBox1");
  const QTime at = QTime::fromString(t, QStringLiteral("hh:mm"));
  if (!at.isValid()) return QStringLiteral("MsgBox2");
  if (at <= QTime(now.hour(), now.minute())) return QStringLiteral("MsgBox3");
  return {};
}

}  // namespace remote_admin
