#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "store/prompt/operator_prompt.h"

class Database;
class Language;
class ShopFolder;
class StationLink;

// The operations of the stations dialog frmcomputadores and of frmnovo_ip: define the server
// row and the terminals, change one terminal's address, list the stations.
class StationSetup {
 public:
  StationSetup(Database& db, const ShopFolder& shop, const Language& language, OperatorPrompt& prompt,
               StationLink& link);

  enum class Outcome { Refused, Kept, Done, Failed };

  // What defineStations refuses before it changes anything: no name (MsgBox1), no address
  // (MsgBox2), a count that does not fit after the address (MsgBox6). Empty when acceptable.
  static std::optional<PromptMessage> refusal(const QString& serverName, const QString& address, int count);

  // Acceptance of frmcomputadores: `address` as typed in the mask "   .   .   .   ".
  Outcome defineStations(const QString& serverName, const QString& address, int count);

  // frmnovo_ip: the new address of the terminal whose Codigo is `code`.
  Outcome changeAddress(int code, const QString& address);

  struct Station {
    int code;
    QString name, ip, port;
    bool server;
  };
  // Every row of Computadores, the server first, then the terminals by Codigo.
  std::vector<Station> list() const;
  // The list as printed and saved: a header line and one line per station.
  QStringList listText() const;

  // A masked address with its blanks removed; empty when a group is blank or not a number
  // from 0 to 255.
  static QString cleanAddress(const QString& masked);

 private:
  void tell(const QString& key);
  int terminalRows() const;

  Database& db_;
  const ShopFolder& shop_;
  const Language& language_;
  OperatorPrompt& prompt_;
  StationLink& link_;
};
