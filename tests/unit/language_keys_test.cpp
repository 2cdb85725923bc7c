/*
 * Checks that the text keys looked up in the source code exist in the shipped language files.
 * scanLanguageKeys walks a source tree and returns the section and key pairs it can work out as
 * uses, and the lookups it cannot as unreadable entries, each naming file, place and code.
 * missingKeys takes those uses and a base language path, then lists every pair that no part file
 * holds. The first two tests run on the real source and language folders. The last two write small
 * sources into a temporary shop and fix the forms the scanner must understand.
 */
#include <gtest/gtest.h>

#include "store/database/default_names.h"
#include "support/language_key_scan.h"
#include "support/temp_shop.h"

namespace {
// The language folder comes from a compile-time macro, and the sources are reached from it through
// ../src.
const QString kLanguages = QStringLiteral(CRONOLETA_LANGUAGES_DIR);
QString sourceRoot() { return kLanguages + QStringLiteral("/../src"); }
}  // namespace

// Every key the code looks up exists in the Portuguese and in the English set.
TEST(LanguageKeys, EveryKeyTheCodeLooksUpIsInBothLanguages) {
  const KeyScan scan = scanLanguageKeys(sourceRoot());
  // Any lookup the scanner cannot resolve fails the test, so new code must use keys the scanner
  // can read or mark the lookup as dynamic.
  EXPECT_TRUE(scan.unreadable.isEmpty()) << "lookups the check cannot read:\n"
                                         << scan.unreadable.join(u'\n').toStdString();
  bool seesShutdown = false;
  // Guards against a scan that silently finds nothing: one known lookup of the main window must be
  // among the uses.
  for (const KeyUse& u : scan.uses) seesShutdown = seesShutdown || (u.section == u"frmprincipal_adm" && u.key == u"MsgBox77");
  EXPECT_TRUE(seesShutdown) << "the scan no longer finds the main window's shutdown question";
  for (const QString& language : {QStringLiteral("Portuguese.tcl"), QStringLiteral("English.tcl")}) {
    // missingKeys gets the base name, and the numbered part files beside it are what it searches.
    const QStringList missing = missingKeys(scan.uses, kLanguages + u'/' + language);
    EXPECT_TRUE(missing.isEmpty()) << language.toStdString() << " lacks:\n" << missing.join(u'\n').toStdString();
  }
}

// The default names are looked up from tables (marked dynamic where they are read): every entry
// exists in both languages.
TEST(LanguageKeys, DefaultNameTablesAreInBothLanguages) {
  // The default-name tables hold their keys in data that the scanner cannot follow, so each entry
  // is turned into a use by hand, with default_names as its first field.
  QList<KeyUse> uses;
  for (const auto* table : {&default_names::groupKeys(), &default_names::reasonKeys(), &default_names::categoryKeys(),
                            &default_names::serviceKeys()})
    for (const default_names::NameKey& k : *table)
      uses.append({QStringLiteral("default_names"), QString::fromLatin1(k.section), QString::fromLatin1(k.key)});
  // The four tables together must give at least four uses, so emptied tables fail here instead of
  // passing with nothing to check.
  ASSERT_GE(uses.size(), 4);
  for (const QString& language : {QStringLiteral("Portuguese.tcl"), QStringLiteral("English.tcl")})
    EXPECT_TRUE(missingKeys(uses, kLanguages + u'/' + language).isEmpty())
        << language.toStdString() << " lacks:\n" << missingKeys(uses, kLanguages + u'/' + language).join(u'\n').toStdString();
}

TEST(LanguageKeys, ScanFindsEveryFormAndReportsWhatIsMissing) {
  TempShop t;
  // The readable forms covered here are a literal section, a section held in a named constant,
  // keys chained with thenKey and withTitle, a direct text lookup, and a window's string table
  // loaded once and then read by key; thenText is not scanned as a key.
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
  // The section arrives as a parameter, so both unmarked lookups are reported unreadable, while
  // the identical lookup marked dynamic is not reported.
  t.writeFile("src/b.cpp", R"(
void g(OperatorPrompt& p, const QString& section) {
  p.tell(PromptMessage(section, QStringLiteral("MsgBox1")));
  language().text(section, key);
  language().text(section, key);  // language-keys: dynamic
}
)");
  // The texts are split over two part files, and the only key absent from both is the one added
  // with thenKey.
  t.writeFile("lang/Test1.tcl", "[frmx]\nMsgBox1=\"a\"\nMsgBox1_2=\"t\"\nMsgBox2=\"b\"\n[Funcoes]\nString4=\"c\"\n");
  t.writeFile("lang/Test2.tcl", "[frmx]\nMsgBox1_5=\"t\"\n[frmy]\nString9=\"d\"\n");

  const KeyScan scan = scanLanguageKeys(t.path("src"));
  EXPECT_EQ(scan.uses.size(), 7);
  EXPECT_EQ(scan.unreadable.size(), 2) << scan.unreadable.join(u'\n').toStdString();
  EXPECT_TRUE(scan.unreadable.join(u'\n').contains(QStringLiteral("b.cpp:3")));
  EXPECT_TRUE(scan.unreadable.join(u'\n').contains(QStringLiteral("b.cpp:4")));

  const QStringList missing = missingKeys(scan.uses, t.path("lang/Test.tcl"));
  ASSERT_EQ(missing.size(), 1) << missing.join(u'\n').toStdString();
  // Each missing entry gives section/key, followed by the file where the key is used.
  EXPECT_TRUE(missing.first().startsWith(QStringLiteral("frmx/MsgBox1_3 (a.cpp:")));
}

