/*
 * Checks how image::items turns a Choice of five flags into the ordered files and pictures copied
 * from a station, each with its station folder key. It also checks the cp1252 deletion orders, the
 * bytes of the collect request, and how a picture's file name is taken from a station path.
 * describe flattens each item to file@folder, or ini:key@folder for a picture named by an INI key,
 * so whole lists compare as strings.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "station_link/image/image_items.h"
#include "station_link/wire/cp1252.h"

namespace {

// Day names from Sunday on; items makes one D_<day>.dat per entry, in this order.
const std::array<QString, 7> kDays = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terca"),
                                      QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                                      QStringLiteral("Sabado")};

// What an item list looks like in a line: the file (or the picture's key) and its folder key.
QStringList describe(const std::vector<image::Item>& items) {
  QStringList out;
  for (const image::Item& i : items)
    out << (i.picture ? i.picture->iniFile + u':' + i.picture->key : i.file) + u'@' + i.stationFolder;
  return out;
}

TEST(ImageItems, EveryChoiceInTheOrderItIsCopied) {
  image::Choice all{true, true, true, true, true};
  const QStringList got = describe(image::items(all, QStringLiteral("Portuguese.tcl"), kDays));
  QStringList want = {QStringLiteral("config_c.ini@Dir_Aplicativo"),
                      QStringLiteral("programas.ini@Dir_Aplicativo"),
                      QStringLiteral("Portuguese.tcl@Dir_Languages"),
                      QStringLiteral("config_c.ini:Figura@Dir_TelaPrincipal"),
                      QStringLiteral("config_c.ini:Caminho Tela_Reconexao_Padrao@Dir_TelaReconex\u00e3o"),
                      QStringLiteral("config_c.ini:Caminho Tela_Notificacao_Padrao@Dir_TelaNotifica\u00e7\u00e3o"),
                      QStringLiteral("config_c.ini:Caminho Tela_Pausa_Padrao@Dir_TelaPausa"),
                      QStringLiteral("Lista.ini@Dir_Aplicativo"),
                      QStringLiteral("Lista.ini:Caminho Fundo Secundario@Dir_TelaSecundaria")};
  // With every flag set the seven day files follow the pictures, and wt comes last.
  for (const QString& d : kDays) want << QStringLiteral("D_") + d + QStringLiteral(".dat@Dir_Sistema");
  want << QStringLiteral("wt@Dir_Sistema");
  EXPECT_EQ(got, want);

  // The pictures come only with their INI file; the shutdown files alone are the seven days.
  image::Choice noPictures{true, true, false, false, false};
  // The first two flags alone give config_c.ini, programas.ini, the language file and Lista.ini:
  // four items, no pictures.
  EXPECT_EQ(image::items(noPictures, QStringLiteral("x.tcl"), kDays).size(), 4u);
  // Without the first flag the config_c.ini pictures drop out with their INI file, leaving only
  // the seven day files, Sunday first.
  image::Choice shutdown{false, false, true, true, false};
  const QStringList days = describe(image::items(shutdown, QStringLiteral("x.tcl"), kDays));
  ASSERT_EQ(days.size(), 7);
  EXPECT_TRUE(days.front().startsWith(QStringLiteral("D_Domingo.dat")));
  // A default Choice, or the third flag alone, selects no files.
  EXPECT_FALSE(image::Choice{}.anyFiles());
  EXPECT_FALSE((image::Choice{false, false, true, false, false}).anyFiles());
}

TEST(ImageItems, DeletionOrdersAndTheCollectRequestAreTheWireBytes) {
  // With the first and third flags, items 0 to 2 are the plain files and the config_c.ini pictures
  // follow, so items[3] is the TelaPrincipal picture, whose deletion names the folder without its
  // Dir_ prefix.
  const auto items = image::items(image::Choice{true, false, true, false, false}, QStringLiteral("Portuguese.tcl"), kDays);
  EXPECT_EQ(items[0].deletion, QByteArray("<deletar>config_c.ini</deletar>"));
  EXPECT_EQ(items[3].deletion, QByteArray("<deletar>TelaPrincipal</deletar>"));
  EXPECT_EQ(items[4].deletion, QByteArray("<deletar>TelaReconex\xe3o</deletar>"));  // cp1252
  // The collect request copies the file under the same name into Dir_Imagem from the item's
  // station folder.
  EXPECT_EQ(image::collectRequest(items[0]),
            QByteArray("<Criar_Imagem></Criar_Imagem><Arq_Origem>config_c.ini</Arq_Origem><Arq_Destino>config_c.ini"
                       "</Arq_Destino><Dir_Arq_Dest>Dir_Imagem</Dir_Arq_Dest><Dir_Arq_Origem>Dir_Aplicativo"
                       "</Dir_Arq_Origem>"));
  EXPECT_TRUE(image::isPictureFolder(QStringLiteral("TelaNotifica\u00e7\u00e3o")));
  EXPECT_FALSE(image::isPictureFolder(QStringLiteral("Sistema")));
}

// A picture's name is what follows the last "\" of the station's path; a name that could
// leave the image folder is refused (nothing), an empty value gives no picture ("").
TEST(ImageItems, PictureNamesFromTheStationsPaths) {
  // Only the part after the last backslash counts, so the '..' in the middle of the third path is
  // accepted; a trailing backslash or a final '..', a '/' in the name, or a drive-relative 'C:'
  // path gives nullopt, while blank or null input gives an empty QString.
  const std::vector<std::pair<QString, std::optional<QString>>> cases = {
      {QStringLiteral("C:\\Cafe\\Telas\\fundo.jpg"), QStringLiteral("fundo.jpg")},
      {QStringLiteral("fundo.jpg"), QStringLiteral("fundo.jpg")},
      {QStringLiteral("C:\\a\\..\\b\\ok.png"), QStringLiteral("ok.png")},
      {QStringLiteral("  "), QString()},
      {QString(), QString()},
      {QStringLiteral("C:\\Cafe\\.."), std::nullopt},
      {QStringLiteral("C:\\Cafe\\../../escape.jpg"), std::nullopt},
      {QStringLiteral("C:\\Cafe\\sub/x.jpg"), std::nullopt},
      {QStringLiteral("C:\\Cafe\\"), std::nullopt},
      {QStringLiteral("C:fundo.jpg"), std::nullopt},
  };
  for (const auto& [path, want] : cases) EXPECT_EQ(image::pictureFileName(path), want) << path.toStdString();
}

}  // namespace
