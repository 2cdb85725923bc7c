#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "store/config/regional.h"

class Clock;
class ShopFolder;
class TerminalGridModel;
class TerminalTable;

// The per-terminal files in the folder Terminais: one INI file per terminal, named after the
// terminal, so that a running session survives a restart of the server.
class TerminalFiles {
 public:
  // `codeKey` gives the database key of an access code (Retornar_Codigo_BD).
  TerminalFiles(const ShopFolder& shop, const Clock& clock, std::function<QString(const QString&)> codeKey);

  void setRegional(const RegionalFormat& regional) {
    regional_ = regional;
    shownDate_ = QDate();
  }

  // Criar_Pasta_Terminais.
  void Criar_Pasta_Terminais() const;
  // The file of a terminal; names are reduced to a plain file name inside the folder.
  QString fileOf(const QString& terminalName) const;
  // Criar_Log_Terminal: written when the link is up, a session runs and the grid shows a code.
  bool Criar_Log_Terminal(const TerminalTable& table, const TerminalGridModel& grid, int t) const;
  // One key of section Info of a terminal's file.
  void writeInfo(const QString& terminalName, const QString& key, const QString& value) const;

 private:
  QString dateText(QDate date) const;

  const ShopFolder& shop_;
  const Clock& clock_;
  std::function<QString(const QString&)> codeKey_;
  RegionalFormat regional_;
  // The date last written, as text: a room's files are written hundreds of times a minute.
  mutable QDate shownDate_;
  mutable QString shownDateText_;
};
