#include "station_link/server.h"

#include "store/config/regional_watch.h"
#include "store/database/database.h"
#include "store/database/schema.h"
#include "store/prompt/operator_prompt.h"

Server::Server(ShopFolder shop, Clock& clock, OperatorPrompt& prompt, Options options, QObject* parent)
    : QObject(parent),
      shop_(std::move(shop)),
      clock_(clock),
      prompt_(prompt),
      options_(std::move(options)),
      settings_(shop_),
      sounds_(std::make_unique<SilentSoundPlayer>(settings_, cache_)) {}

Server::~Server() = default;

bool Server::start(QString* error) {
  // 1. The start-up cache, the regional watch and the languages. The database rewrite of the
  //    stored money and date texts after a regional change plugs in here, as the watch's rewrite.
  if (!loadSettingsAndLanguages(RegionalRewrite{}, error)) return false;

  // 3. Timer intervals.
  timers_ = readTimerSettings(settings_);

  // 4. The information log switch.
  infoLogOn_ = applyInfoLogSwitch(settings_, infoLogOn_);

  // 7. The database.
  try {
    database_ = std::make_unique<Database>(settings_.databasePath());
    for (const schema::Table& t : schema::tables())
      if (!database_->tableExists(t.name)) database_->execScript(schema::createTableSql(t));
  } catch (const DatabaseError& e) {
    if (error) *error = e.message();
    return false;
  }

  // 11. The start-up cache once more, now that the database is ready.
  reloadSettings();

  running_ = true;
  Q_EMIT started();
  return true;
}

void Server::shutdown() {
  if (!running_) return;
  running_ = false;
  Q_EMIT stopped();
}

bool Server::loadSettingsAndLanguages(const RegionalRewrite& rewrite, QString* error) {
  cache_ = Carregar_Configuracoes(settings_);
  try {
    regional_ = Verificar_Config_Regional(settings_, options_.locale, rewrite);
  } catch (const std::exception& e) {
    // Nothing was recorded: the next start tries the rewrite again.
    if (error) *error = QStringLiteral("the stored amounts and dates could not follow the new regional settings: %1")
                            .arg(QString::fromStdString(e.what()));
    return false;
  }
  language_ = Language(shop_.languagesFolder(), language::prepareLanguages(shop_, options_.bundledLanguages));
  return true;
}

void Server::reloadSettings() { cache_ = Carregar_Configuracoes(settings_); }

void Server::renameDefaultNames(const QString& oldLanguage, const QString& newLanguage) {
  // The database rename of the default names (categories, customer groups, services, discount
  // reasons) from the old language's Config_regional texts to the new one's plugs in here.
  Q_UNUSED(oldLanguage);
  Q_UNUSED(newLanguage);
}

void Server::changeLanguage(const QString& fileName) {
  language_ = Language(shop_.languagesFolder(), fileName);
  Q_EMIT languageChanged();
}
