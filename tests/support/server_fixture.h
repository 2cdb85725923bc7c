#pragma once

#include <QLocale>
#include <memory>

#include "station_link/server.h"
#include "support/fake_clock.h"
#include "support/scripted_prompt.h"
#include "support/temp_shop.h"

// The options of a server under test: the project's language files, a Brazilian locale (so that
// no test depends on the machine's), and the cheapest password hashing.
inline Server::Options testServerOptions(const QLocale& locale = QLocale(QLocale::Portuguese, QLocale::Brazil)) {
  Server::Options options;
  options.bundledLanguages = QStringLiteral(CRONOLETA_LANGUAGES_DIR);
  options.locale = locale;
  options.passwordCost = password_hash::Cost::minimum();
  return options;
}

// A server core on a fresh shop folder, with the project's language files, a fake clock and a
// scripted operator. Write config.ini through `shop` before start() to set it up.
struct ServerFixture {
  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  std::unique_ptr<Server> server;

  Server& start(const QLocale& locale = QLocale(QLocale::Portuguese, QLocale::Brazil)) {
    server = std::make_unique<Server>(shop.shop(), clock, prompt, testServerOptions(locale));
    QString why;
    EXPECT_TRUE(server->start(&why)) << why.toStdString();
    return *server;
  }
};
