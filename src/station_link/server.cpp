#include "station_link/server.h"

#include "station_link/station_link.h"
#include "store/database/database.h"
#include "store/database/schema.h"
#include "store/prompt/operator_prompt.h"

Server::Server(ShopFolder shop, Clock& clock, OperatorPrompt& prompt, Options options, QObject* parent)
    : QObject(parent), shop_(std::move(shop)), clock_(clock), prompt_(prompt), options_(std::move(options)),
      link_(std::make_unique<StationLink>(shop_, clock_, prompt_, this)) {}

Server::~Server() = default;

bool Server::start(QString* error) {
  // 1. Languages and the texts of the windows.
  const QString idioma = language::prepareLanguages(shop_, options_.bundledLanguages);
  language_ = Language(shop_.languagesFolder(), idioma);

  // 4. The information log switch.
  link_->readLogSwitch();

  // 7. The database.
  try {
    database_ = std::make_unique<Database>(shop_.file(QStringLiteral("Cronoleta.db")));
    for (const schema::Table& t : schema::tables())
      if (!database_->tableExists(t.name)) database_->execScript(schema::createTableSql(t));
  } catch (const DatabaseError& e) {
    if (error) *error = e.message();
    return false;
  }
  link_->attach(language_, *database_);
  link_->loadSettings();

  // 8. Server.inf for the stations' installer.
  link_->writeServerInf();

  // 10. Iniciar_Servidor: the terminals loaded, the port opened.
  link_->setListeningWanted(options_.listen);
  link_->Iniciar_Servidor();

  running_ = true;
  Q_EMIT started();
  return true;
}

void Server::shutdown() {
  if (!running_) return;
  running_ = false;
  // 4. - 5. Every station connection closed, then the close notifications handled.
  link_->Fechar_Sockets([this] { Q_EMIT stopped(); });
}
