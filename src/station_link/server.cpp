#include "station_link/server.h"

#include <QFile>
#include <cstdio>

#include "charging/auto_recharge/recharge_runner.h"
#include "charging/discounts/customer_discount.h"
#include "charging/discounts/discount_cache.h"
#include "charging/discounts/discounts.h"
#include "charging/packages/package_validity.h"
#include "charging/tariffs/tariff_records.h"
#include "station_link/tariff_session_pricing.h"
#include "store/cash/cash_register.h"
#include "store/customers/customer_blocks.h"
#include "store/config/regional_watch.h"
#include "store/database/backup.h"
#include "store/database/backup_schedule.h"
#include "station_link/data_requests/data_requests.h"
#include "station_link/station_link.h"
#include "station_link/station_sessions.h"
#include "sessions/blocked_hours.h"
#include "sessions/session_control.h"
#include "sessions/session_clock.h"
#include "sessions/session_transfer.h"
#include "sessions/timed_credit_queue.h"
#include "station_link/data_requests/code_validation.h"
#include "store/database/database.h"
#include "store/database/database_context.h"
#include "store/database/regional_rewrite.h"
#include "store/database/size_check.h"
#include "store/database/startup.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/operators/startup_steps.h"
#include "store/prompt/operator_prompt.h"

namespace {

// The blocked hours of the shop's Ide_<day>.dat files, read at each question.
std::shared_ptr<BlockedHours> blockedHoursOf(const Server& server) {
  return std::make_shared<BlockedHours>(
      [&server] { return server.tariffs(); }, server.clock(),
      BlockedHours::fromDatabase(server.database(), server.regional(), server.clock()),
      [&server] { return server.settings().defaultCustomerGroup(); });
}

}  // namespace

Server::Server(ShopFolder shop, Clock& clock, OperatorPrompt& prompt, Options options, QObject* parent)
    : QObject(parent),
      shop_(std::move(shop)),
      clock_(clock),
      prompt_(prompt),
      options_(std::move(options)),
      settings_(shop_),
      sounds_(std::make_unique<SilentSoundPlayer>(settings_, cache_)),
      link_(std::make_unique<StationLink>(shop_, clock_, prompt_, this)) {
  link_->setSoundOutput([this](Sound sound) { sounds_->play(sound); });
}

Server::~Server() = default;

bool Server::start(QString* error) {
  // 1. The start-up cache, the regional watch (with the rewrite of the stored money and date
  //    texts) and the languages.
  if (!loadSettingsAndLanguages(error)) return false;

  // 2. Cash options: the blind count is recorded as off when nothing says otherwise.
  if (settings_.read(QStringLiteral("Valor Caixa"), QStringLiteral("Ativo")).isEmpty())
    settings_.write(QStringLiteral("Valor Caixa"), QStringLiteral("Ativo"), QStringLiteral("0"));

  // 3. Timer intervals.
  timers_ = readTimerSettings(settings_);

  // 4. The information log switch.
  link_->readLogSwitch();

  // 6. The operator logs in; the shift is checked.
  if (!startupDialogs_) {
    unattendedStartup_ = std::make_unique<UnattendedStartup>([](const QString& line) {
      std::printf("[start-up] %s\n", qPrintable(line));
      std::fflush(stdout);
    });
    startupDialogs_ = unattendedStartup_.get();
  }
  operatorFiles_ = std::make_unique<OperatorFiles>(shop_.systemFolder(), options_.passwordCost);
  operators_ = std::make_unique<OperatorSession>(*operatorFiles_, shop_, clock_, language_, regional_);
  if (!startup::operatorLogin(*operators_, *startupDialogs_)) {
    if (error) *error = QStringLiteral("no operator logged in");
    return false;
  }
  if (startupDialogs_->stopped()) {
    if (error) *error = QStringLiteral("the start-up was stopped");
    return false;
  }
  link_->setActivityLog([this] { return operators_->name(); },
                        [this](const QString& text) { operators_->Registrar_Atividade(text); });

  // 7. The database: located, created when missing, opened (with repair) and upgraded.
  try {
    database_ = openShopDatabase(DatabaseContext{shop_, language_, clock_, prompt_});
  } catch (const DatabaseError& e) {
    if (error) *error = e.message();
    return false;
  }
  link_->attach(language_, *database_);
  link_->loadSettings(regional_);
  // Tariff files of the older single-service layout become one file per service.
  tariff::convertSingleServiceFiles(shop_.root(), tariffs().names());
  link_->setFileSaveInterval(timers_.sessionClockMs);

  // 8. Server.inf for the stations' installer.
  link_->writeServerInf();

  // 9. The large-database check (the main window shows frmaviso_bd when it is set), the
  //    automatic backup schedule, and the cash register, opened when the last one was closed.
  largeDatabase_ = size_check::Verificar_Tamanho_Banco(*database_, shop_);
  autoBackup_ = std::make_unique<AutoBackup>(*database_, shop_, clock_, prompt_);
  autoBackup_->start();
  cash_ = std::make_unique<CashRegister>(*database_, clock_, regional_);
  // A one-shot command (no port opened, e.g. preparing the stations) opens no register as a side
  // effect: the first real start asks for the opening amount.
  if (options_.listen) startup::openRegisterIfNeeded(*cash_, *startupDialogs_, *operators_, language_);
  if (startupDialogs_->stopped()) {
    if (error) *error = QStringLiteral("the start-up was stopped");
    return false;
  }
  // Sold packages past the first end after their sale are deleted (a failure waits for the next
  // start; a package past its end is never valid meanwhile).
  try {
    packages::Expirar_Pacotes(*database_, clock_.now(), tariffs().names().days);
  } catch (const DatabaseError&) {
  }

  // 10. Iniciar_Servidor: the terminals loaded, the port opened; the stations' data requests
  //     are answered from then on.
  link_->setBlockedHours([blocked = blockedHoursOf(*this)](const QString& customer) { return blocked->block(customer); });
  startDataRequests();
  link_->setListeningWanted(options_.listen);
  link_->Iniciar_Servidor();
  startSessions();
  // The automatic recharge rules: due rules run now, timed ones wait in Temp_Terminal's queue,
  // and the runner is its midnight job.
  recharge_ = std::make_unique<RechargeRunner>(
      *database_, settings_, language_, prompt_, *operators_, sessions_->timedCredits(), [this] {
        return auto_recharge::Context{clock_.today(), tariffs().names().days, regional_,
                                      settings_.read(QStringLiteral("Recarga Automatica"), QStringLiteral("Pos_Pago")) ==
                                          QStringLiteral("1")};
      });
  recharge_->start();

  // 11. The start-up cache once more, now that the database is ready.
  reloadSettings();

  running_ = true;
  Q_EMIT started();
  return true;
}

