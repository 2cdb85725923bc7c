#pragma once

#include <QString>
#include <functional>

#include "store/config/regional.h"

class ActivityLog;
class CashRegister;
class Clock;
class Database;
class OperatorPrompt;
class Settings;
class SoundPlayer;

// What the product and stock operations work with; all of it belongs to the server core.
struct ProductContext {
  Database& db;
  Clock& clock;
  RegionalFormat regional;
  const Settings& settings;
  OperatorPrompt& prompt;
};

// What a sale needs beyond the catalogue: the register it posts to, the cash sound and the
// discount rules of the operator logged in. The discount reasons live with the charging rules,
// which build on this library, so the rule comes in as a function: the reason text of code
// `reason` as this operator may give it, "" when it does not exist or the operator may not
// choose it (a free reason for an operator restricted from free discounts).
struct SaleContext {
  ProductContext products;
  CashRegister& cash;
  SoundPlayer& sounds;
  std::function<QString(qint64 reason)> allowedReason;
};

namespace products {

inline constexpr const char* kNone = "------";            // supplier, walk-in name and nick
inline constexpr const char* kNoCode = "---";              // Cod of a product without short code
inline constexpr const char* kNoBarCode = "-------------";  // Cod_Barra without bar code
inline constexpr const char* kNoReason = "-----------";    // Motivo_Desconto without discount
inline constexpr qint64 kSeedProduct = 1;                  // the price of a printed page

}  // namespace products
