#include <QFile>
#include <QFileInfo>

#include "integration/station_link_fixture.h"
#include "station/station_admin.h"
#include "station_link/remote_admin/remote_admin.h"
#include "station_link/remote_admin/screen_capture.h"

namespace {

using remote_admin::Power;
using remote_admin::TaskBy;

class RemoteAdminTest : public StationLinkFixture {
 protected:
  void SetUp() override {
    StationLinkFixture::SetUp();
    startServer();
    prompt.clear();
    admin = std::make_unique<RemoteAdmin>(link(), prompt);
    capture = std::make_unique<ScreenCapture>(link(), shop.shop(), *admin, [this](Sound s) { sounds.push_back(s); });
    QObject::connect(capture.get(), &ScreenCapture::failed, capture.get(),
                     [this](int, const QString& section, const QString& key) { failures << section + u'/' + key; });
  }
  void TearDown() override {
    capture.reset();
    admin.reset();
  }
  // A reference station on terminal t (address 127.0.0.11 + t), greeted and bound.
  std::unique_ptr<StationProcess> station(int t) {
    auto st = std::make_unique<StationProcess>(port, QStringLiteral("127.0.0.%1").arg(11 + t));
    EXPECT_TRUE(st->waitFor(QStringLiteral("station=0%1").arg(t + 1)));
    EXPECT_TRUE(waitUntil([&] { return admin->linkUp(t); }));
    return st;
  }

  std::unique_ptr<RemoteAdmin> admin;
  std::unique_ptr<ScreenCapture> capture;
  std::vector<Sound> sounds;
  QStringList failures;  // "section/key" of every capture that ended without a picture
};

// Commands reach one station or every connected one; the stations' answers come back to the
// window's signals; a missing choice or a link that is down is refused and sends nothing.
TEST_F(RemoteAdminTest, CommandsReachStationsAndAnswersComeBack) {
  auto a = station(0);
  auto b = station(1);  // terminal 2 stays unconnected

  std::vector<std::tuple<int, int, int>> ranges;
  std::vector<QStringList> lists;
  std::vector<int> notStarted;
  QObject::connect(admin.get(), &RemoteAdmin::volumeRangeReceived, admin.get(),
                   [&](int t, int lo, int hi) { ranges.emplace_back(t, lo, hi); });
  QObject::connect(admin.get(), &RemoteAdmin::taskListReceived, admin.get(),
                   [&](int, const QStringList& l) { lists.push_back(l); });
  QObject::connect(admin.get(), &RemoteAdmin::programNotStarted, admin.get(), [&](int t) { notStarted.push_back(t); });
  QStringList notices;  // the operator is told without a box that waits on the link
  QObject::connect(&link(), &StationLink::stationNoticeReceived, &link(), [&](const StationNotice& n) {
    if (n.message) notices << n.message->section + u'/' + n.message->key;
  });

  ASSERT_TRUE(admin->setVolume(RemoteAdmin::kAllTerminals, 30000));
  EXPECT_TRUE(a->waitFor(QStringLiteral("volume 30000 all")));
  EXPECT_TRUE(b->waitFor(QStringLiteral("volume 30000 all")));

  ASSERT_TRUE(admin->askVolumeRange(1));
  ASSERT_TRUE(waitUntil([&] { return !ranges.empty(); }));
  EXPECT_EQ(ranges.front(), std::make_tuple(1, 0, 65535));

  ASSERT_TRUE(admin->askTaskList(0, false));
  ASSERT_TRUE(waitUntil([&] { return !lists.empty(); }));
  EXPECT_EQ(lists.back(), QStringList{QStringLiteral("Bloco de notas")});
  ASSERT_TRUE(admin->askTaskList(0, true));
  ASSERT_TRUE(waitUntil([&] { return lists.size() == 2; }));
  EXPECT_EQ(lists.back().size(), 3);

  ASSERT_TRUE(admin->endTask(0, TaskBy::Title, QStringLiteral("Bloco de notas")));
  EXPECT_TRUE(a->waitFor(QStringLiteral("task ended: title=Bloco de notas")));

  // A program the station does not have: it answers "Nao", told to the operator and the window.
  ASSERT_TRUE(admin->runProgram(0, QStringLiteral("C:\\Jogos\\nada.exe"), 2, QStringLiteral("-x")));
  EXPECT_TRUE(a->waitFor(QStringLiteral("program missing: C:\\Jogos\\nada.exe window=2 parameters=-x")));
  ASSERT_TRUE(waitUntil([&] { return !notStarted.empty(); }));
  EXPECT_EQ(notStarted.front(), 0);
  EXPECT_EQ(notices, QStringList{QStringLiteral("frmprincipal_adm/MsgBox71")});
  QFile program(a->folder() + QStringLiteral("/jogo.exe"));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  ASSERT_TRUE(admin->runProgram(0, QStringLiteral("C:\\Jogos\\jogo.exe"), 1, QString()));
  EXPECT_TRUE(a->waitFor(QStringLiteral("program started: C:\\Jogos\\jogo.exe window=1")));

  ASSERT_TRUE(admin->power(1, Power::Restart));
  EXPECT_TRUE(b->waitFor(QStringLiteral("power Reiniciar")));
  ASSERT_TRUE(admin->setResolution(1, 3));
  EXPECT_TRUE(b->waitFor(QStringLiteral("resolution 3")));
  ASSERT_TRUE(admin->playSound(1, QStringLiteral("C:\\Sons\\sino.wav")));
  EXPECT_TRUE(b->waitFor(QStringLiteral("sound C:\\Sons\\sino.wav")));

  remote_admin::MessageOptions later;
  later.scheduled = true;
  later.time = QStringLiteral("18:30");
  later.sound = true;
  ASSERT_TRUE(admin->sendMessage(RemoteAdmin::kAllTerminals, QStringLiteral("Fechamos às 19h"), later));
  EXPECT_TRUE(b->waitFor(QStringLiteral("message: Fechamos às 19h scheduled=1 time=18:30 sound=1 discard=0 all")));
  ASSERT_TRUE(admin->cancelScheduledMessage(0));
  EXPECT_TRUE(a->waitFor(QStringLiteral("scheduled messages cancelled")));

  // Refusals: each one tells its key and sends nothing.
  prompt.clear();
  const qsizetype before = a->output().size();
  EXPECT_FALSE(admin->setVolume(RemoteAdmin::kNoTerminal, 1));
  EXPECT_FALSE(admin->power(2, Power::Shutdown));
  EXPECT_FALSE(admin->playSound(0, QStringLiteral("  ")));
  EXPECT_FALSE(admin->runProgram(0, QString(), 1, QString()));
  EXPECT_FALSE(admin->endTask(0, TaskBy::Path, QString()));
  EXPECT_FALSE(admin->askTaskList(RemoteAdmin::kAllTerminals, true));
  EXPECT_FALSE(admin->sendMessage(0, QString(), {}));
  const QString s = QStringLiteral("frmconexão_avançada/");
  EXPECT_EQ(prompt.shown(), (QStringList{s + QStringLiteral("MsgBox1"), s + QStringLiteral("MsgBox2"), s + QStringLiteral("MsgBox3"),
                                         s + QStringLiteral("MsgBox4"), s + QStringLiteral("MsgBox5"), s + QStringLiteral("MsgBox6"),
                                         s + QStringLiteral("MsgBox7")}));
  waitUntil([] { return false; }, 300);
  for (const char* tag : {"<volume>", "<TSom>", "<executar>", "<killtask>", "<info_tarefas>", "<msg>"})
    EXPECT_FALSE(a->output().mid(before).contains(QString::fromLatin1(tag))) << tag;
}

// The station sends a real picture: progress, then the file in the shop folder, byte for byte;
// Foto.wav played when the capture started.
TEST_F(RemoteAdminTest, ScreenCaptureReceivesThePicture) {
  auto a = station(0);
  std::vector<int> percents;
  QString received;
  QObject::connect(capture.get(), &ScreenCapture::progress, capture.get(), [&](int, int p) { percents.push_back(p); });
  QObject::connect(capture.get(), &ScreenCapture::pictureReceived, capture.get(),
                   [&](int t, const QString& path) { received = path; EXPECT_EQ(t, 0); });
  ASSERT_TRUE(capture->start(0));
  EXPECT_EQ(sounds, std::vector<Sound>{Sound::ScreenCapture});
  EXPECT_EQ(link().connections().at(record(0).Indice_Conexao).Captura_Tela, 255);
  ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }, 20000)) << a->output().toStdString();
  EXPECT_EQ(QFileInfo(received).canonicalFilePath(), QFileInfo(capture->picturePath()).canonicalFilePath());
  QFile file(received);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), StationAdmin::picture(320, 200));
  EXPECT_FALSE(capture->running());
  EXPECT_EQ(link().connections().at(record(0).Indice_Conexao).Captura_Tela, 0);
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  EXPECT_TRUE(failures.isEmpty()) << failures.join(u' ').toStdString();
}

