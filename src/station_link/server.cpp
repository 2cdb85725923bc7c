#include "station_link/server.h"

#include <cstdio>

#include "store/cash/cash_register.h"
#include "store/cash/stored_text.h"
#include "store/database/database.h"
#include "store/database/schema.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/operators/startup_steps.h"
#include "store/prompt/operator_prompt.h"

Server::Server(ShopFolder shop, Clock& clock, OperatorPrompt& prompt, Options options, QObject* parent)
    : QObject(parent), shop_(std::move(shop)), clock_(clock), prompt_(prompt), options_(std::move(options)) {}

Server::~Server() = default;

bool Server::start(QString* error) {
  // 1. Languages and the texts of the windows.
  const QString idioma = language::prepareLanguages(shop_, options_.bundledLanguages);
  language_ = Language(shop_.languagesFolder(), idioma);
  const RegionalFormat regional = stored::regionalFromConfig(shop_.configIni());

  // 6. The operator logs in; the shift is checked.
  if (!startupDialogs_) {
    unattendedStartup_ = std::make_unique<UnattendedStartup>([](const QString& line) {
      std::printf("[start-up] %s\n", qPrintable(line));
      std::fflush(stdout);
    });
    startupDialogs_ = unattendedStartup_.get();
  }
  operatorFiles_ = std::make_unique<OperatorFiles>(shop_.systemFolder(), options_.passwordCost);
  operators_ = std::make_unique<OperatorSession>(*operatorFiles_, shop_, clock_, language_, regional);
  if (!startup::operatorLogin(*operators_, *startupDialogs_)) {
    if (error) *error = QStringLiteral("no operator logged in");
    return false;
  }

  // 7. The database.
  try {
    database_ = std::make_unique<Database>(shop_.file(QStringLiteral("Cronoleta.db")));
    for (const schema::Table& t : schema::tables())
      if (!database_->tableExists(t.name)) database_->execScript(schema::createTableSql(t));
  } catch (const DatabaseError& e) {
    if (error) *error = e.message();
    return false;
  }

  // 9. The cash register is opened when the last one was closed.
  cash_ = std::make_unique<CashRegister>(*database_, clock_, regional);
  startup::openRegisterIfNeeded(*cash_, *startupDialogs_);

  running_ = true;
  Q_EMIT started();
  return true;
}

void Server::shutdown() {
  if (!running_) return;
  running_ = false;
  if (operators_) operators_->Registrar_Atividade(language_.text(QStringLiteral("Frmsenha_adm"), QStringLiteral("String3")));
  Q_EMIT stopped();
}
