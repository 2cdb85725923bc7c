#include <gtest/gtest.h>

#include "sessions/session_messages.h"

namespace {

const QString kHeader = QStringLiteral("<id>Ordovane</id><simbd>,</simbd><simba>.</simba><Moeda>R$</Moeda><FDataComp>dd/mm/yyyy</FDataComp>");

TEST(SessionMessages, ReleaseForNewAndTransferredSessions) {
  const QString block = QStringLiteral("<Ini_PHBloq>22:00</Ini_PHBloq><Fim_PHBloq>06:00</Fim_PHBloq><PHIDBloq>1</PHIDBloq>");
  session_message::Release plain;
  plain.code = QStringLiteral("000000000077");
  plain.service = QStringLiteral("Internet");
  session_message::Release blocked = plain;
  blocked.blockedBlock = block;
  blocked.debtReleased = true;
  session_message::Release released = plain;
  released.blockedHours = -1;
  session_message::Release transfer = plain;
  transfer.transferFlag = 1;
  transfer.source = {QStringLiteral("10:00:00"), QStringLiteral("300"), QStringLiteral("Jogos"), QStringLiteral("42"),
                     QStringLiteral("4,47"), QStringLiteral("Em uso"), QStringLiteral("-")};
  session_message::Release transferBlocked = transfer;
  transferBlocked.blockedBlock = block;

  const QString start = kHeader + QStringLiteral("<acao>Conectar</acao><Cod>000000000077</Cod><serv>Internet</serv>");
  const QString carried = QStringLiteral(
      "<Transf>1</Transf><THora_i>10:00:00</THora_i><TDuração>300</TDuração><TServiço>Jogos</TServiço>"
      "<TCod_BD>42</TCod_BD><TCred>4,47</TCred><TPausa>Em uso</TPausa><TValor_Atual>-</TValor_Atual>");
  const std::pair<session_message::Release, QString> cases[] = {
      {plain, start + QStringLiteral("<bloqid>0</bloqid><LibDeb>0</LibDeb><Transf>0</Transf>")},
      {blocked, start + QStringLiteral("<bloqid>0</bloqid><LibDeb>1</LibDeb>") + block + QStringLiteral("<Transf>0</Transf>")},
      {released, start + QStringLiteral("<bloqid>-1</bloqid><LibDeb>0</LibDeb><Transf>0</Transf>")},
      {transfer, start + QStringLiteral("<bloqid>0</bloqid><LibDeb>1</LibDeb>") + carried},
      {transferBlocked, start + QStringLiteral("<bloqid>0</bloqid><LibDeb>1</LibDeb>") + carried + block},
  };
  for (const auto& [release, expected] : cases)
    EXPECT_EQ(session_message::release(kHeader, release), expected) << expected.toStdString();
}

TEST(SessionMessages, PauseDisconnectReconnectAndDurationRequest) {
  EXPECT_EQ(session_message::pause(kHeader, true, false), kHeader + QStringLiteral("<paus>Sim</paus>"));
  EXPECT_EQ(session_message::pause(kHeader, false, true),
            kHeader + QStringLiteral("<paus>Não</paus><todos>sim</todos>"));
  EXPECT_EQ(session_message::disconnect(QStringLiteral("R$"), QStringLiteral("dd/mm/yyyy"), 1, false),
            QStringLiteral("<id>Ordovane</id><Moeda>R$</Moeda><FDataComp>dd/mm/yyyy</FDataComp>"
                           "<acao>Desconectar</acao><DTrans>1</DTrans>"));
  EXPECT_EQ(session_message::disconnect(QStringLiteral("€"), QStringLiteral("mm/dd/yyyy"), 0, true),
            QStringLiteral("<id>Ordovane</id><Moeda>€</Moeda><FDataComp>mm/dd/yyyy</FDataComp>"
                           "<acao>Desconectar</acao><DTrans>0</DTrans><todos>sim</todos>"));
  EXPECT_EQ(session_message::reconnect(kHeader, QStringLiteral("000000000077"), 0, true, {}),
            kHeader + QStringLiteral("<acao>Reconectar</acao><Cod>000000000077</Cod><bloqid>0</bloqid><LibDeb>1</LibDeb>"
                                     "<Transf>0</Transf>"));
  EXPECT_EQ(session_message::askDuration(kHeader), kHeader + QStringLiteral("<HTerminal></HTerminal>"));
}

}  // namespace
