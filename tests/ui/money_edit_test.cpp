#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

#include "support/qt_app.h"
#include "ui/money_edit.h"

namespace {

struct TypedCase {
  const char* typed;
  const char* shown;          // what the field holds after the keys (refused characters dropped)
  std::optional<double> amount;  // what the operations read; empty: refused
};

// The keys an operator types, per decimal convention: the same text never means another amount,
// and what cannot be read as one amount is refused, never guessed.
void checkTyping(const RegionalFormat& regional, std::initializer_list<TypedCase> cases) {
  for (const TypedCase& c : cases) {
    MoneyEdit field(regional, QStringLiteral("R$"), nullptr);
    for (const QChar key : QString::fromUtf8(c.typed)) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
      QApplication::sendEvent(&field, &press);
    }
    EXPECT_EQ(field.text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(field.amount(), c.amount) << c.typed;
    EXPECT_EQ(field.hasAcceptableInput(), c.amount.has_value()) << c.typed;
  }
}

TEST(MoneyEdit, CommaDecimalReadsFiftyAndRefusesTheOtherConvention) {
  ensureApplication();
  checkTyping(RegionalFormat{u',', u'.', true}, {
      {"50,00", "50,00", 50.0},
      {"50", "50", 50.0},
      {"1.234,5", "1.234,5", 1234.5},
      {"0,05", "0,05", 0.05},
      {"50.00", "50.00", std::nullopt},      // "." groups thousands: not fifty, not five thousand
      {"1.23", "1.23", std::nullopt},
      {"5,005", "5,005", std::nullopt},      // three decimals
      {"1,2,3", "1,2,3", std::nullopt},
      {"-5", "5", 5.0},                       // no sign can be typed
      {"R$ 12", " 12", 12.0},                 // the symbol is shown, not typed
      {"12a", "12", 12.0},
  });
}

TEST(MoneyEdit, DotDecimalReadsFiftyAndRefusesTheOtherConvention) {
  ensureApplication();
  checkTyping(RegionalFormat{u'.', u',', false}, {
      {"50.00", "50.00", 50.0},
      {"1,234.5", "1,234.5", 1234.5},
      {"50,00", "50,00", std::nullopt},      // "," groups thousands: never read as 5,000.00
      {"5,00", "5,00", std::nullopt},
      {"1,234", "1,234", 1234.0},
      {"0.5", "0.5", 0.5},
  });
}

TEST(MoneyEdit, ShowsTheShopsCurrencyBesideTheAmount) {
  ensureApplication();
  MoneyEdit field(RegionalFormat{}, QStringLiteral("€"), nullptr);
  EXPECT_EQ(field.currency(), QStringLiteral("€"));
  EXPECT_GT(field.textMargins().left(), 0) << "the typed text leaves room for the symbol";
  auto* symbol = field.findChild<QLabel*>();
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->text(), QStringLiteral("€"));
  field.setText(QStringLiteral("12,50"));
  EXPECT_EQ(field.text(), QStringLiteral("12,50")) << "the symbol is not part of the text";
}

}  // namespace