// A link that closes in the middle of the picture ends the capture with MsgBox79; a station
// that stops sending ends it at the time limit.
TEST_F(RemoteAdminTest, CaptureEndsWhenTheLinkDropsOrTheStationStaysSilent) {
  auto a = station(0);
  a->command(QStringLiteral("capture stall"));
  ASSERT_TRUE(a->waitFor(QStringLiteral("captures stall")));
  ASSERT_TRUE(capture->start(0));
  ASSERT_TRUE(a->waitFor(QStringLiteral("capture stalled")));
  a->command(QStringLiteral("quit"));
  ASSERT_TRUE(waitUntil([&] { return failures.size() == 1; }));
  EXPECT_EQ(failures.front(), QStringLiteral("frmprincipal_adm/MsgBox79"));
  EXPECT_FALSE(capture->running());
  EXPECT_FALSE(QFile::exists(capture->picturePath()));

  // A station that stops sending: the capture ends at the time limit.
  auto b = station(1);
  capture->setStartLimit(300);
  b->command(QStringLiteral("capture stall"));
  ASSERT_TRUE(b->waitFor(QStringLiteral("captures stall")));
  ASSERT_TRUE(capture->start(1));
  ASSERT_TRUE(waitUntil([&] { return failures.size() == 2; }));
  EXPECT_EQ(failures.back(), QStringLiteral("frmcapturar_tela/MsgBox1"));
  EXPECT_EQ(link().connections().at(record(1).Indice_Conexao).Captura_Tela, 0);
  // Nothing of it went through the operator prompt: a box from a station's event never blocks.
  EXPECT_TRUE(prompt.shown().isEmpty()) << prompt.shown().join(u' ').toStdString();
}

}  // namespace
