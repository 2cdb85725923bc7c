#include <gtest/gtest.h>

#include "station_link/info_log.h"
#include "support/fake_clock.h"

#include <functional>

#include "store/config/settings.h"
#include "store/config/settings_cache.h"
#include "support/temp_shop.h"

namespace {
struct Meaning {
  const char* what;
  std::function<QString(const Settings&)> read;
  QString absent;
};
QString yes(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }
}  // namespace

TEST(Settings, EmptyConfigMeansEachKeysAbsentValue) {
  TempShop t;
  t.writeFile("config.ini", "");
  const Settings s(t.shop());
  const QList<Meaning> table = {
      {"sounds", [](const Settings& s) { return yes(s.soundsOn()); }, "yes"},
      {"cash sound", [](const Settings& s) { return yes(s.soundSwitchOn("Caixa Reg")); }, "yes"},
      {"birthday sound", [](const Settings& s) { return yes(s.soundSwitchOn("Aniversario")); }, "yes"},
      {"print monitor", [](const Settings& s) { return yes(s.printMonitorOn()); }, "yes"},
      {"station clocks", [](const Settings& s) { return yes(s.stationClocksSet()); }, "yes"},
      {"start with system", [](const Settings& s) { return yes(s.startWithSystem()); }, "no"},
      {"normal window", [](const Settings& s) { return yes(s.startNormal()); }, "yes"},
      {"database", [](const Settings& s) { return s.databasePath(); }, t.path("Cronoleta.db")},
      {"language", [](const Settings& s) { return s.languageFile(); }, "Portuguese.tcl"},
      {"dot-matrix port", [](const Settings& s) { return s.dotMatrixPort(); }, "LPT1"},
      {"quick codes prepaid", [](const Settings& s) { return yes(s.quickCodesPrepaid()); }, "yes"},
      {"info log", [](const Settings& s) { return yes(s.infoLogOn()); }, "no"},
      {"customer group", [](const Settings& s) { return s.defaultCustomerGroup(); }, "NORMAL"},
      {"discount reason", [](const Settings& s) { return s.defaultDiscountReason(); }, "PADRÃO"},
      {"category", [](const Settings& s) { return s.defaultCategory(); }, "DIVERSOS"},
      {"receipt copies", [](const Settings& s) { return QString::number(s.receiptCopies()); }, "1"},
      {"backup folder", [](const Settings& s) { return s.backupFolder(); }, t.shop().root()},
      {"last connections", [](const Settings& s) { return QString::number(s.lastConnectionsShown(7)); }, "7"},
      {"currency position", [](const Settings& s) { return s.currencyPosition(); }, "0"},
  };
  for (const Meaning& m : table) EXPECT_EQ(m.read(s), m.absent) << m.what;
}

TEST(Settings, SetValuesAndTheirMeanings) {
  TempShop t;
  t.writeFile("config.ini",
              "[Som]\nAtivo=0\nCaixa Reg=1\n[Monitor Impressao]\nDesativar=1\n[NTP]\nDesativado=1\n"
              "[Iniciar]\nAtivo=1\nNormal=0\n[Codigo Rapido]\nTipo=2\n[Log_Info]\nAtivo=1 \n"
              "[Matricial]\nPorta=LPT2\n[Recibo]\nVia=2\n");
  const Settings s(t.shop());
  EXPECT_FALSE(s.soundsOn());
  EXPECT_TRUE(s.soundSwitchOn("Caixa Reg"));
  EXPECT_FALSE(s.printMonitorOn());
  EXPECT_FALSE(s.stationClocksSet());
  EXPECT_TRUE(s.startWithSystem());
  EXPECT_FALSE(s.startNormal());
  EXPECT_FALSE(s.quickCodesPrepaid());
  EXPECT_TRUE(s.infoLogOn());
  EXPECT_EQ(s.dotMatrixPort(), "LPT2");
  EXPECT_EQ(s.receiptCopies(), 2);
}

TEST(Settings, DatabasePathIsTheSettingOrTheShopFolder) {
  TempShop t;
  const Settings s(t.shop());
  const QList<std::pair<QString, QString>> cases = {
      {"", t.path("Cronoleta.db")},
      {"Dados.db", t.path("Dados.db")},
      {"dados/Loja.db", t.path("dados/Loja.db")},
      {"/var/lib/other/base.db", "/var/lib/other/base.db"},
      {" /srv/loja//Cronoleta.db ", "/srv/loja/Cronoleta.db"},
  };
  for (const auto& [setting, path] : cases) {
    s.write("SQL", "servidor", setting);
    EXPECT_EQ(s.databasePath(), path) << setting.toStdString();
  }
}

