#pragma once

#include <QString>
#include <QTime>

// The check of the scheduling dialog frmagendar_msg: the time of a scheduled operator message
// must be "hh:mm" and still to come today (a station shows it at that time of its own clock).
namespace remote_admin {

// "" when `time` is good; otherwise the refusal's key in frmagendar_msg: MsgBox1 no time,
// MsgBox2 not a time of day, MsgBox3 already past (or this very minute).
QString scheduleRefusal(const QString& time, const QTime& now);

}  // namespace remote_admin
