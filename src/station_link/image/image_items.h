#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// What a station image holds and how each piece travels: the files of a station's set-up
// copied from one station (the origin) to others, in a fixed order.
namespace image {

// The parts of the set-up the operator chose to copy.
struct Choice {
  bool config = false;    // config_c.ini, programas.ini and the station's language file
  bool list = false;      // Lista.ini
  bool pictures = false;  // the screen pictures named in those files
  bool shutdown = false;  // the seven per-day shutdown files
  bool password = false;  // wt
  bool anyFiles() const { return config || list || shutdown || password; }
};

// A picture named in a collected INI file: key `key` of section "Configurações" of `iniFile`.
struct PictureSource {
  QString iniFile;
  QString key;
};

// One piece of the image. A picture's file name is known only once its INI file arrived.
struct Item {
  QString file;           // the name in the image folder and on the station
  QString stationFolder;  // the folder key on the station ("Dir_Aplicativo" …)
  QByteArray deletion;    // what a destination is told to delete before the new copy arrives
  std::optional<PictureSource> picture;
};

// The items of a choice, in the order they are collected and distributed. `languageFile` is
// the server's language file name, `days` the seven day names of the language.
std::vector<Item> items(const Choice& choice, const QString& languageFile, const std::array<QString, 7>& days);

// "<Criar_Imagem></Criar_Imagem><Arq_Origem>F</Arq_Origem><Arq_Destino>F</Arq_Destino>
// <Dir_Arq_Dest>Dir_Imagem</Dir_Arq_Dest><Dir_Arq_Origem>KEY</Dir_Arq_Origem>"
QByteArray collectRequest(const Item& item);
inline const QByteArray kReload = "<atualizar_cliente></atualizar_cliente>";

// The file name of a picture path on a station: what follows its last "\". Empty when the
// value is empty; nothing when the name could reach outside the image folder ("..", "/", a
// drive) and must be skipped.
std::optional<QString> pictureFileName(const QString& stationPath);

// The picture folders a destination empties on "<deletar>NAME</deletar>" (the folder keys
// without their "Dir_" prefix).
bool isPictureFolder(const QString& name);

// The section of the collected INI files that names the pictures ("Configurações").
const QString& settingsSection();

// The stop-and-wait packet size of an image copy, both directions (docs/protocol.md explains
// the choice).
inline constexpr int kPacketSize = 32768;

}  // namespace image
