#pragma once

#include <QByteArray>
#include <QString>

#include "station_link/wire/messages.h"

// The remote-administration commands the server sends to a station, byte for byte
// (docs/protocol.md, "Remote administration"). `all` is the target "every terminal": the
// commands that carry it end with "<todos>sim</todos>".
namespace remote_admin {

enum class Power { Logoff, Maintenance, Restart, Shutdown };
enum class TaskBy { Title, Path };

// The options of an operator message (the scheduling dialog frmagendar_msg sets them).
struct MessageOptions {
  bool scheduled = false;
  QString time;         // "hh:mm" when scheduled, "" otherwise
  bool sound = false;   // the station plays its message sound when it shows the text
  bool discard = false; // <msgdesc>: the station drops the messages it still holds first
};

QByteArray captureScreen();
// position: 1, 2 or 3 (the three positions of the resolution slider).
QByteArray resolution(int position);
QByteArray volume(int value, bool all);
QByteArray volumeRangeQuery();
QByteArray taskListQuery(bool full);
QByteArray playSound(const QString& fileName);
QByteArray runProgram(const QString& path, int windowStyle, const QString& parameters, bool all);
QByteArray endTask(TaskBy by, const QString& task);
QByteArray power(Power order);
QByteArray operatorMessage(const wire::ShopConventions& c, const QString& text, const MessageOptions& options, bool all);
QByteArray cancelScheduledMessage(const wire::ShopConventions& c, bool all);

}  // namespace remote_admin
