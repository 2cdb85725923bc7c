#pragma once

#include <QString>
#include <optional>

#include "store/config/regional.h"

class OperatorPrompt;

// The refusals every money field of the operator's windows shares (language section "Valores"),
// so each window reads and refuses amounts the same way.
namespace money_field {

// The typed amount (money::parseAmount); anything that is not one plain non-negative amount is
// refused with Valores MsgBox1 and gives nothing.
std::optional<double> read(const QString& typed, const RegionalFormat& regional, OperatorPrompt& prompt);

// Valores MsgBox1: the text is not one plain non-negative amount.
void tellNotAnAmount(OperatorPrompt& prompt);
// Valores MsgBox2: the amount does not fit the records it would be written to.
void tellTooLarge(OperatorPrompt& prompt);
// Valores MsgBox3: the stored credit of the code is not an amount, so it cannot be moved.
void tellCreditNotAmount(OperatorPrompt& prompt);

// Whether an amount written "#0.00" fits a text field of `size` characters.
bool fits(double amount, int size, const RegionalFormat& regional);

}  // namespace money_field
