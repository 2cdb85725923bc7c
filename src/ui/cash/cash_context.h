#pragma once

#include <QString>

class CashRegister;
class Language;
class OperatorPrompt;
class OperatorSession;
class Server;
class ShopFolder;

// What the cash and operator windows work with; all of it belongs to the server core.
struct CashContext {
  CashRegister& cash;
  OperatorSession& session;
  const Language& language;
  OperatorPrompt& prompt;
  const ShopFolder& shop;

  static CashContext of(Server& server);
  // The symbol the money fields show ([Moeda] Simbolo).
  QString currency() const;
};
