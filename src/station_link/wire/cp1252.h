#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1252, the single-byte text of the wire. Field values (names, nicks,
// messages, program titles) cross between the wire and the core's strings only through here.
namespace cp1252 {

QString decode(const QByteArray& bytes);
// Characters the code page cannot hold become '?'.
QByteArray encode(const QString& text);

}  // namespace cp1252
