#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// What the station link keeps per connection (indexed by socket index): the send flag, the
// supervision flags and the file-transfer flags. Flags are bytes, 255 true and 0 false.
struct ConnectionFlags {
  quint8 Envio_Concluido = 255;
  quint8 Ping_Pendente = 0;
  int Tentativas_Ping = 0;
  quint8 Link_Visto = 0;
  quint8 Recebendo_Arquivo = 0;
  quint8 Enviando_Arquivo = 0;
  quint8 Pacote_Confirmado = 0;
  quint8 Arquivo_Aberto_Estacao = 0;
  quint8 Arquivo_Finalizado = 0;
  QString Estado_Arquivo;
  quint8 Captura_Tela = 0;
  // The start of a data request whose end has not arrived yet (at most kMaxPartialRequest bytes).
  QByteArray partialRequest;
  // The start of a file packet whose end has not arrived yet (at most kMaxPartialPacket bytes).
  QByteArray partialPacket;
};

// The longest data request the server waits for across reads; a longer one is dropped.
constexpr qsizetype kMaxPartialRequest = 64 * 1024;
// The longest file packet the server puts together across reads.
constexpr qsizetype kMaxPartialPacket = 1024 * 1024;

// The per-connection arrays; they grow with the socket pool, so every connection has its flags.
class ConnectionTable {
 public:
  ConnectionFlags& at(int s) {
    if (s < 0) s = 0;
    if (size_t(s) >= flags_.size()) flags_.resize(size_t(s) + 1);
    return flags_[size_t(s)];
  }
  void clear() { flags_.clear(); }
  int size() const { return int(flags_.size()); }

 private:
  std::vector<ConnectionFlags> flags_;
};
