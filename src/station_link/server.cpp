#include "station_link/server.h"

#include "store/database/backup.h"
#include "store/database/backup_schedule.h"
#include "store/database/database.h"
#include "store/database/database_context.h"
#include "store/database/size_check.h"
#include "store/database/startup.h"
#include "store/prompt/operator_prompt.h"

Server::Server(ShopFolder shop, Clock& clock, OperatorPrompt& prompt, Options options, QObject* parent)
    : QObject(parent), shop_(std::move(shop)), clock_(clock), prompt_(prompt), options_(std::move(options)) {}

Server::~Server() = default;

bool Server::start(QString* error) {
  // 1. Languages and the texts of the windows.
  const QString idioma = language::prepareLanguages(shop_, options_.bundledLanguages);
  language_ = Language(shop_.languagesFolder(), idioma);

  // 7. The database: located, created when missing, opened (with repair) and upgraded.
  try {
    database_ = openShopDatabase(DatabaseContext{shop_, language_, clock_, prompt_});
  } catch (const DatabaseError& e) {
    if (error) *error = e.message();
    return false;
  }

  // 9. The large-database check (the main window shows frmaviso_bd when it is set) and the
  // automatic backup schedule.
  largeDatabase_ = size_check::Verificar_Tamanho_Banco(*database_, shop_);
  autoBackup_ = std::make_unique<AutoBackup>(*database_, shop_, clock_, prompt_);
  autoBackup_->start();

  running_ = true;
  Q_EMIT started();
  return true;
}

void Server::shutdown() {
  if (!running_) return;
  // 2. The backup offered at shutdown.
  backup::offerBackupAtShutdown(*database_, shop_, clock_, prompt_);
  // 3. The timers stop.
  autoBackup_->stop();
  running_ = false;
  Q_EMIT stopped();
}
