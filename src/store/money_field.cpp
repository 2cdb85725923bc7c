/*
 * Gives the operator's money fields one shared reader and three warnings, each shown with the
 * warning icon from language section Valores.
 */
#include "store/money_field.h"

#include "store/money.h"
#include "store/prompt/operator_prompt.h"

namespace money_field {
namespace {
void warn(OperatorPrompt& prompt, const QString& key) {
  prompt.tell(PromptMessage(QStringLiteral("Valores"), key).withIcon(PromptIcon::Warning));
}
}  // namespace

std::optional<double> read(const QString& typed, const RegionalFormat& regional, OperatorPrompt& prompt) {
  const std::optional<double> amount = money::parseAmount(typed, regional);
  if (!amount) tellNotAnAmount(prompt);
  return amount;
}

void tellNotAnAmount(OperatorPrompt& prompt) { warn(prompt, QStringLiteral("MsgBox1")); }
void tellTooLarge(OperatorPrompt& prompt) { warn(prompt, QStringLiteral("MsgBox2")); }
void tellCreditNotAmount(OperatorPrompt& prompt) { warn(prompt, QStringLiteral("MsgBox3")); }

// The length of the "#0.00" text decides, sign included: 12345.678 is written "12345.68", eight
// characters, so it fits a size of 8.
bool fits(double amount, int size, const RegionalFormat& regional) { return money::format(amount, regional).size() <= size; }

}  // namespace money_field
