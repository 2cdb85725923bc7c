#pragma once

#include <QString>

#include "store/config/regional.h"

class TerminalFiles;
class TerminalGridModel;
class TerminalTable;

// What the session operations need of the station link: the terminal table with its grid and
// files, the guarded send (Enviar_Seguro) and the conventions every operator message carries.
// Messages are text here; the link turns them into the bytes of the wire.
class SessionLink {
 public:
  virtual ~SessionLink() = default;
  virtual TerminalTable& terminals() = 0;
  virtual TerminalGridModel& grid() = 0;
  virtual TerminalFiles& terminalFiles() = 0;
  virtual const RegionalFormat& regional() const = 0;

  // Whether a message to the terminal can go out now (its connection is up).
  virtual bool canSend(int terminal) const = 0;
  // Enviar_Seguro: nothing is sent when the terminal's connection is down.
  virtual void send(int terminal, const QString& message) = 0;
  // "<id>Ordovane</id><simbd>…</FDataComp>".
  virtual QString identityHeader() const = 0;
  virtual QString currency() const = 0;
  virtual QString datePattern() const = 0;
  // Whether the last message to the terminal's connection was written (Envio_Concluido 255).
  virtual bool sendCompleted(int terminal) const = 0;
};
