#pragma once

#include <QString>
#include <optional>

// The operator's messages about sessions, built as the station reads them (docs/protocol.md,
// "Sessions"). `header` is the identity header "<id>Ordovane</id>…</FDataComp>".
namespace session_message {

// What a transferred session carries from its source terminal.
struct TransferredSession {
  QString start, duration, service, codeKey, credit, paused, amount;
};

struct Release {
  QString code;       // 12 characters
  QString service;
  int blockedHours = 0;        // <bloqid>: -1 when the operator released a blocked customer
  bool debtReleased = false;   // <LibDeb>
  QString blockedBlock;        // <Ini_PHBloq>… entries, or empty
  QString packageFragment;     // <despact>… of the customer's package, or empty
  int transferFlag = 0;        // non-zero: the session comes from another terminal
  TransferredSession source;   // read when transferFlag is set
};

QString release(const QString& header, const Release& r);
// <paus>Sim</paus> pauses, <paus>Não</paus> resumes; <todos>sim</todos> when sent to all.
QString pause(const QString& header, bool pause, bool all);
// The disconnect message has no separators: it starts "<id>Ordovane</id><Moeda>".
QString disconnect(const QString& currency, const QString& datePattern, int transferByte, bool all);
QString reconnect(const QString& header, const QString& code, int blockedHours, bool debtReleased,
                  const QString& blockedBlock);
// Solicitar_Hora: the station answers with its session duration in <HTerminal>.
QString askDuration(const QString& header);

}  // namespace session_message
