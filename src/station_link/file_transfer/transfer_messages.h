#pragma once

#include <QByteArray>
#include <QString>

// The messages of a file transfer, both directions. A transfer is stop-and-wait: the sender
// announces name, folder and size, the receiver confirms it opened the file, every packet is
// confirmed before the next one goes, and the end is confirmed on its own.
namespace transfer {

inline constexpr int kTariffPacket = 1024;
// The largest file a station may announce (a screen capture fits many times).
inline constexpr qint64 kMaxAnnouncedBytes = 32 * 1024 * 1024;
// How long either side waits for the other's next step before the transfer fails.
inline constexpr int kStepTimeoutMs = 20000;

inline const QByteArray kOpened = "<arq_aberto>ok</arq_aberto><pacote_arq>ok</pacote_arq>";
inline const QByteArray kPacketStored = "<pacote_arq>ok</pacote_arq>";
inline const QByteArray kFinished = "<arq_finalizado>ok</arq_finalizado><pacote_arq>ok</pacote_arq>";
inline const QByteArray kError = "<error_file></error_file>";

// "<enviar_arquivo></enviar_arquivo><nome_arq>NAME</nome_arq><Dir_Arq_Dest>FOLDER</Dir_Arq_Dest><tam_arq>SIZE</tam_arq>"
QByteArray announcement(const QString& name, const QString& folder, qint64 size);
QByteArray packet(const QByteArray& content);

struct Announcement {
  QString name, folder;
  qint64 size = -1;  // -1 when the size is not a number, negative or above the cap
};
// The announcement in a chunk; empty name when there is none.
Announcement readAnnouncement(const QByteArray& chunk);

// A file name that names a file directly in a folder: no path, no "..", no drive, no control
// characters. Names from stations are used only when this holds.
bool plainFileName(const QString& name);

}  // namespace transfer
