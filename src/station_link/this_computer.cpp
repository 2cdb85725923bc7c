/*
 * Reports this computer's host name and the first non-loopback IPv4 address in Qt's interface
 * order, falling back to localhost.
 */
#include "station_link/this_computer.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace this_computer {

QString address() {
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
  return QHostAddress(QHostAddress::LocalHost).toString();
}

QString name() { return QHostInfo::localHostName(); }

}  // namespace this_computer
