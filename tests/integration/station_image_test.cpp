#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "charging/tariffs/tariff_names.h"
#include "integration/station_link_fixture.h"
#include "station_link/image/station_image.h"
#include "store/language/language_file.h"

namespace {

const QString kSection = QStringLiteral("frmimagem");

QByteArray noise(int size, quint32 seed) {
  QByteArray b(size, '\0');
  QRandomGenerator g(seed);
  for (char& c : b) c = char(g.bounded(256));
  return b;
}

void put(const QString& folder, const QString& relative, const QByteArray& content) {
  const QString path = QDir(folder).filePath(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

QByteArray contentOf(const QString& folder, const QString& relative) {
  QFile f(QDir(folder).filePath(relative));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool exists(const QString& folder, const QString& relative) { return QFileInfo::exists(QDir(folder).filePath(relative)); }

class StationImageTest : public StationLinkFixture {
 protected:
  void SetUp() override {
    StationLinkFixture::SetUp();
    startServer(4);
    prompt.clear();
    image = std::make_unique<StationImage>(*server);
    image->setTiming({2000, 50, 50, 50});
    QObject::connect(image.get(), &StationImage::status, image.get(), [this](const QString& s) { statuses << s; });
    QObject::connect(image.get(), &StationImage::destinationDone, image.get(),
                     [this](int t, bool ok) { done.emplace_back(t, ok); });
    QObject::connect(image.get(), &StationImage::finished, image.get(), [this] { ++finished; });
    days = TariffNames::fromLanguage(server->language(), true).days;
  }
  void TearDown() override { image.reset(); }

  // A reference station on terminal t (address 127.0.0.11 + t), greeted and bound.
  std::unique_ptr<StationProcess> station(int t) {
    auto st = std::make_unique<StationProcess>(port, QStringLiteral("127.0.0.%1").arg(11 + t));
    EXPECT_TRUE(st->waitFor(QStringLiteral("station=0%1").arg(t + 1)));
    EXPECT_TRUE(waitUntil([&] { return image->linkUp(t); }));
    return st;
  }
  QString text(const char* key) { return server->language().text(kSection, QString::fromLatin1(key)); }  // language-keys: dynamic
  QString nameOf(int t) { return record(t).Identificacao; }
  bool copy(int origin, int destination, const image::Choice& choice, int ms = 60000) {
    const int before = finished;
    if (!image->apply(origin, destination, choice)) return false;
    return waitUntil([&] { return finished > before; }, ms);
  }
  // The set-up of a station that names its pictures with `figura` (main screen) and a pause
  // picture, with one list file, the day files and the password file.
  QStringList setUp(const QString& folder, const QString& figura) {
    const QString language = server->language().fileName();
    put(folder, QStringLiteral("config_c.ini"),
        (QStringLiteral("[Configura\u00e7\u00f5es]\nFigura=") + figura +
         QStringLiteral("\nCaminho Tela_Pausa_Padrao=C:\\Cafe\\pausa.png\nCaminho Tela_Reconexao_Padrao=\n"))
            .toUtf8());
    put(folder, QStringLiteral("programas.ini"), "[Programas]\nJogo=C:\\Jogos\\jogo.exe\n");
    put(folder, QStringLiteral("Languages/") + language, "[Funcoes]\nString1=\"Segunda\"\n");
    put(folder, QStringLiteral("TelaPrincipal/fundo.jpg"), noise(300000, 1));
    put(folder, QStringLiteral("TelaPausa/pausa.png"), noise(20000, 2));
    put(folder, QStringLiteral("Lista.ini"), "[Configura\xc3\xa7\xc3\xb5" "es]\nCaminho Fundo Secundario=\n");
    put(folder, QStringLiteral("Sistema/wt"), noise(64, 3));
    QStringList files = {QStringLiteral("config_c.ini"), QStringLiteral("programas.ini"), QStringLiteral("Languages/") + language,
                         QStringLiteral("TelaPausa/pausa.png"), QStringLiteral("Lista.ini"), QStringLiteral("Sistema/wt")};
    if (!figura.isEmpty()) files << QStringLiteral("TelaPrincipal/fundo.jpg");
    for (const QString& d : days) {
      put(folder, QStringLiteral("Sistema/D_") + d + QStringLiteral(".dat"), ("22:00 " + d).toUtf8());
      files << QStringLiteral("Sistema/D_") + d + QStringLiteral(".dat");
    }
    return files;
  }

  std::unique_ptr<StationImage> image;
  QStringList statuses;
  std::vector<std::pair<int, bool>> done;
  int finished = 0;
  std::array<QString, 7> days;
};

const image::Choice kEverything{true, true, true, true, true};

// The operator copies station A's image to all stations: every idle destination ends with A's
// files byte for byte (its old pictures gone), the busy one and the unconnected one are skipped
// with a status line, and the origin itself is never written to.
TEST_F(StationImageTest, AllTerminalsGetTheOriginsFilesExceptTheOriginBusyAndUnconnected) {
  auto a = station(0);
  auto b = station(1);
  auto c = station(2);  // terminal 4 stays unconnected
  const QStringList files = setUp(a->folder(), QStringLiteral("C:\\Cafe\\Telas\\fundo.jpg"));
  put(b->folder(), QStringLiteral("TelaPrincipal/antigo.jpg"), "old");
  put(c->folder(), QStringLiteral("config_c.ini"), "busy station's own");
  c->command(QStringLiteral("report cod=ABC stus=C"));
  ASSERT_TRUE(waitUntil([&] { return image->inUse(2); }));

  ASSERT_TRUE(copy(0, StationImage::kAllTerminals, kEverything));
  for (const QString& f : files) EXPECT_EQ(contentOf(b->folder(), f), contentOf(a->folder(), f)) << f.toStdString();
  EXPECT_FALSE(exists(b->folder(), QStringLiteral("TelaPrincipal/antigo.jpg")));
  EXPECT_TRUE(b->waitFor(QStringLiteral("set-up reloaded: picture=C:\\Cafe\\Telas\\fundo.jpg")));
  EXPECT_EQ(contentOf(c->folder(), QStringLiteral("config_c.ini")), QByteArray("busy station's own"));
  EXPECT_FALSE(a->output().contains(QStringLiteral("deleted:")));
  EXPECT_FALSE(a->output().contains(QStringLiteral("image file stored")));
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_TRUE(statuses.contains(nameOf(2) + text("String5")));
  EXPECT_TRUE(statuses.contains(nameOf(3) + text("String4")));
  EXPECT_TRUE(statuses.contains(text("MsgBox2") + nameOf(1) + u'!'));
  // The image stays in the shop's Imagem folder until the next collection.
  EXPECT_EQ(contentOf(image->folder(), QStringLiteral("fundo.jpg")), contentOf(a->folder(), QStringLiteral("TelaPrincipal/fundo.jpg")));
  EXPECT_TRUE(prompt.shown().isEmpty());
}

// Only the shutdown files: the image holds the seven day files and nothing else; a file the
// origin lacks is left out of the image but its deletion still reaches the destination.
TEST_F(StationImageTest, ShutdownFilesAloneAndAFileTheOriginLacks) {
  auto a = station(0);
  auto b = station(1);
  setUp(a->folder(), QString());
  QFile::remove(QDir(a->folder()).filePath(QStringLiteral("Sistema/D_") + days[3] + QStringLiteral(".dat")));
  put(b->folder(), QStringLiteral("Sistema/D_") + days[3] + QStringLiteral(".dat"), "old");
  put(image->folder(), QStringLiteral("stale.ini"), "from the last image");

  ASSERT_TRUE(copy(0, 1, image::Choice{false, false, false, true, false}));
  QStringList want;
  for (const QString& d : days)
    if (d != days[3]) want << QStringLiteral("D_") + d + QStringLiteral(".dat");
  QStringList got = QDir(image->folder()).entryList(QDir::Files);
  want.sort();
  got.sort();
  EXPECT_EQ(got, want);
  EXPECT_FALSE(exists(b->folder(), QStringLiteral("Sistema/D_") + days[3] + QStringLiteral(".dat")));
  EXPECT_TRUE(exists(b->folder(), QStringLiteral("Sistema/D_") + days[0] + QStringLiteral(".dat")));
  EXPECT_FALSE(exists(b->folder(), QStringLiteral("config_c.ini")));
  EXPECT_TRUE(statuses.contains(text("String8") + QStringLiteral("D_") + days[3] + QStringLiteral(".dat")));
}

// An empty Figura: no picture is asked from the origin and no destination empties its main
// screen folder; a picture name that would leave the image folder is skipped with a note.
TEST_F(StationImageTest, EmptyFiguraAndARefusedPictureName) {
  auto a = station(0);
  auto b = station(1);
  setUp(a->folder(), QString());
  put(a->folder(), QStringLiteral("Lista.ini"), "[Configura\xc3\xa7\xc3\xb5" "es]\nCaminho Fundo Secundario=C:\\F\\../../fuga.jpg\n");
  put(b->folder(), QStringLiteral("TelaPrincipal/dele.jpg"), "kept");

  ASSERT_TRUE(copy(0, 1, kEverything));
  EXPECT_FALSE(a->output().contains(QStringLiteral("image file asked: fundo")));
  EXPECT_TRUE(a->output().contains(QStringLiteral("image file asked: pausa.png")));
  EXPECT_FALSE(b->output().contains(QStringLiteral("<deletar>TelaPrincipal</deletar>")));
  EXPECT_TRUE(b->output().contains(QStringLiteral("<deletar>TelaPausa</deletar>")));
  EXPECT_EQ(contentOf(b->folder(), QStringLiteral("TelaPrincipal/dele.jpg")), QByteArray("kept"));
  EXPECT_TRUE(statuses.contains(text("String7") + QStringLiteral("C:\\F\\../../fuga.jpg")));
  EXPECT_FALSE(a->output().contains(QStringLiteral("fuga")));
  EXPECT_FALSE(QFileInfo::exists(shop.shop().file(QStringLiteral("fuga.jpg"))));
}

// Every refusal, in its order, tells its message and starts nothing.
TEST_F(StationImageTest, RefusalsTellTheirMessageAndStartNothing) {
  auto a = station(0);
  const image::Choice some{true, false, false, false, false};
  struct Case {
    int origin, destination;
    image::Choice choice;
    const char* key;
  };
  const Case cases[] = {
      {0, 0, image::Choice{}, "MsgBox3"},                          // before the empty choice
      {0, 1, image::Choice{false, false, true, false, false}, "MsgBox4"},  // pictures alone copy nothing
      {StationImage::kNoTerminal, 1, some, "MsgBox8"},
      {2, 0, some, "MsgBox5"},                                     // the origin's link is down
      {0, StationImage::kNoTerminal, some, "MsgBox9"},
      {0, 1, some, "MsgBox5"},                                     // the destination's link is down
  };
  for (const Case& c : cases) {
    prompt.clear();
    EXPECT_FALSE(image->apply(c.origin, c.destination, c.choice)) << c.key;
    EXPECT_EQ(prompt.shown(), QStringList{kSection + u'/' + QString::fromLatin1(c.key)});
    EXPECT_FALSE(image->running());
  }
  waitUntil([] { return false; }, 200);
  EXPECT_FALSE(a->output().contains(QStringLiteral("Criar_Imagem")));
}

// An origin that never answers: each item is left out after the start limit, and the copy
// still ends, with every deletion order sent.
TEST_F(StationImageTest, SilentOriginLeavesItemsOutAfterTheStartLimit) {
  auto silent = rawStation(QStringLiteral("127.0.0.11"));
  auto b = station(1);
  ASSERT_TRUE(waitUntil([&] { return image->linkUp(0); }));
  image->setTiming({300, 10, 10, 10});
  QElapsedTimer took;
  took.start();
  ASSERT_TRUE(copy(0, 1, image::Choice{false, false, false, false, true}, 5000));
  EXPECT_GE(took.elapsed(), 270);  // the limit was waited (a coarse timer may fire 5 % early)
  EXPECT_TRUE(statuses.contains(text("String8") + QStringLiteral("wt")));
  EXPECT_TRUE(b->waitFor(QStringLiteral("deleted: wt")));
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, true}}));
}

