#include "station_link/server.h"

#include "store/database/database.h"
#include "store/database/schema.h"
#include "store/prompt/operator_prompt.h"

Server::Server(ShopFolder shop, Clock& clock, OperatorPrompt& prompt, Options options, QObject* parent)
    : QObject(parent), shop_(std::move(shop)), clock_(clock), prompt_(prompt), options_(std::move(options)) {}

Server::~Server() = default;

bool Server::start(QString* error) {
  // 1. Languages and the texts of the windows.
  const QString idioma = language::prepareLanguages(shop_, options_.bundledLanguages);
  language_ = Language(shop_.languagesFolder(), idioma);

  // 7. The database.
  try {
    database_ = std::make_unique<Database>(shop_.file(QStringLiteral("Cronoleta.db")));
    for (const schema::Table& t : schema::tables())
      if (!database_->tableExists(t.name)) database_->execScript(schema::createTableSql(t));
  } catch (const DatabaseError& e) {
    if (error) *error = e.message();
    return false;
  }

  running_ = true;
  Q_EMIT started();
  return true;
}

void Server::shutdown() {
  if (!running_) return;
  running_ = false;
  Q_EMIT stopped();
}
