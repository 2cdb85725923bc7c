#include <gtest/gtest.h>

#include "support/language_key_scan.h"
#include "support/temp_shop.h"

namespace {
const QString kLanguages = QStringLiteral(CRONOLETA_LANGUAGES_DIR);
QString sourceRoot() { return kLanguages + QStringLiteral("/../src"); }
}  // namespace

// Every key the code looks up exists in the Portuguese and in the English set.
TEST(LanguageKeys, EveryKeyTheCodeLooksUpIsInBothLanguages) {
  const KeyScan scan = scanLanguageKeys(sourceRoot());
  EXPECT_TRUE(scan.unreadable.isEmpty()) << "lookups the check cannot read:\n"
                                         << scan.unreadable.join(u'\n').toStdString();
  bool seesShutdown = false;
  for (const KeyUse& u : scan.uses) seesShutdown = seesShutdown || (u.section == u"frmprincipal_adm" && u.key == u"MsgBox77");
  EXPECT_TRUE(seesShutdown) << "the scan no longer finds the main window's shutdown question";
  for (const QString& language : {QStringLiteral("Portuguese.tcl"), QStringLiteral("English.tcl")}) {
    const QStringList missing = missingKeys(scan.uses, kLanguages + u'/' + language);
    EXPECT_TRUE(missing.isEmpty()) << language.toStdString() << " lacks:\n" << missing.join(u'\n').toStdString();
  }
}

TEST(LanguageKeys, ScanFindsEveryFormAndReportsWhatIsMissing) {
  TempShop t;
  t.writeFile("src/a.cpp", R"(
const QString kSection = QStringLiteral("frmx");
void f(OperatorPrompt& p, const Language& language) {
  p.tell(PromptMessage(QStringLiteral("frmx"), QStringLiteral("MsgBox1"))
             .thenText(name)
             .thenKey(QStringLiteral("MsgBox1_3")));
  p.ask(PromptMessage(kSection, QStringLiteral("MsgBox2")).withTitle(QStringLiteral("MsgBox1_5")));
  const QString s = language.text(QStringLiteral("Funcoes"), QStringLiteral("String4"));
  const WindowStrings w = WindowStrings::load(language, QStringLiteral("frmy"));
  w.string(QStringLiteral("String9"));
}
)");
  t.writeFile("src/b.cpp", R"(
void g(OperatorPrompt& p, const QString& section) {
  p.tell(PromptMessage(section, QStringLiteral("MsgBox1")));
  language().text(section, key);
  language().text(section, key);  // language-keys: dynamic
}
)");
  t.writeFile("lang/Test1.tcl", "[frmx]\nMsgBox1=\"a\"\nMsgBox1_2=\"t\"\nMsgBox2=\"b\"\n[Funcoes]\nString4=\"c\"\n");
  t.writeFile("lang/Test2.tcl", "[frmx]\nMsgBox1_5=\"t\"\n[frmy]\nString9=\"d\"\n");

  const KeyScan scan = scanLanguageKeys(t.path("src"));
  EXPECT_EQ(scan.uses.size(), 7);
  EXPECT_EQ(scan.unreadable.size(), 2) << scan.unreadable.join(u'\n').toStdString();
  EXPECT_TRUE(scan.unreadable.join(u'\n').contains(QStringLiteral("b.cpp:3")));
  EXPECT_TRUE(scan.unreadable.join(u'\n').contains(QStringLiteral("b.cpp:4")));

  const QStringList missing = missingKeys(scan.uses, t.path("lang/Test.tcl"));
  ASSERT_EQ(missing.size(), 1) << missing.join(u'\n').toStdString();
  EXPECT_TRUE(missing.first().startsWith(QStringLiteral("frmx/MsgBox1_3 (a.cpp:")));
}
