#pragma once

#include <QString>
#include <vector>

#include "charging/groups/customer_groups.h"

// The maintenance of mileage tiers (frmmilhagem): discount tiers (Milhagem) and bonus tiers
// (Milhagem_Creditos), each of a customer group. Every check tells its message and writes nothing.
namespace mileage {

struct DiscountTier {
  qint64 codigo = 0;
  QString milhagem, desconto, tempo, validade, grupo;
};
struct BonusTierRow {
  qint64 codigo = 0;
  QString milhagem, creditos, tempo, grupo;
};
std::vector<DiscountTier> discountTiers(Database& db);
std::vector<BonusTierRow> bonusTiers(Database& db);

// Typed fields of a discount tier: name, percentage, "hh:mm:ss", validity date (empty: none)
// and group.
struct DiscountTierInput {
  QString milhagem, desconto, tempo, validade, grupo;
};
struct BonusTierInput {
  QString milhagem, creditos, tempo, grupo;
};

// `codigo` 0 adds a tier, a positive one is changed after the operator's confirmation, -1 is
// an edit with no tier chosen (MsgBox13).
bool saveDiscountTier(const groups::GroupContext& context, qint64 codigo, const DiscountTierInput& input);
bool saveBonusTier(const groups::GroupContext& context, qint64 codigo, const BonusTierInput& input);
// Removes the chosen tiers of one kind after the confirmation.
bool removeTiers(const groups::GroupContext& context, bool bonus, const std::vector<qint64>& codigos);

}  // namespace mileage