// A packet larger than one read of the network arrives in pieces: the server puts it together.
TEST_F(StationImageTest, APacketSplitOverSeveralReadsIsPutTogether) {
  auto origin = rawStation(QStringLiteral("127.0.0.11"));
  auto b = station(1);
  ASSERT_TRUE(waitUntil([&] { return image->linkUp(0); }));
  ASSERT_TRUE(image->apply(0, 1, image::Choice{false, false, false, false, true}));
  QByteArray got;
  ASSERT_TRUE(waitUntil([&] { return (got += origin->readAll()).contains("<Arq_Origem>wt</Arq_Origem>"); }));
  const QByteArray content = noise(20000, 5);
  origin->write("<enviar_arquivo></enviar_arquivo><nome_arq>wt</nome_arq><Dir_Arq_Dest>Dir_Imagem</Dir_Arq_Dest><tam_arq>20000</tam_arq>");
  ASSERT_TRUE(waitUntil([&] { return (got += origin->readAll()).contains("<arq_aberto>ok"); }));
  const QByteArray packet = "<conteudo_arq>" + content + "</conteudo_arq>";
  for (qsizetype at = 0; at < packet.size(); at += 7000) {
    origin->write(packet.mid(at, 7000));
    origin->flush();
    waitUntil([] { return false; }, 30);
  }
  ASSERT_TRUE(waitUntil([&] { return (got += origin->readAll()).contains("<arq_finalizado>ok"); }));
  ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
  EXPECT_EQ(contentOf(b->folder(), QStringLiteral("Sistema/wt")), content);
}

// A destination that drops mid-copy ends its waits at once: the copy goes on to the end
// without waiting for a transfer's time limit.
TEST_F(StationImageTest, DestinationDroppingMidCopyEndsItsWaits) {
  auto a = station(0);
  auto b = station(1);
  setUp(a->folder(), QStringLiteral("C:\\Cafe\\Telas\\fundo.jpg"));
  put(a->folder(), QStringLiteral("TelaPrincipal/fundo.jpg"), noise(6 * 1024 * 1024, 4));
  ASSERT_TRUE(image->apply(0, 1, kEverything));
  ASSERT_TRUE(b->waitFor(QStringLiteral("picture folder emptied: TelaPrincipal"), 30000));
  QElapsedTimer took;
  took.start();
  b.reset();
  ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 5000));
  EXPECT_LT(took.elapsed(), 5000);
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, false}}));
  EXPECT_TRUE(statuses.contains(text("String6") + nameOf(1)));
}

}  // namespace
