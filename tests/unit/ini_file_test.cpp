/*
 * Checks LerINI, GravarINI and the ini:: helpers on files in a TempShop. A missing file, section
 * or key reads as an empty string, names compare without case, and values are trimmed and cut to
 * 255 characters unless a larger size is asked. Writes keep every other line, end each line with
 * CRLF, and turn line breaks into spaces, so they add no keys or sections. writeSnapshot replaces
 * the file whole, keeps the other sections, and keeps the section's keys it does not name.
 */
#include <gtest/gtest.h>

#include "store/config/ini_file.h"
#include "support/temp_shop.h"

TEST(IniFile, MissingFileSectionOrKeyReadsEmpty) {
  TempShop t;
  const QString file = t.writeFile("a.ini", "[Som]\nAtivo=0\n");
  EXPECT_EQ(LerINI(t.path("none.ini"), "Som", "Ativo"), "");
  EXPECT_EQ(LerINI(file, "Nada", "Ativo"), "");
  EXPECT_EQ(LerINI(file, "Som", "Nada"), "");
  EXPECT_EQ(LerINI(file, "Som", "Ativo"), "0");
}

TEST(IniFile, SectionsAndKeysCompareCaseInsensitively) {
  TempShop t;
  const QString file = t.writeFile("a.ini", "[Categorias]\nPadrao = DIVERSOS \n");
  // The spaces around the key and the value are trimmed away.
  EXPECT_EQ(LerINI(file, "categorias", "PADRAO"), "DIVERSOS");
  GravarINI(file, "CATEGORIAS", "padrao", "BEBIDAS");
  // The write reuses the existing key's line with the caller's spelling, so the byte-exact
  // 'Padrao' is gone.
  EXPECT_EQ(t.readFile("a.ini").count("Padrao"), 0) << t.readFile("a.ini").toStdString();
  EXPECT_EQ(LerINI(file, "Categorias", "Padrao"), "BEBIDAS");
}

TEST(IniFile, NonAsciiNamesWork) {
  TempShop t;
  GravarINI(t.path("config.ini"), "Bloquear Conexão", "Ativo", "1");
  GravarINI(t.path("config.ini"), "Log", "Usuário", "JOÃO");
  EXPECT_EQ(LerINI(t.path("config.ini"), "bloquear conexão", "Ativo"), "1");
  EXPECT_EQ(LerINI(t.path("config.ini"), "Log", "Usuário"), "JOÃO");
}

TEST(IniFile, LongValuesReadBackCutTo255) {
  TempShop t;
  const QString value(300, u'x');
  ASSERT_TRUE(GravarINI(t.path("config.ini"), "Codigo Rapido", "Url", value));
  EXPECT_EQ(LerINI(t.path("config.ini"), "Codigo Rapido", "Url").size(), 255);
  // ini::read with a size of 500 returns all 300 characters.
  EXPECT_EQ(ini::read(t.path("config.ini"), "Codigo Rapido", "Url", 500), value);
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
  TempShop t;
  const QString file = t.writeFile("a.ini",
                                   "; the shop's settings\n[Som]\nAtivo=1\ngarbage line\n\n[Moeda]\nSimbolo=R$\n");
  // A new key goes right after the section's last key, before the garbage line; a new section goes
  // at the end; every line, old or new, ends with CRLF.
  GravarINI(file, "Som", "Msg", "0");
  GravarINI(file, "Som", "Ativo", "0");
  GravarINI(file, "Novo", "Chave", "v");
  EXPECT_EQ(t.readFile("a.ini"),
            "; the shop's settings\r\n[Som]\r\nAtivo=0\r\nMsg=0\r\ngarbage line\r\n\r\n[Moeda]\r\nSimbolo=R$\r\n"
            "[Novo]\r\nChave=v\r\n");
}

TEST(IniFile, MalformedLinesAreIgnored) {
  TempShop t;
  // 'Orphan' comes before any section and '[Broken' has no closing bracket, so neither key is
  // readable; '=empty' has no key name.
  const QString file = t.writeFile("a.ini", "Orphan=1\n[Broken\nKey=2\n[Ok]\n=empty\nKey=3\n");
  EXPECT_EQ(LerINI(file, "Ok", "Key"), "3");
  EXPECT_EQ(LerINI(file, "Broken", "Key"), "");
  EXPECT_EQ(LerINI(file, "Ok", ""), "");
}