void Server::shutdown() {
  // Once only, even when a second request arrives while the backup question is open.
  if (!running_) return;
  running_ = false;
  // 1. No new station is greeted while the server stops.
  link_->pool().StopListening();
  // 2. The backup offered at shutdown.
  backup::offerBackupAtShutdown(*database_, shop_, clock_, prompt_);
  // 3. The timers stop.
  autoBackup_->stop();
  sessions_->stop();
  if (operators_) operators_->Registrar_Atividade(language_.text(QStringLiteral("Frmsenha_adm"), QStringLiteral("String3")));
  // 4. - 5. Every station connection closed, then the close notifications handled.
  link_->Fechar_Sockets([this] { Q_EMIT stopped(); });
}

bool Server::loadSettingsAndLanguages(QString* error) {
  cache_ = Carregar_Configuracoes(settings_);
  // The watch runs before the database is opened for the day: the rewrite takes a connection of
  // its own and records in the database the conventions its texts are in.
  const RegionalRewrite rewrite = databaseRegionalRewrite(settings_);
  try {
    regional_ = Verificar_Config_Regional(settings_, options_.locale, rewrite);
  } catch (const std::exception& e) {
    // Nothing was recorded: the next start tries the rewrite again.
    if (error) *error = QStringLiteral("the stored amounts and dates could not follow the new regional settings: %1")
                            .arg(QString::fromStdString(e.what()));
    return false;
  }
  language_ = Language(shop_.languagesFolder(), language::prepareLanguages(shop_, options_.bundledLanguages));
  tariffNames_.reset();
  return true;
}

void Server::startDataRequests() {
  ValidationHooks hooks;
  hooks.registerOpen = [this] {
    try {
      cash_->Ler_Caixa_Atual();
      return cash_->Caixa_Aberto_Atual();
    } catch (const DatabaseError&) {
      return false;
    }
  };
  hooks.maintenanceRunning = [this] { return autoBackup_->running(); };
  hooks.authorisedOnly = [this] {
    return settings_.read(QStringLiteral("Bloquear Conexão"), QStringLiteral("Ativo")) == QStringLiteral("1");
  };
  // The debt limit of the customer's group, with [Bloqueio Clientes] Ativo.
  hooks.debtAboveLimit = [this](const QString& name) {
    try {
      return customers::debtAboveLimit(*database_, settings_, name);
    } catch (const DatabaseError&) {
      return false;
    }
  };
  // A station's own login inside an age rule's hours, unless the operator released it (<bloqid>).
  hooks.ageBlocked = [blocked = blockedHoursOf(*this)](const QString& name, bool hoursReleased) {
    return !hoursReleased && blocked->ageBlockedNow(name);
  };
  dataRequests_ = std::make_unique<DataRequests>(*link_, *database_, clock_, shop_, std::move(hooks));
  dataRequests_->setAnswerLimit(timers_.answerLimit);
  dataRequests_->setCurrentRegister([this] { return cash_->current(); });
  connect(link_.get(), &StationLink::dataRequestReceived, this,
          [this](int socket, const QByteArray& request) { dataRequests_->handle(socket, request); });
}

