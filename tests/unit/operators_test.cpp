/*
 * Tests the operator store and session: operator file names, password files, login, restriction
 * checks, the activity log and the operations of the security dialog. OperatorFixture supplies the
 * files, a session and a shop whose clock reads 14/03/2026 10:00:00, as the logged texts show. The
 * security functions report refusals through a prompt, whose shown keys the tests compare, and
 * they read confirmations from answers queued on that prompt.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "store/config/ini_file.h"
#include "store/operators/operator_names.h"
#include "store/operators/security_operations.h"
#include "support/operator_fixture.h"
#include "support/scripted_prompt.h"

TEST(NomeArquivoOperador, ReversesLowerCasesAndRefusesUnsafeNames) {
  // The file name is the trimmed name reversed and lower-cased, so CAIXA gives axiac.
  EXPECT_EQ(OperatorFiles::Nome_Arquivo_Operador("CAIXA"), "axiac");
  EXPECT_EQ(OperatorFiles::Nome_Arquivo_Operador("Caixa"), "axiac");
  EXPECT_EQ(OperatorFiles::Nome_Arquivo_Operador(" José "), "ésoj");
  // Empty or blank names, path separators, a trailing dot, a colon, a 26-letter name and a control
  // character all give an empty file name.
  for (const char* bad : {"", "   ", "a/b", "..\\x", "joe.", "a:b", "abcdefghijklmnopqrstuvwxyz", "tab\there"})
    EXPECT_EQ(OperatorFiles::Nome_Arquivo_Operador(QString::fromUtf8(bad)), "") << bad;
}

TEST(OperatorFiles, KeepOnlyASaltedHashAndTheFlag) {
  OperatorFixture f;
  f.addOperator("Caixa", "segredo", true);
  // The password file is the file name plus .dll in the aot folder: its first line holds an
  // argon2id hash string, and its second line holds the administrator flag.
  QFile dll(f.files.aotFolder() + "/axiac.dll");
  ASSERT_TRUE(dll.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = dll.readAll().split('\n');
  EXPECT_TRUE(lines[0].startsWith("$argon2id$")) << lines[0].constData();
  EXPECT_FALSE(lines[0].contains("segredo"));
  EXPECT_EQ(lines[1], "1");
  // Names that differ only in case are the same operator.
  EXPECT_TRUE(f.files.exists("CAIXA"));
  EXPECT_TRUE(f.files.checkPassword("caixa", "segredo"));
  // The list keeps the case the owner typed; names are still compared without case.
  EXPECT_EQ(f.files.list(), QStringList{"Caixa"});
  // The display name is found after trimming and without regard to case, and it comes back in its
  // stored spelling.
  EXPECT_EQ(operatorDisplayName(f.files, " CAIXA "), QStringLiteral("Caixa"));
  // Two saves of one password give two different salts.
  f.addOperator("Outro", "segredo", false);
  EXPECT_NE(f.files.read("outro")->hash, f.files.read("caixa")->hash);
}

TEST(OperatorLogin, RightAndWrongPasswords) {
  OperatorFixture f;
  const QString longPassword = "abcdefghijklmnopqrstuvwxyZ";  // 26 characters
  f.addOperator("Maria", longPassword, false);

  // A wrong password leaves nobody logged in and writes a timed line to that operator's activity
  // log.
  EXPECT_EQ(f.session.login("maria", "errada"), OperatorSession::Login::WrongPassword);
  EXPECT_FALSE(f.session.loggedIn());
  EXPECT_TRUE(f.activityLog("Maria").contains("14/03/2026-(10:00:00): Tentativa de acesso com senha incorreta"))
      << qPrintable(f.activityLog("Maria"));
  // An unknown name gives Unknown.
  EXPECT_EQ(f.session.login("joão", "x"), OperatorSession::Login::Unknown);
  // Cut to 24 characters, the password lacks its 25th counted character and is refused.
  EXPECT_EQ(f.session.login("maria", longPassword.left(24)), OperatorSession::Login::WrongPassword);
  // Only the first 25 characters count.
  EXPECT_EQ(f.session.login("MARIA", longPassword.left(25) + "!"), OperatorSession::Login::Ok);
  EXPECT_TRUE(f.session.loggedIn());
  EXPECT_FALSE(f.session.administrator());

  const QString ini = f.shop.shop().configIni();
  // A login records the name as typed, here in upper case. With no shift yet for today, it starts
  // one at the login time, written as HH:MM.
  EXPECT_EQ(LerINI(ini, "Log", "Usuário"), "MARIA");
  EXPECT_EQ(LerINI(ini, "Troca_Turno", "Data"), "14/03/2026");
  EXPECT_EQ(LerINI(ini, "Troca_Turno", "Inicio"), "10:00");
  EXPECT_EQ(LerINI(ini, "Troca_Turno", "Usuario"), "MARIA");
  EXPECT_EQ(f.session.proposedOperator(), "MARIA");
}

// A shift already dated today is left alone: a later login moves neither its start nor its
// operator.
TEST(OperatorLogin, ShiftOfTodayIsKept) {
  OperatorFixture f;
  f.addOperator("ana", "1", false);
  const QString ini = f.shop.shop().configIni();
  GravarINI(ini, "Troca_Turno", "Data", "14/03/2026");
  GravarINI(ini, "Troca_Turno", "Inicio", "07:30");
  GravarINI(ini, "Troca_Turno", "Usuario", "bia");
  ASSERT_EQ(f.session.login("ana", "1"), OperatorSession::Login::Ok);
  EXPECT_EQ(LerINI(ini, "Troca_Turno", "Inicio"), "07:30");
  EXPECT_EQ(LerINI(ini, "Troca_Turno", "Usuario"), "bia");
}

TEST(Restrito, OnlyForALoggedInOperatorWhoIsNotAdministrator) {
  OperatorFixture f;
  f.addOperator("chefe", "1", true, {39});
  f.addOperator("ana", "1", false, {39, 56});
  // With nobody logged in, Restrito is false, and recording activity writes no file.
  EXPECT_FALSE(f.session.Restrito(39)) << "nobody logged in";
  f.session.Registrar_Atividade("nothing");
  EXPECT_FALSE(QFile::exists(f.files.activityLogPath("ana")));

  ASSERT_EQ(f.session.login("ana", "1"), OperatorSession::Login::Ok);
  // Only the numbers in the operator's list are restricted, so their neighbours are not; an
  // administrator is never restricted, even with 39 in the list.
  EXPECT_TRUE(f.session.Restrito(39));
  EXPECT_TRUE(f.session.Restrito(56));
  EXPECT_FALSE(f.session.Restrito(40));
  EXPECT_FALSE(f.session.Restrito(57));
  f.session.Registrar_Atividade("Retirada de caixa: 5,00");
  // Each activity line is the date, then the time in parentheses, then the text, and it ends with
  // CRLF.
  EXPECT_TRUE(f.activityLog("ana").endsWith("14/03/2026-(10:00:00): Retirada de caixa: 5,00\r\n"));

  ASSERT_EQ(f.session.login("chefe", "1"), OperatorSession::Login::Ok);
  EXPECT_FALSE(f.session.Restrito(39));
}

TEST(SecurityDialog, AddChangeAndDeleteOperators) {
  OperatorFixture f;
  ScriptedPrompt prompt;
  security::OperatorForm form{"dono", "abc", "abc", false, {}};

  struct Refusal {
    security::OperatorForm form;
    const char* message;
  };
  // Blank or unsafe names share MsgBox6, a blank password gives MsgBox7, and a repeat that differs
  // gives MsgBox12.
  const Refusal refusals[] = {
      {{"", "abc", "abc", false, {}}, "frmsegurança_adm/MsgBox6"},
      {{"a/b", "abc", "abc", false, {}}, "frmsegurança_adm/MsgBox6"},
      {{"dono", "  ", "  ", false, {}}, "frmsegurança_adm/MsgBox7"},
      {{"dono", "abc", "abd", false, {}}, "frmsegurança_adm/MsgBox12"},
  };
  for (const Refusal& r : refusals) {
    prompt.clear();
    EXPECT_FALSE(security::EscreverValoresArq(f.session, r.form, prompt));
    EXPECT_EQ(prompt.shown(), QStringList{QString::fromUtf8(r.message)});
  }
  // None of the refused forms left an operator behind.
  EXPECT_FALSE(f.files.anyOperator());

  // The first operator of the shop is its administrator.
  ASSERT_TRUE(security::EscreverValoresArq(f.session, form, prompt));
  EXPECT_TRUE(f.files.read("dono")->administrator);
  security::OperatorForm ana{"Ana", "1", "1", false, {}};
  // restrictions is indexed from zero while the stored keys count from one, so index 38 is written
  // as key 39, and any unset entry is written as 0.
  ana.restrictions[38] = true;
  ASSERT_TRUE(security::EscreverValoresArq(f.session, ana, prompt));
  EXPECT_FALSE(f.files.read("ana")->administrator);
  EXPECT_EQ(LerINI(f.files.aotFolder() + "/ana.vxd", "Configurações", "39"), "1");
  EXPECT_EQ(LerINI(f.files.aotFolder() + "/ana.vxd", "Configurações", "40"), "0");

  // Ana may change her own password, nothing else.
  ASSERT_EQ(f.session.login("ana", "1"), OperatorSession::Login::Ok);
  ana.password = ana.repeat = "2";
  // A non-administrator may save their own form when only the password changes. Changing a
  // restriction, asking for administrator rights or setting password-free each show MsgBox15
  // instead.
  EXPECT_TRUE(security::EscreverValoresArq(f.session, ana, prompt));
  EXPECT_TRUE(f.files.checkPassword("ana", "2"));
  prompt.clear();
  ana.restrictions[38] = false;
  EXPECT_FALSE(security::EscreverValoresArq(f.session, ana, prompt));
  security::OperatorForm promote{"Ana", "2", "2", true, {}};
  EXPECT_FALSE(security::EscreverValoresArq(f.session, promote, prompt));
  EXPECT_FALSE(security::setPasswordFree(f.session, true, prompt));
  EXPECT_EQ(prompt.shown(), QStringList({"frmsegurança_adm/MsgBox15", "frmsegurança_adm/MsgBox15", "frmsegurança_adm/MsgBox15"}));

  // The administrator deletes Ana, but never the last administrator.
  ASSERT_EQ(f.session.login("dono", "abc"), OperatorSession::Login::Ok);
  prompt.clear();
  prompt.answer(true);
  // The last administrator is never deleted, even after a yes.
  EXPECT_FALSE(security::deleteOperator(f.session, "dono", prompt));
  EXPECT_TRUE(prompt.showed("frmsegurança_adm/MsgBox19"));
  prompt.answer(true);
  // An activity log is written for the operator first, so the deletion can be seen to remove it
  // too.
  f.session.registrarAtividade("ana", "x");
  // Deletion matches the name without regard to case, then removes the password file, the .vxd
  // restriction file and the activity log.
  ASSERT_TRUE(security::deleteOperator(f.session, "ANA", prompt));
  EXPECT_TRUE(prompt.showed("frmsegurança_adm/MsgBox20"));
  EXPECT_FALSE(f.files.exists("ana"));
  EXPECT_FALSE(QFile::exists(f.files.aotFolder() + "/ana.vxd"));
  EXPECT_FALSE(QFile::exists(f.files.activityLogPath("ana")));

  // The password-free marker.
  ASSERT_TRUE(security::setPasswordFree(f.session, true, prompt));
  // Password-free mode is kept as a marker file in the system folder.
  EXPECT_TRUE(QFile::exists(f.shop.shop().systemFolder() + "/Regtc.dll"));
  ASSERT_TRUE(security::setPasswordFree(f.session, false, prompt));
  EXPECT_FALSE(f.files.passwordFree());

  // The activity log: opened when there is one, cleared after confirmation.
  EXPECT_EQ(security::activityLogToOpen(f.session, "dono", prompt), f.files.activityLogPath("dono"));
  prompt.answer(true);
  // Clearing goes ahead after the queued yes.
  EXPECT_TRUE(security::clearActivityLog(f.session, "dono", prompt));
  prompt.clear();
  EXPECT_EQ(security::activityLogToOpen(f.session, "dono", prompt), "");
  EXPECT_EQ(prompt.shown(), QStringList{"frmsegurança_adm/MsgBox5"});
}
