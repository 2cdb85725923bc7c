#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QTemporaryDir>

class QWebSocket;
#include <memory>

// Debian's Chromium, headless, driven through its DevTools protocol: a page to open, scripts to
// run in it, screenshots. Each browser has a fresh profile folder, removed afterwards.
class HeadlessBrowser {
 public:
  static constexpr const char* kProgram = "/usr/bin/chromium";
  static bool available();

  HeadlessBrowser();
  ~HeadlessBrowser();
  // Starts the browser and connects to its page; false (with what it printed) when it cannot.
  bool start(QString* error);

  bool navigate(const QString& url);
  // The value of a script expression (promises are awaited); undefined on an error.
  QJsonValue evaluate(const QString& expression);
  // Evaluates `expression` until it is true or `ms` passed.
  bool waitFor(const QString& expression, int ms);
  // A PNG of the page as it is drawn now.
  QByteArray screenshot();

 private:
  QJsonObject call(const QString& method, const QJsonObject& params = {});

  QTemporaryDir profile_;
  QProcess process_;
  std::unique_ptr<QWebSocket> socket_;
  int nextId_ = 1;
  QHash<int, QJsonObject> replies_;
};
