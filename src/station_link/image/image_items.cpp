#include "station_link/image/image_items.h"

#include "station_link/file_transfer/transfer_messages.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"

namespace image {

namespace {

const QString kApplication = QStringLiteral("Dir_Aplicativo");
const QString kSystem = QStringLiteral("Dir_Sistema");
const QString kSettingsSection = QStringLiteral("Configura\u00e7\u00f5es");

QByteArray deletionOf(const QString& name) { return wire::wrap("deletar", cp1252::encode(name)); }

Item file(const QString& name, const QString& folderKey) { return Item{name, folderKey, deletionOf(name), std::nullopt}; }

// A picture: its folder on the station is "Dir_" + folder, and the folder is what is deleted.
Item picture(const QString& folder, const QString& iniFile, const QString& key) {
  return Item{QString(), QStringLiteral("Dir_") + folder, deletionOf(folder), PictureSource{iniFile, key}};
}

const QString kMainScreen = QStringLiteral("TelaPrincipal");
const QString kReconnectScreen = QStringLiteral("TelaReconex\u00e3o");
const QString kNoticeScreen = QStringLiteral("TelaNotifica\u00e7\u00e3o");
const QString kPauseScreen = QStringLiteral("TelaPausa");
const QString kSecondScreen = QStringLiteral("TelaSecundaria");

}  // namespace

std::vector<Item> items(const Choice& choice, const QString& languageFile, const std::array<QString, 7>& days) {
  std::vector<Item> out;
  const QString config = QStringLiteral("config_c.ini");
  const QString list = QStringLiteral("Lista.ini");
  if (choice.config) {
    out.push_back(file(config, kApplication));
    out.push_back(file(QStringLiteral("programas.ini"), kApplication));
    out.push_back(file(languageFile, QStringLiteral("Dir_Languages")));
    if (choice.pictures) {
      out.push_back(picture(kMainScreen, config, QStringLiteral("Figura")));
      out.push_back(picture(kReconnectScreen, config, QStringLiteral("Caminho Tela_Reconexao_Padrao")));
      out.push_back(picture(kNoticeScreen, config, QStringLiteral("Caminho Tela_Notificacao_Padrao")));
      out.push_back(picture(kPauseScreen, config, QStringLiteral("Caminho Tela_Pausa_Padrao")));
    }
  }
  if (choice.list) {
    out.push_back(file(list, kApplication));
    if (choice.pictures) out.push_back(picture(kSecondScreen, list, QStringLiteral("Caminho Fundo Secundario")));
  }
  if (choice.shutdown)
    for (const QString& day : days) out.push_back(file(QStringLiteral("D_") + day + QStringLiteral(".dat"), kSystem));
  if (choice.password) out.push_back(file(QStringLiteral("wt"), kSystem));
  return out;
}

QByteArray collectRequest(const Item& item) {
  const QByteArray name = cp1252::encode(item.file);
  return "<Criar_Imagem></Criar_Imagem>" + wire::wrap("Arq_Origem", name) + wire::wrap("Arq_Destino", name) +
         wire::wrap("Dir_Arq_Dest", "Dir_Imagem") + wire::wrap("Dir_Arq_Origem", cp1252::encode(item.stationFolder));
}

std::optional<QString> pictureFileName(const QString& stationPath) {
  const QString path = stationPath.trimmed();
  if (path.isEmpty()) return QString();
  const QString name = path.mid(path.lastIndexOf(u'\\') + 1);
  if (!transfer::plainFileName(name)) return std::nullopt;
  return name;
}

bool isPictureFolder(const QString& name) {
  for (const QString& folder : {kMainScreen, kReconnectScreen, kNoticeScreen, kPauseScreen, kSecondScreen})
    if (name == folder) return true;
  return false;
}

const QString& settingsSection() { return kSettingsSection; }

}  // namespace image
