/*
 * Tests the general-settings logic over a temporary shop: loadGeneralSettings turns the config ini
 * into a GeneralSettings value, filling in the meaning of absent keys, and saveGeneralSettings
 * checks the value, writes the keys and acts on language and start-with-system changes through the
 * hooks in SaveGeneralSettings. The Saving helper supplies those hooks and records what they were
 * asked. Money normalisation, the autostart Exec line and the running-session check are tested on
 * their own.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "store/config/autostart.h"
#include "store/config/general_settings.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/database/schema.h"
#include "support/scripted_prompt.h"
#include "support/temp_shop.h"

namespace {
// Collects what saveGeneralSettings needs: a scripted prompt recording the messages shown, the
// comma regional form, a callback answering whether a session runs, one recording each language
// rename as from>to, an autostart folder inside the temporary shop and a fixed program path.
struct Saving {
  TempShop t;
  Settings settings{t.shop()};
  ScriptedPrompt prompt;
  bool sessionRuns = false;
  QStringList renames;
  RegionalFormat regional;  // "," decimal

  SaveOutcome save(const GeneralSettings& v) {
    return saveGeneralSettings(settings, v,
                               SaveGeneralSettings{prompt, regional, [this] { return sessionRuns; },
                                                   [this](const QString& from, const QString& to) { renames << from + u'>' + to; },
                                                   t.path("autostart"), QStringLiteral("/opt/cronoleta/cronoleta")});
  }
};
}  // namespace

// With no config file every value falls back to the meaning of an absent key.
TEST(GeneralSettings, EmptyConfigShowsTheAbsentMeanings) {
  TempShop t;
  const GeneralSettings v = loadGeneralSettings(Settings(t.shop()));
  EXPECT_EQ(v.language, "Portuguese.tcl");
  EXPECT_EQ(v.currencySymbol, "R$");
  EXPECT_TRUE(v.soundsOn && v.cashSound && v.messageSound && v.prizeDrawSound);
  EXPECT_TRUE(v.printMonitorOn);
  EXPECT_TRUE(v.stationClocksSet);
  EXPECT_FALSE(v.startWithSystem);
  EXPECT_TRUE(v.startNormal);
  EXPECT_EQ(v.dotMatrixPort, "LPT1");
  EXPECT_EQ(v.networkLevel, GeneralSettings::kDefaultNetworkLevel);
  EXPECT_TRUE(v.quickCodesPrepaid);
}

TEST(GeneralSettings, EveryKeyIsWrittenAndReadsBack) {
  Saving s;
  GeneralSettings v = loadGeneralSettings(s.settings);
  v.currencySymbol = "US$";
  v.soundsOn = false;
  v.cashSound = v.messageSound = v.criticalSound = v.reconnectionSound = false;
  v.notificationSound = v.birthdaySound = v.prizeDrawSound = false;
  v.startNormal = false;
  v.nickSequence = v.dotMatrix = v.autoTransfer = v.blockUnsoldCodes = true;
  v.countedCash = v.externalModule = v.hideAccessCodes = true;
  v.printMonitorOn = v.stationClocksSet = false;
  v.dotMatrixPort = "LPT2";
  v.networkLevel = 4;
  v.quickCodesPrepaid = false;
  v.quickCodeUrl = "http://loja.example";
  v.quickCodeCredit = "2,5";
  const SaveOutcome out = s.save(v);
  EXPECT_TRUE(out.saved);
  EXPECT_FALSE(out.languageChanged);
  EXPECT_TRUE(s.prompt.shown().isEmpty());

  v.quickCodeCredit = "2,50";  // stored in the shop's money form
  const GeneralSettings back = loadGeneralSettings(s.settings);
  EXPECT_EQ(back.currencySymbol, v.currencySymbol);
  EXPECT_EQ(back.soundsOn, false);
  EXPECT_EQ(back.prizeDrawSound, false);
  EXPECT_EQ(back.startNormal, false);
  EXPECT_EQ(back.nickSequence && back.dotMatrix && back.autoTransfer && back.blockUnsoldCodes && back.countedCash &&
                back.externalModule && back.hideAccessCodes,
            true);
  EXPECT_EQ(back.printMonitorOn, false);
  EXPECT_EQ(back.stationClocksSet, false);
  EXPECT_EQ(back.dotMatrixPort, "LPT2");
  EXPECT_EQ(back.networkLevel, 4);
  EXPECT_EQ(back.quickCodesPrepaid, false);
  EXPECT_EQ(back.quickCodeUrl, v.quickCodeUrl);
  EXPECT_EQ(back.quickCodeCredit, "2,50");
  // The raw keys, as other parts of the program read them.
  EXPECT_EQ(s.settings.read("Monitor Impressao", "Desativar"), "1");
  EXPECT_EQ(s.settings.read("NTP", "Desativado"), "1");
  EXPECT_EQ(s.settings.read("Codigo Rapido", "Tipo"), "2");
  EXPECT_EQ(s.settings.read("Tempo Rede", "Nivel"), "4");
  EXPECT_EQ(s.settings.read("Som", "Notificação"), "0");
}

// The credit is checked before anything is written: the prompt shows MsgBox2 and the config file
// is never created, so soundsOn false is not saved either.
TEST(GeneralSettings, ACreditThatIsNotAnAmountIsRefusedAndNothingWritten) {
  Saving s;
  GeneralSettings v = loadGeneralSettings(s.settings);
  v.soundsOn = false;
  v.quickCodeCredit = "dois reais";
  EXPECT_FALSE(s.save(v).saved);
  EXPECT_EQ(s.prompt.shown(), QStringList{"frmconfigurações_gerais/MsgBox2"});
  EXPECT_FALSE(QFile::exists(s.t.shop().configIni()));
}

// While a session runs the language stays as it was and MsgBox1 is shown, but the save still
// succeeds with the other keys written and no rename asked for.
TEST(GeneralSettings, LanguageIsKeptWhileASessionRuns) {
  Saving s;
  s.sessionRuns = true;
  GeneralSettings v = loadGeneralSettings(s.settings);
  v.language = "English.tcl";
  v.soundsOn = false;
  const SaveOutcome out = s.save(v);
  EXPECT_TRUE(out.saved);
  EXPECT_FALSE(out.languageChanged);
  EXPECT_EQ(s.prompt.shown(), QStringList{"frmconfigurações_gerais/MsgBox1"});
  EXPECT_EQ(s.settings.languageFile(), "Portuguese.tcl");
  EXPECT_TRUE(s.renames.isEmpty());
  EXPECT_FALSE(s.settings.soundsOn());  // the other keys are saved
}

// With no session running the new language is stored, reported through languageChanged and passed
// to the rename hook as old>new.
TEST(GeneralSettings, LanguageChangeRenamesTheDefaultNames) {
  Saving s;
  GeneralSettings v = loadGeneralSettings(s.settings);
  v.language = "English.tcl";
  const SaveOutcome out = s.save(v);
  EXPECT_TRUE(out.languageChanged);
  EXPECT_EQ(s.settings.languageFile(), "English.tcl");
  EXPECT_EQ(s.renames, QStringList{"Portuguese.tcl>English.tcl"});
}

// Turning the option on sets Iniciar/Ativo to 1 and writes a desktop entry whose Exec line quotes
// the program path and passes the shop root with --dir; turning it off sets 0 and removes the
// file.
TEST(GeneralSettings, StartWithSystemWritesAndRemovesTheAutostartEntry) {
  Saving s;
  GeneralSettings v = loadGeneralSettings(s.settings);
  v.startWithSystem = true;
  ASSERT_TRUE(s.save(v).saved);
  EXPECT_EQ(s.settings.read("Iniciar", "Ativo"), "1");
  const QByteArray entry = s.t.readFile("autostart/cronoleta.desktop");
  EXPECT_TRUE(entry.contains("Exec=\"/opt/cronoleta/cronoleta\" --dir \"" + s.t.shop().root().toUtf8() + "\""))
      << entry.toStdString();

  v.startWithSystem = false;
  ASSERT_TRUE(s.save(v).saved);
  EXPECT_EQ(s.settings.read("Iniciar", "Ativo"), "0");
  EXPECT_FALSE(QFile::exists(s.t.path("autostart/cronoleta.desktop")));
}

// A plain file named blocked sits where the autostart folder's parent should be, so the entry
// cannot be written and the save fails with MsgBox3; the session and rename hooks are left empty
// here.
TEST(GeneralSettings, AnUnwritableAutostartFolderIsReported) {
  Saving s;
  s.t.writeFile("blocked", "a file where the folder should be");
  GeneralSettings v = loadGeneralSettings(s.settings);
  v.startWithSystem = true;
  const SaveOutcome out = saveGeneralSettings(
      s.settings, v, SaveGeneralSettings{s.prompt, s.regional, {}, {}, s.t.path("blocked/autostart"), "/x"});
  EXPECT_FALSE(out.saved);
  EXPECT_EQ(s.prompt.shown(), QStringList{"frmconfigurações_gerais/MsgBox3"});
}

// In the Exec line a double quote inside a path becomes two backslashes and a quote and a percent
// sign is doubled, while spaces stay inside the surrounding quotes.
TEST(Autostart, ExecLineQuotesAndEscapesPaths) {
  const QString text = autostart::entryText("/opt/my apps/cronoleta", "/srv/loja \"A\" 100%");
  EXPECT_TRUE(text.contains("Exec=\"/opt/my apps/cronoleta\" --dir \"/srv/loja \\\\\"A\\\\\" 100%%\"\n")) << text.toStdString();
}

// Each case gives typed text, the shop's regional form and the result: amounts come back with two
// decimals in the shop's decimal mark and no grouping, extra digits round (0,005 becomes 0,01),
// and empty input gives an empty string. Text, a negative amount or two decimal marks give no
// value. With a comma shop 2.5 reads as 2,50 but 1.500 as 1500,00.
TEST(MoneyText, OperatorAmountsBecomeTheShopsForm) {
  RegionalFormat comma;  // ","
  RegionalFormat point;
  point.decimal = u'.';
  point.grouping = u',';
  const struct {
    const char* typed;
    const RegionalFormat& regional;
    std::optional<QString> expected;
  } cases[] = {
      {"", comma, QString()},       {"2", comma, "2,00"},       {"2,5", comma, "2,50"},
      {"2.5", comma, "2,50"},       {"1.234,5", comma, "1234,50"}, {"0,005", comma, "0,01"},
      {"7.35", point, "7.35"},      {"1,234.5", point, "1234.50"}, {"abc", comma, std::nullopt},
      {"-1", comma, std::nullopt},  {"1,2,3", comma, std::nullopt},
      // Grouping characters of the shop group thousands.
      {"1.500", comma, "1500,00"},  {"1,500", point, "1500.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(normaliseMoneyText(c.typed, c.regional), c.expected) << c.typed;
}

// Only a Log row whose Status is S counts as a running session; an N row does not.
TEST(SessionRunning, LooksForALogRowInUse) {
  TempShop t;
  Database db(t.path("Cronoleta.db"));
  db.execScript(schema::createTableSql(schema::table("Log")));
  EXPECT_FALSE(sessionRunning(db));
  db.exec("Insert into Log (Codigo_Acesso, Status) values ('000000000001', 'N')");
  EXPECT_FALSE(sessionRunning(db));
  db.exec("Insert into Log (Codigo_Acesso, Status) values ('000000000002', 'S')");
  EXPECT_TRUE(sessionRunning(db));
}
