/*
 * Loads the state texts from the language file, and gives a record its reset to idle and its
 * one-line log summary.
 */
#include "sessions/terminal_record.h"

#include "store/language/language_file.h"

StateTexts StateTexts::load(const Language& language) {
  auto s = [&language](const char* key) { return language.text(QStringLiteral("frmprincipal_adm"), QString::fromLatin1(key)); };
  // Aggregate initialisation fills StateTexts by position, so this order must follow the field
  // order: String3 becomes allTerminals and so on, down to String91 as prepaidType.
  return {s("String3"), s("String4"), s("String49"), s("String50"), s("String52"),
          s("String53"), s("String57"), s("String58"), s("String59"), s("String91")};
}

void TerminalRecord::resetIdle() {
  const QString none = QStringLiteral("-");
  // Identificacao, IP, the ports, Pronto, Cor_Linha, Status_Texto and Estado_Link are left alone;
  // TerminalTable::resetLink sets the last two.
  Codigo = Tipo_Codigo = Creditos = Valor_Atual = Hora_Inicial = Duracao = none;
  Nome = Nick = Grupo = Programa = Servico = Versao_Estacao = none;
  Ultima_Msg.clear();
  // Every flag becomes 0, which also puts the credit reply back to idle.
  Pausado = Credito_Critico = Online = Pacote_Ativo = Resposta_Credito = 0;
  Indice_Conexao = -1;
}

QString TerminalRecord::summary() const {
  return QStringLiteral("terminal %1: %2, %3, code %4, customer %5, started %6, duration %7, amount %8, credit %9")
      .arg(Identificacao, Estado_Link, Status_Texto, Codigo, Nome, Hora_Inicial, Duracao, Valor_Atual, Creditos);
}