TariffFolder Server::tariffs() const {
  // The names are eleven texts of the language: looked up once per language and date order.
  if (!tariffNames_ || tariffNames_->dayFirst != regional_.dayFirst)
    tariffNames_ = TariffNames::fromLanguage(language_, regional_.dayFirst);
  return TariffFolder(shop_.root(), *tariffNames_);
}

pricing::DaySource Server::tariffDays(const QString& service, const QDate& start) {
  return tariffDays_.days(tariffs(), service, start);
}

void Server::revokeTariffs() {
  tariffDays_.forget();
  link_->fileTransfers().dropTariffRecords();
  link_->EnviarDeletarTarifas();
}

double Server::customerDiscount(const QString& nome) const {
  if (!database_) return 0;
  const discounts::MileagePeriod period{settings_.read(QStringLiteral("Milhagem"), QStringLiteral("Sistema")),
                                        clock_.today()};
  return discounts::customerDiscount(*database_, nome, period, regional_);
}

void Server::startSessions() {
  sessions_ = std::make_unique<StationSessions>(
      *link_, StationSessions::Services{*database_, clock_, prompt_, *operators_, *operators_, language_, shop_}, this);
  sessions_->setPricing(std::make_unique<TariffSessionPricing>(
      TariffSessionPricing::Sources{[this] { return tariffs(); },
                                    [this](const QString& service, const QDate& start) { return tariffDays(service, start); },
                                    [this](const QString& name) { return customerDiscount(name); }},
      clock_));
  ReleaseChecks checks;
  checks.debtAboveLimit = [this](const QString& name) {
    try {
      return customers::debtAboveLimit(*database_, settings_, name);
    } catch (const DatabaseError&) {
      return false;
    }
  };
  // The customer's or code's package valid now: no credit needed, and the station is told.
  auto package = [this](const QString& name, const QString& code) {
    try {
      return packages::activePackage(*database_, name, code, clock_.now(), tariffs().names().days);
    } catch (const DatabaseError&) {
      return std::optional<packages::Period>();
    }
  };
  checks.packageActive = [package](const QString& name, const QString& code) { return package(name, code).has_value(); };
  checks.packageFragment = [package](const QString& name, const QString& code) {
    const auto valid = package(name, code);
    return valid ? packages::stationFragment(valid) : QString();
  };
  const auto blocked = blockedHoursOf(*this);
  checks.insideBlockedHours = [blocked](const QString& name) { return blocked->blockedNow(name); };
  checks.blockedHoursBlock = [blocked](const QString& name) { return blocked->block(name); };
  sessions_->control().setChecks(std::move(checks));
  sessions_->control().setMaintenanceRunning([this] { return autoBackup_->running(); });
  // [Auto Transf] Ativo: a code typed at a second terminal brings its running use along.
  dataRequests_->hooks().automaticTransfer = [this](const QString&, int, int) {
    return settings_.read(QStringLiteral("Auto Transf"), QStringLiteral("Ativo")) == QStringLiteral("1") &&
           !sessions_->transfer().running();
  };
  dataRequests_->setTransfer([this](int from, int to) { sessions_->transfer().start(from, to, false); });
  // Special customers (a group discount of 100 %) leave tab_terminando; their discount is read
  // through a cache as the forecast's is, asked only of the rows about to be shown.
  auto groupDiscounts = std::make_shared<DiscountCache>(
      [this](const QString& name) {
        try {
          return discounts::groupDiscount(*database_, name, regional_);
        } catch (const DatabaseError&) {
          return 0.0;
        }
      },
      clock_);
  sessions_->sessionClock().setSpecialCustomer([groupDiscounts](const QString& name) {
    return !name.isEmpty() && name != QStringLiteral("-") && groupDiscounts->of(name) >= 100;
  });
  sessions_->sessionClock().setSpecialScreenSound([this] { sounds_->play(Sound::Notification); });
  sessions_->start(timers_);
}

void Server::reloadSettings() {
  cache_ = Carregar_Configuracoes(settings_);
  link_->loadSettings(regional_);
}

void Server::renameDefaultNames(const QString& oldLanguage, const QString& newLanguage) {
  ::renameDefaultNames(*database_, Language(shop_.languagesFolder(), oldLanguage),
                       Language(shop_.languagesFolder(), newLanguage));
}

void Server::changeLanguage(const QString& fileName) {
  language_ = Language(shop_.languagesFolder(), fileName);
  tariffNames_.reset();
  link_->terminals().changeTexts(StateTexts::load(language_));
  link_->grid().Atualizar_Tabela(link_->terminals(), regional_);
  link_->grid().setCaptions(language_);
  if (sessions_)
    sessions_->sessionClock().setNoForecastText(language_.text(QStringLiteral("frmprincipal_adm"), QStringLiteral("String5")));
  link_->loadSettings(regional_);  // the texts the link keeps, and the tariff file names
  link_->announceLanguage();
  Q_EMIT languageChanged();
}
