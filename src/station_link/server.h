#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "store/config/clock.h"
#include "store/config/shop_folder.h"
#include "store/language/language_file.h"

class AutoBackup;
class Database;
class OperatorPrompt;

// The server core: owns what runs for the whole life of the program (the database connection,
// the language in use, and, as they are built, the socket pool, the terminal table and the
// timers). The main window observes it and calls its operations; the headless server runs the
// same object without any window.
class Server : public QObject {
  Q_OBJECT

 public:
  struct Options {
    QString bundledLanguages;  // where the program's own language files are installed from
  };

  Server(ShopFolder shop, Clock& clock, OperatorPrompt& prompt, Options options, QObject* parent = nullptr);
  ~Server() override;

  // The start-up order; false (with the reason) when the server cannot run.
  bool start(QString* error);
  // The shutdown order once the operator confirmed: timers stopped, connections closed.
  void shutdown();

  const ShopFolder& shop() const { return shop_; }
  Clock& clock() const { return clock_; }
  OperatorPrompt& prompt() const { return prompt_; }
  const Language& language() const { return language_; }
  Database& database() const { return *database_; }
  bool running() const { return running_; }
  // The database is large and the warning frmaviso_bd is due (found at start-up).
  bool largeDatabaseWarning() const { return largeDatabase_; }
  // The automatic backup (timer temp_backup); its signals drive the window frmbackup_auto.
  AutoBackup& autoBackup() const { return *autoBackup_; }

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
  std::unique_ptr<AutoBackup> autoBackup_;
  bool largeDatabase_ = false;
  bool running_ = false;
};