TEST(Settings, ManagedTerminalsWritesTheDefaultAndClampsToEightBits) {
  TempShop t;
  const Settings s(t.shop());
  EXPECT_EQ(s.managedTerminals(), 100);
  EXPECT_EQ(s.read("Computadores", "Gerenciar"), "100");
  s.write("Computadores", "Gerenciar", "300");
  EXPECT_EQ(s.managedTerminals(), 255);
  s.write("Computadores", "Gerenciar", "3");
  EXPECT_EQ(s.managedTerminals(), 3);
}

TEST(SettingsCache, LoadsTheThirteenSwitches) {
  TempShop t;
  const Settings s(t.shop());
  const SettingsCache empty = Carregar_Configuracoes(s);
  EXPECT_FALSE(empty.blockConnections);
  EXPECT_FALSE(empty.stationClocksOff);
  EXPECT_TRUE(empty.messageSound && empty.criticalSound && empty.reconnectionSound && empty.notificationSound &&
              empty.birthdaySound);
  EXPECT_FALSE(empty.printMonitorOff);

  t.writeFile("config.ini",
              "[Bloquear Conexão]\nAtivo=1\n[NTP]\nDesativado=1\n[Milhagem]\nSistema=Mensal\n[Lista Espera]\nAtivar=1\n"
              "[Bloqueio Clientes]\nAtivo=1\n[Som]\nMsg=0\nCritico=0\nReconectar=0\nNotificação=0\nAniversario=0\n"
              "[Msg Seg Plano]\nAtivo=1\n[Monitor Impressao]\nDesativar=1\n[Recarga Automatica]\nMsg=1\n");
  const SettingsCache c = Carregar_Configuracoes(s);
  EXPECT_TRUE(c.blockConnections && c.stationClocksOff && c.waitingListOn && c.blockCustomersByDebt &&
              c.messagesInBackground && c.printMonitorOff && c.notifyAutomaticRecharge);
  EXPECT_EQ(c.mileageSystem, "Mensal");
  EXPECT_FALSE(c.messageSound || c.criticalSound || c.reconnectionSound || c.notificationSound || c.birthdaySound);
}

TEST(TimerSettings, IntervalsAndAnswerLimitFollowTheKeysInOrder) {
  struct Case {
    const char* config;
    int clock, ping, limit;
  };
  const Case cases[] = {
      {"", 2000, 6000, 18},
      {"[Tempo Rede]\nNivel=1\n", 2000, 5000, 15},
      {"[Tempo Rede]\nNivel=3\n", 2000, 7000, 21},
      {"[Tempo Conexao]\nTempo=3000\nTempo Resp=25\n[Tempo Ping]\nPing=4000\n[Tempo Rede]\nNivel=1\n", 3000, 4000, 25},
      // Without a ping key, the network level (or the built-in values) overrides the answer limit.
      {"[Tempo Conexao]\nTempo=3000\nTempo Resp=25\n", 3000, 6000, 18},
      {"[Tempo Conexao]\nTempo=x\n[Tempo Ping]\nPing=0\n", 2000, 5000, 0},
  };
  for (const Case& c : cases) {
    TempShop t;
    t.writeFile("config.ini", c.config);
    const TimerSettings timers = readTimerSettings(Settings(t.shop()));
    EXPECT_EQ(timers.sessionClockMs, c.clock) << c.config;
    EXPECT_EQ(timers.pingMs, c.ping) << c.config;
    EXPECT_EQ(timers.answerLimit, c.limit) << c.config;
  }
}

TEST(InfoLogSwitch, EmptiesTheLogOnlyWhenItTurnsOn) {
  TempShop t;
  FakeClock clock;
  InfoLog log(t.path("Log_ADM.dat"), clock);
  t.writeFile("Log_ADM.dat", "old line\r\n");
  log.setActive(false);
  EXPECT_EQ(t.readFile("Log_ADM.dat"), "old line\r\n");
  log.setActive(true);
  EXPECT_EQ(t.readFile("Log_ADM.dat"), "");
  log.line("new line");
  log.setActive(true);  // already on: kept
  EXPECT_EQ(t.readFile("Log_ADM.dat"), "new line\r\n");
}
