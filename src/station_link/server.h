#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "store/config/clock.h"
#include "store/config/shop_folder.h"
#include "store/language/language_file.h"

class Database;
class OperatorPrompt;
class StationLink;

// The server core: owns what runs for the whole life of the program (the database connection,
// the language in use, and, as they are built, the socket pool, the terminal table and the
// timers). The main window observes it and calls its operations; the headless server runs the
// same object without any window.
class Server : public QObject {
  Q_OBJECT

 public:
  struct Options {
    QString bundledLanguages;  // where the program's own language files are installed from
    bool listen = true;        // false for one-shot commands: the stations are loaded, no port opened
  };

  Server(ShopFolder shop, Clock& clock, OperatorPrompt& prompt, Options options, QObject* parent = nullptr);
  ~Server() override;

  // The start-up order; false (with the reason) when the server cannot run.
  bool start(QString* error);
  // The shutdown order once the operator confirmed: timers stopped, connections closed;
  // stopped() follows once the close notifications were handled (about a second at most).
  void shutdown();

  const ShopFolder& shop() const { return shop_; }
  Clock& clock() const { return clock_; }
  OperatorPrompt& prompt() const { return prompt_; }
  const Language& language() const { return language_; }
  Database& database() const { return *database_; }
  bool running() const { return running_; }
  StationLink& stationLink() const { return *link_; }

 Q_SIGNALS:
  void started();
  void stopped();

 private:
  ShopFolder shop_;
  Clock& clock_;
  OperatorPrompt& prompt_;
  Options options_;
  Language language_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<StationLink> link_;
  bool running_ = false;
};
