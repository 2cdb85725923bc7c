#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "charging/pricing/price_walk.h"
#include "charging/tariffs/tariff_day_cache.h"
#include "charging/tariffs/tariff_folder.h"
#include "store/config/clock.h"
#include "store/config/regional.h"
#include "store/config/regional_watch.h"
#include "store/config/settings.h"
#include "store/config/settings_cache.h"
#include "store/config/shop_folder.h"
#include "store/language/language_file.h"
#include "store/operators/password_hash.h"
#include "store/sound/sound_player.h"

class AutoBackup;
class CashRegister;
class RechargeRunner;
class DataRequests;
class Database;
class OperatorFiles;
class OperatorPrompt;
class OperatorSession;
class RechargeRunner;
class StartupDialogs;
class StationLink;
class StationSessions;

// The server core: owns what runs for the whole life of the program (the database connection,
// the language in use, and, as they are built, the socket pool, the terminal table and the
// timers). The main window observes it and calls its operations; the headless server runs the
// same object without any window.
class Server : public QObject {
  Q_OBJECT

 public:
  struct Options {
    QString bundledLanguages;  // where the program's own language files are installed from
    QLocale locale = QLocale::system();  // the regional conventions the regional watch follows
    // The work of an operator password hash (tests hand in the minimum).
    password_hash::Cost passwordCost = password_hash::Cost::interactive();
    bool listen = true;  // false for one-shot commands: the stations are loaded, no port opened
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
  const Settings& settings() const { return settings_; }
  const SettingsCache& cache() const { return cache_; }
  const RegionalFormat& regional() const { return regional_; }
  const TimerSettings& timers() const { return timers_; }
  // The shop's sounds; silent until the windowed program hands in its audio output.
  SoundPlayer& sounds() const { return *sounds_; }
  void setSoundPlayer(std::unique_ptr<SoundPlayer> player) { sounds_ = std::move(player); }

  // After the settings dialog is confirmed: the start-up cache is read again.
  void reloadSettings();
  // After a change of language in config.ini: the default names stored in the database follow.
  void renameDefaultNames(const QString& oldLanguage, const QString& newLanguage);
  // The language in use becomes `fileName` (already in config.ini); windows translate again.
  void changeLanguage(const QString& fileName);
  Database& database() const { return *database_; }
  OperatorSession& operators() const { return *operators_; }
  CashRegister& cash() const { return *cash_; }
  // The windows of the login and the register opening at start-up (default: none, logged).
  void setStartupDialogs(StartupDialogs* dialogs) { startupDialogs_ = dialogs; }
  bool running() const { return running_; }
  // The database is large and the warning frmaviso_bd is due (found at start-up).
  bool largeDatabaseWarning() const { return largeDatabase_; }
  // The automatic backup (timer temp_backup); its signals drive the window frmbackup_auto.
  AutoBackup& autoBackup() const { return *autoBackup_; }
  StationLink& stationLink() const { return *link_; }
  // The shop's tariff files under the names of the language and date order in use.
  TariffFolder tariffs() const;
  // The days of a walk from `start` for the service, from tariff sets kept in memory until
  // revokeTariffs (for questions asked every tick; docs/pricing.md).
  pricing::DaySource tariffDays(const QString& service, const QDate& start);
  // After tariffs or the settings their names depend on changed: InfTarifa.ini goes (every
  // station's copy is stale) and the connected stations drop their files.
  void revokeTariffs();
  // The customer's discount on terminal time (group + mileage), 0 for no customer.
  double customerDiscount(const QString& nome) const;
  // The stations' data requests (ValidarCodigo, InserirLog …), answered once the server runs.
  DataRequests& dataRequests() const { return *dataRequests_; }
  // The sessions: release, pause, disconnect, transfer, the session clock, the finished
  // connections and the supervision of the links.
  StationSessions& sessions() const { return *sessions_; }
  // The automatic recharge rules, run at start-up, at midnight and at their times of day.
  RechargeRunner& recharge() const { return *recharge_; }

 Q_SIGNALS:
  void started();
  void stopped();
  void languageChanged();

 private:
  bool loadSettingsAndLanguages(QString* error);
  void startDataRequests();
  void startSessions();

  ShopFolder shop_;
  Clock& clock_;
  OperatorPrompt& prompt_;
  Options options_;
  Settings settings_;
  SettingsCache cache_;
  RegionalFormat regional_;
  TimerSettings timers_;
  std::unique_ptr<SoundPlayer> sounds_;
  Language language_;
  mutable std::optional<TariffNames> tariffNames_;  // of language_, forgotten when it changes
  TariffDayCache tariffDays_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<OperatorFiles> operatorFiles_;
  std::unique_ptr<OperatorSession> operators_;
  std::unique_ptr<CashRegister> cash_;
  std::unique_ptr<StartupDialogs> unattendedStartup_;
  StartupDialogs* startupDialogs_ = nullptr;
  std::unique_ptr<AutoBackup> autoBackup_;
  bool largeDatabase_ = false;
  std::unique_ptr<StationLink> link_;
  std::unique_ptr<DataRequests> dataRequests_;
  std::unique_ptr<StationSessions> sessions_;
  std::unique_ptr<RechargeRunner> recharge_;  // queues its work in the sessions' timed credits
  bool running_ = false;
};
