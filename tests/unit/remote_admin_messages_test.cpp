#include <gtest/gtest.h>

#include "station_link/remote_admin/message_schedule.h"
#include "station_link/remote_admin/remote_admin_messages.h"
#include "station_link/wire/cp1252.h"

namespace {

using namespace remote_admin;

const QByteArray kHeader =
    "<id>Ordovane</id><simbd>,</simbd><simba>.</simba><Moeda>R$</Moeda><FDataComp>dd/mm/yyyy</FDataComp>";

TEST(RemoteAdminMessages, EveryCommandByteForByte) {
  const wire::ShopConventions c;
  MessageOptions scheduled;
  scheduled.scheduled = true;
  scheduled.time = QStringLiteral("18:30");
  scheduled.sound = true;
  const std::pair<QByteArray, QByteArray> cases[] = {
      {captureScreen(), "<capturar_tela>Adm</capturar_tela>"},
      // The tag is written in the wire's code page: "ç" is 0xE7 and "ã" 0xE3.
      {resolution(2), "<resolu\xe7\xe3o>2</resolu\xe7\xe3o>"},
      {volume(40000, false), "<volume>40000</volume>"},
      {volume(0, true), "<volume>0</volume><todos>sim</todos>"},
      {volumeRangeQuery(), "<info_vol>info</info_vol>"},
      {taskListQuery(true), "<info_tarefas>info_completa</info_tarefas>"},
      {taskListQuery(false), "<info_tarefas>info_resumida</info_tarefas>"},
      {playSound(QStringLiteral("C:\\Sons\\Atenção.wav")), "<TSom>C:\\Sons\\Aten\xe7\xe3o.wav</TSom>"},
      {runProgram(QStringLiteral("C:\\Jogos\\jogo.exe"), 3, QStringLiteral("-full"), false),
       "<executar>C:\\Jogos\\jogo.exe</executar><window>3</window><parametro>-full</parametro><todos>Nao</todos>"},
      {runProgram(QStringLiteral("notepad.exe"), 1, QString(), true),
       "<executar>notepad.exe</executar><window>1</window><parametro></parametro><todos>sim</todos>"},
      {endTask(TaskBy::Title, QStringLiteral("Bloco de notas")), "<killtask><kill_title>Bloco de notas</kill_title></killtask>"},
      {endTask(TaskBy::Path, QStringLiteral("C:\\x.exe")), "<killtask><kill_path>C:\\x.exe</kill_path></killtask>"},
      {power(Power::Logoff), "<desligar>Logoff</desligar>"},
      {power(Power::Maintenance), "<desligar>Manutencao</desligar>"},
      {power(Power::Restart), "<desligar>Reiniciar</desligar>"},
      {power(Power::Shutdown), "<desligar>Desligar</desligar>"},
      {operatorMessage(c, QStringLiteral("Olá"), MessageOptions(), false),
       kHeader + "<msg>Ol\xe1</msg><origem>Ordovane</origem><msgagend>0</msgagend><msghor></msghor>"
                 "<msgagsom>0</msgagsom><msgdesc>0</msgdesc>"},
      {operatorMessage(c, QStringLiteral("Fechamos"), scheduled, true),
       kHeader + "<msg>Fechamos</msg><origem>Ordovane</origem><msgagend>1</msgagend><msghor>18:30</msghor>"
                 "<msgagsom>1</msgagsom><msgdesc>0</msgdesc><todos>sim</todos>"},
      {cancelScheduledMessage(c, false), kHeader + "<cmsgag>1</cmsgag><origem>Ordovane</origem>"},
      {cancelScheduledMessage(c, true), kHeader + "<cmsgag>1</cmsgag><origem>Ordovane</origem><todos>sim</todos>"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected) << expected.toStdString();
}

}  // namespace

namespace {

TEST(MessageSchedule, TimeMustBeAComingTimeOfDay) {
  const QTime now(14, 30, 20);
  const std::pair<const char*, const char*> cases[] = {
      {"", "MsgBox1"},      {"   ", "MsgBox1"},  {"25:00", "MsgBox2"}, {"14h45", "MsgBox2"},
      {"14:30", "MsgBox3"}, {"08:00", "MsgBox3"}, {"14:31", ""},
      {" 23:59 ", ""},
  };
  for (const auto& [time, key] : cases)
    EXPECT_EQ(remote_admin::scheduleRefusal(QString::fromLatin1(time), now), QString::fromLatin1(key)) << time;
}

}  // namespace
