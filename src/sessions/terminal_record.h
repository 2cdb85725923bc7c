#pragma once

#include <QString>

class Language;

// The language texts that stand for states: loaded once at start-up and compared by the logic
// (section frmprincipal_adm).
struct StateTexts {
  QString allTerminals;    // String3: the terminal list entry that selects no terminal
  QString sessionRunning;  // String4
  QString linkUp;          // String49
  QString linkDown;        // String50
  QString specialScreen1;  // String52: a program title the station reports for a special screen
  QString noSession;       // String53
  QString specialScreen2;  // String57
  QString paused;          // String58
  QString running;         // String59
  QString prepaidType;     // String91: the type letter of pre-paid codes

  static StateTexts load(const Language& language);
};

// One terminal's memory: which station it is, whether its link is up and what session runs on
// it. Flags are bytes holding 255 for true and 0 for false.
struct TerminalRecord {
  QString IP;
  int Porta_Servidor = 0;
  QString Codigo = QStringLiteral("-");
  QString Nome = QStringLiteral("-");
  QString Status_Texto;
  QString Estado_Link;
  QString Identificacao;  // Identificação
  QString Programa = QStringLiteral("-");
  QString Ultima_Msg;
  quint8 Online = 0;
  int Porta_Link = 0;  // the second copy of the listening port
  QString Tipo_Codigo = QStringLiteral("-");
  QString Hora_Inicial = QStringLiteral("-");
  QString Creditos = QStringLiteral("-");    // Créditos
  QString Valor_Atual = QStringLiteral("-");
  QString Duracao = QStringLiteral("-");     // Duração
  quint8 Pausado = 0;
  QString Nick = QStringLiteral("-");
  QString Servico = QStringLiteral("-");     // Serviço
  QString Grupo = QStringLiteral("-");
  quint8 Pronto = 255;
  quint8 Credito_Critico = 0;
  quint8 Cor_Linha = 0;
  int Indice_Conexao = -1;
  QString Versao_Estacao = QStringLiteral("-");
  quint8 Pacote_Ativo = 0;
  quint8 Resposta_Credito = 0;  // the credit reply flag: 0 idle, 1 waiting, 2 confirmed

  bool sessionRuns(const StateTexts& t) const { return Status_Texto == t.sessionRunning; }
  bool linkIsUp(const StateTexts& t) const { return Estado_Link != t.linkDown; }

  // One line for the headless server's log: link, session and its values.
  QString summary() const;

  // Back to idle after the link closed: the session fields return to "-" (the session itself
  // lives on in the database and the terminal's file).
  void resetIdle();
};
