/*
 * Builds and reads the transfer messages; names and folders travel in cp1252.
 */
#include "station_link/file_transfer/transfer_messages.h"

#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"

namespace transfer {

QByteArray announcement(const QString& name, const QString& folder, qint64 size) {
  // The empty enviar_arquivo pair comes first, and it is what marks the text as an announcement on
  // the receiving side.
  return "<enviar_arquivo></enviar_arquivo>" + wire::wrap("nome_arq", cp1252::encode(name)) +
         wire::wrap("Dir_Arq_Dest", cp1252::encode(folder)) + wire::wrap("tam_arq", QByteArray::number(size));
}

QByteArray packet(const QByteArray& content) { return wire::wrap("conteudo_arq", content); }

Announcement readAnnouncement(const QByteArray& chunk) {
  Announcement a;
  // Unlike the folder and size, the name is not trimmed; plainFileName() rejects a blank one.
  a.name = cp1252::decode(wire::element(chunk, "nome_arq").value_or(QByteArray()));
  a.folder = cp1252::decode(wire::trimmed(wire::element(chunk, "Dir_Arq_Dest").value_or(QByteArray())));
  bool ok = false;
  const qint64 size = wire::trimmed(wire::element(chunk, "tam_arq").value_or(QByteArray())).toLongLong(&ok);
  // For example, "abc", -5 and 33554433 (one byte over 32 MiB) all give -1.
  a.size = ok && size >= 0 && size <= kMaxAnnouncedBytes ? size : -1;
  return a;
}

bool plainFileName(const QString& name) {
  // Any ".." is refused, even inside a name such as a..b.
  if (name.trimmed().isEmpty() || name == QStringLiteral(".") || name.contains(QStringLiteral(".."))) return false;
  for (QChar c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20) return false;
  return true;
}

}  // namespace transfer