TEST(IniFile, CreatesFileOnWriteAndSeesOutsideChanges) {
  TempShop t;
  const QString file = t.path("new.ini");
  EXPECT_TRUE(GravarINI(file, "Servidor", "Porta", "2000"));
  EXPECT_EQ(LerINI(file, "Servidor", "Porta"), "2000");
  // Reads see a file rewritten outside GravarINI, inner spaces of the value included.
  t.writeFile("new.ini", "[Servidor]\nPorta=2001 with more text\n");
  EXPECT_EQ(LerINI(file, "Servidor", "Porta"), "2001 with more text");
}

TEST(IniFile, UnwritableFileReportsFailure) {
  TempShop t;
  // The folder does not exist, so the write reports false.
  EXPECT_FALSE(GravarINI(t.path("missing-folder/x.ini"), "A", "B", "C"));
}

TEST(IniFile, ALineBreakInAWrittenValueNeverAddsKeysOrSections) {
  TempShop t;
  const QString file = t.path("SALA001.dat");
  // Each CR or LF becomes one space, so '\r\n' turns into two spaces; the section name with a
  // break no longer matches Info, which keeps only Duração and Nome.
  GravarINI(file, "Info", "Duração", "00:01:00\r\n[Info]\r\nFinalizada=1");
  GravarINI(file, "Info", "Nome", QStringLiteral("Ana\n[Outra]\nChave=1"));
  GravarINI(file, "Info\r\nX=1", "Hora", "10:00:00");
  EXPECT_EQ(ini::keys(file, "Info"), (QStringList{"Duração", "Nome"}));
  EXPECT_EQ(ini::keys(file, "Outra"), QStringList{});
  EXPECT_EQ(LerINI(file, "Info", "Finalizada"), "");
  EXPECT_EQ(LerINI(file, "Info", "Duração"), "00:01:00  [Info]  Finalizada=1");
  // With every break replaced, the file holds five lines: each header and key stayed on one line.
  EXPECT_EQ(t.readFile("SALA001.dat").count('\n'), 5) << t.readFile("SALA001.dat").toStdString();
}

TEST(IniFile, SnapshotsReplaceTheFileWholeAndKeepOtherKeys) {
  TempShop t;
  const QString file = t.path("SALA001.dat");
  GravarINI(file, "Outra", "Chave", "1");
  // Three snapshots in a row; the last Hora wins and the other section survives.
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(ini::writeSnapshot(file, "Info", {{"Hora", QStringLiteral("10:00:0%1").arg(i)}, {"Nome", "Ana"}}));
  EXPECT_EQ(LerINI(file, "Info", "Hora"), "10:00:03");
  EXPECT_EQ(LerINI(file, "Outra", "Chave"), "1");
  // A snapshot that names only Nome keeps the Hora of the previous one.
  ASSERT_TRUE(ini::writeSnapshot(file, "Info", {{"Nome", QStringLiteral("Bia")}}));
  EXPECT_EQ(t.readFile("SALA001.dat"), "[Outra]\r\nChave=1\r\n[Info]\r\nHora=10:00:03\r\nNome=Bia\r\n");
  // The spare written over holds an older, longer file: none of its tail may stay behind.
  ASSERT_TRUE(ini::writeSnapshot(file, "Info", {{"Nome", QStringLiteral("Beatriz de Albuquerque Figueiredo")}}));
  // Shorter names written after the long one must leave exactly these bytes.
  for (const char* name : {"Bia", "Ana"}) ASSERT_TRUE(ini::writeSnapshot(file, "Info", {{"Nome", QString::fromLatin1(name)}}));
  EXPECT_EQ(t.readFile("SALA001.dat"), "[Outra]\r\nChave=1\r\n[Info]\r\nHora=10:00:03\r\nNome=Ana\r\n");
}
