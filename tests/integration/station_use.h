#pragma once

#include <QRegularExpression>
#include <utility>

#include "integration/station_link_fixture.h"

// A customer's use of about `ms` at a reference station under `code`, from login to logout:
// the duration and the amount the station reported at its end.
inline std::pair<QString, QString> useAtStation(StationProcess& st, const QString& code, int ms) {
  const qsizetype from = st.output().size();
  auto seen = [&](const char* text) {
    return waitUntil([&] { return st.output().mid(from).contains(QString::fromLatin1(text)); });
  };
  st.command(QStringLiteral("login ") + code);
  EXPECT_TRUE(seen("log row "));
  waitUntil([] { return false; }, ms);
  st.command(QStringLiteral("logout"));
  EXPECT_TRUE(seen("completed: 1"));
  static const QRegularExpression ended(QStringLiteral("use ended: logout duration=(\\S+) amount=(\\S+)"));
  const auto m = ended.match(st.output().mid(from));
  EXPECT_TRUE(m.hasMatch()) << st.output().toStdString();
  return {m.captured(1), m.captured(2)};
}
