#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "web/snapshot.h"

namespace {

using Terminal = ShopReadings::Terminal;

constexpr QString Terminal::*kTexts[] = {&Terminal::name,     &Terminal::code,   &Terminal::firstName,
                                         &Terminal::start,    &Terminal::duration, &Terminal::credit,
                                         &Terminal::amount,   &Terminal::program};

// A terminal's row is written by hand for speed: whatever a station reports must come back
// from a JSON parser as the same text, and nothing of it may end the string or the object.
TEST(WebStateRow, EveryTextComesBackThroughAJsonParserAsItWas) {
  const QString hostile[] = {
      QStringLiteral("<script>alert(1)</script>"),
      QStringLiteral("a \"quoted\" \\ back\\slash\\"),
      QStringLiteral("\",\"state\":\"busy"),
      QString::fromUtf8("ação ☕ 𝄞 café"),
      QStringLiteral("tab\there\nnew line\r") + QChar(0x01) + QChar(0x1f) + QChar(0x7f),
      QString(),
  };
  for (const QString& text : hostile) {
    Terminal t;
    for (QString Terminal::*field : kTexts) t.*field = text;
    t.state = Terminal::State::CriticalCredit;
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(web_snapshot::terminalJson(t), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << web_snapshot::terminalJson(t).toStdString();
    EXPECT_EQ(o.size(), 9);
    for (const char* key : {"name", "code", "firstName", "start", "duration", "credit", "amount", "program"})
      EXPECT_EQ(o.value(QLatin1String(key)).toString(), text) << key;
    EXPECT_EQ(o.value(QLatin1String("state")).toString(), QStringLiteral("critical"));
  }
}

}  // namespace