// Sections and keys held in names, chosen by a condition, numbered over a literal range, or passed
// through a small helper are read too; what stays out of reach is reported.
TEST(LanguageKeys, ScanReadsNamedAndComputedKeys) {
  TempShop t;
  // Forms the scanner must resolve here: a section set by setObjectName and read back through
  // objectName(), a conditional section paired with a conditional key, and loops over a constant
  // bound or a literal list filling %1. It must also follow a lambda and a helper that take the
  // key as an argument, and a section stored in a member by a constructor initialiser.
  t.writeFile("src/c.cpp", R"(
const QString kMain = QStringLiteral("frmz");
constexpr int kDays = 3;
Dialog::Dialog() {
  setObjectName(QStringLiteral("frmz"));
  const QString section = mode ? QStringLiteral("frma") : QStringLiteral("frmb");
  p.tell(PromptMessage(section, mode ? QStringLiteral("MsgBox1") : QStringLiteral("MsgBox2")).withTitle(QStringLiteral("T")));
  for (int d = 1; d <= kDays; ++d) language.text(objectName(), QStringLiteral("Dia%1").arg(d));
  for (int n : {2, 5}) language.text(kMain, QStringLiteral("Col%1").arg(n));
  auto t = [&](const char* key) { return language.text(kMain, QString::fromLatin1(key)); };
  t("lblx");
  t("lbly");
  language.text(kMain, QStringLiteral("Col%1").arg(x));
}
bool warn(OperatorPrompt& p, const char* key, int icon = 0) {
  p.tell(PromptMessage(kMain, QString::fromLatin1(key)).withTitle(QStringLiteral("T")));
  return false;
}
void h(const char* name) {
  warn(p, "MsgBox9");
  warn(p, name);
}
Other::Other() : section_(QStringLiteral("frmm")) {}
QString Other::caption() const { return language_.text(section_, QStringLiteral("String1")); }
)");
  // The file holds every key that c.cpp reaches except frmb/MsgBox2.
  t.writeFile("lang/Test1.tcl",
              "[frma]\nMsgBox1=\"a\"\nT=\"t\"\n[frmb]\nT=\"t\"\n[frmm]\nString1=\"s\"\n"
              "[frmz]\nDia1=\"1\"\nDia2=\"2\"\nDia3=\"3\"\nCol2=\"c\"\nCol5=\"c\"\nlblx=\"x\"\nlbly=\"y\"\n"
              "MsgBox9=\"m\"\nT=\"t\"\n");

  const KeyScan scan = scanLanguageKeys(t.path("src"));
  // The fourteen uses break down as follows. The condition gives frma/MsgBox1, frmb/MsgBox2 and a
  // T under each section (4). The loops give Dia1 to Dia3, Col2 and Col5 (5). The lambda gives
  // lblx and lbly (2). The helper call gives MsgBox9 with its title T under frmz (2). The member
  // section gives String1 (1).
  EXPECT_EQ(scan.uses.size(), 14);
  // The two unreadable lookups are the Col key numbered by the unknown x and the helper called
  // with a parameter as its key; the test accepts them in either order.
  ASSERT_EQ(scan.unreadable.size(), 2) << scan.unreadable.join(u'\n').toStdString();
  EXPECT_TRUE(scan.unreadable[0].startsWith(QStringLiteral("c.cpp:13")) || scan.unreadable[1].startsWith(QStringLiteral("c.cpp:13")));
  EXPECT_TRUE(scan.unreadable.join(u'\n').contains(QStringLiteral("c.cpp:21: warn(p, name);")));

  // The condition pairs frma with MsgBox1 and frmb with MsgBox2: only the second is missing.
  EXPECT_EQ(missingKeys(scan.uses, t.path("lang/Test.tcl")), QStringList{QStringLiteral("frmb/MsgBox2 (c.cpp:7)")});
}
