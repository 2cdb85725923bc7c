/*
 * Tests the language-file reader and the step that gathers language files into a shop. Ler_Idioma
 * takes a base path such as Languages/Test.tcl and searches the numbered part files Test1, Test2,
 * Test3 in turn, so the first part holding the key wins. A missing key or language gives an empty
 * text. prepareLanguages places the shop's own files and the bundled ones in the Languages folder,
 * returns the language in use and, when none is set, writes the default to the config INI.
 */
#include <gtest/gtest.h>

#include "store/config/ini_file.h"
#include "store/language/language_file.h"
#include "support/temp_shop.h"

namespace {
// Base name that the reader expands into numbered part files. No file is ever written under this
// exact name.
QString lang(const TempShop& t) { return t.path("Languages/Test.tcl"); }
}  // namespace

TEST(LerIdioma, SearchesPartFilesInOrder) {
  TempShop t;
  t.writeFile("Languages/Test1.tcl", "[frm]\nA=\"one\"\n");
  t.writeFile("Languages/Test2.tcl", "[frm]\nA=\"two\"\nB=\"second part\"\n");
  t.writeFile("Languages/Test3.tcl", "[frm]\nC=\"third part\"\n");
  // A is in both the first and second part, and the first part's value wins; B and C come only
  // from later parts.
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "A"), "one");
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "B"), "second part");
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "C"), "third part");
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "D"), "");
  EXPECT_EQ(Ler_Idioma(t.path("Languages/Missing.tcl"), "frm", "A"), "");
}

TEST(LerIdioma, StripsFirstAndLastCharacterOfLongerValues) {
  TempShop t;
  t.writeFile("Languages/Test1.tcl", "[frm]\nOne=x\nQuoted=\"Olá\"\nBare=abcd\nEmpty=\"\"\n");
  // A one-character value is kept whole, while a bare four-character value also loses both ends,
  // so abcd reads as bc.
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "One"), "x");
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "Quoted"), "Olá");
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "Bare"), "bc");
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "Empty"), "");
}

TEST(LerIdioma, CutsAt500Characters) {
  TempShop t;
  // The stored value is 602 characters long: a quote, 600 letters and a closing quote.
  t.writeFile("Languages/Test1.tcl", "[frm]\nLong=\"" + QByteArray(600, 'y') + "\"\n");
  // 500 read, then the opening quote and the last character read are dropped.
  EXPECT_EQ(Ler_Idioma(lang(t), "frm", "Long"), QString(498, u'y'));
}

TEST(PrepareLanguages, CopiesShopFilesInstallsBundledAndDefaultsToPortuguese) {
  TempShop t;
  TempShop bundled;
  bundled.writeFile("Portuguese1.tcl", "[x]\nk=\"bundled\"\n");
  bundled.writeFile("English1.tcl", "[x]\nk=\"english\"\n");
  // The shop's own Portuguese part sits at its root with an upper-case extension, and it must win
  // over the bundled Portuguese part.
  t.writeFile("Portuguese1.TCL", "[x]\nk=\"shop's own\"\n");
  // An English part already in Languages is kept rather than replaced by the bundled one.
  t.writeFile("Languages/English1.tcl", "[x]\nk=\"kept\"\n");

  // No language is configured yet, so Portuguese.tcl is returned and written to the config INI.
  EXPECT_EQ(language::prepareLanguages(t.shop(), bundled.shop().root()), "Portuguese.tcl");
  EXPECT_EQ(LerINI(t.shop().configIni(), "Config_Regional", "Idioma"), "Portuguese.tcl");
  EXPECT_EQ(Ler_Idioma(t.path("Languages/Portuguese.tcl"), "x", "k"), "shop's own");
  EXPECT_EQ(Ler_Idioma(t.path("Languages/English.tcl"), "x", "k"), "kept");
  EXPECT_TRUE(QFile::exists(t.path("Languages/Portuguese1.tcl")));
  // Each language is listed once, without its part number or extension.
  EXPECT_EQ(language::availableLanguages(t.shop()), (QStringList{"English", "Portuguese"}));
}

TEST(PrepareLanguages, ALanguageWithoutFilesFallsBackToTheDefault) {
  TempShop t;
  TempShop bundled;
  bundled.writeFile("Portuguese1.tcl", "[x]\nk=\"pt\"\n");
  // The configured language has no part files in the shop or in the bundle.
  GravarINI(t.shop().configIni(), "Config_Regional", "Idioma", "Klingon.tcl");
  EXPECT_EQ(language::prepareLanguages(t.shop(), bundled.shop().root()), "Portuguese.tcl");
  // The fallback is only returned; the configured value is left in the INI.
  EXPECT_EQ(LerINI(t.shop().configIni(), "Config_Regional", "Idioma"), "Klingon.tcl");
}
