#pragma once

#include <memory>

#include "store/config/regional.h"

class Clock;
class Language;
class OperatorPrompt;
class ShopFolder;

// What the database's own operations (creation, opening with repair, upgrade, backup) need of
// the rest of the program: the shop folder and its settings, the language of the seed names and
// messages, the clock, the operator, and the regional format that the shop's connections share.
struct DatabaseContext {
  const ShopFolder& shop;
  const Language& language;
  const Clock& clock;
  OperatorPrompt& prompt;
  std::shared_ptr<RegionalFormat> regional = std::make_shared<RegionalFormat>();
};
