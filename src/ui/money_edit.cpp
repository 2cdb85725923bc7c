/*
 * A line edit for amounts of money: a validator limits what can be typed, and a greyed label
 * inside the field's left text margin shows the currency symbol. setCurrency sizes that margin,
 * and resizeEvent keeps the label in place. moneyField builds one as a labelled row of a form.
 */
#include "ui/money_edit.h"

#include <QFormLayout>
#include <QLabel>
#include <QStyle>

#include "store/config/settings.h"
#include "store/money.h"
#include "ui/cash/widget_builders.h"

QString shownCurrency(const Settings& settings) { return settings.shownCurrencySymbol(); }

QValidator::State MoneyValidator::validate(QString& input, int&) const {
  // Any other character makes the whole text Invalid, so the keystroke or paste is refused.
  for (const QChar c : input)
    if (!(c >= u'0' && c <= u'9') && c != u' ' && c != regional_.decimal && c != regional_.grouping) return Invalid;
  // A text of allowed characters that parseAmount cannot read stays Intermediate, so the operator
  // can keep typing.
  return money::parseAmount(input, regional_) ? Acceptable : Intermediate;
}

MoneyEdit::MoneyEdit(const RegionalFormat& regional, const QString& currency, QWidget* parent)
    : QLineEdit(parent), regional_(regional), symbol_(new QLabel(currency, this)) {
  setMaxLength(12);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setValidator(new MoneyValidator(regional, this));
  // Greyed like a placeholder: it says what the amount is in, it is not typed.
  symbol_->setForegroundRole(QPalette::PlaceholderText);
  symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setCurrency(currency);
}

void MoneyEdit::setCurrency(const QString& symbol) {
  symbol_->setText(symbol);
  // The margin is the symbol's width plus 8 px; an empty symbol leaves no margin. The minimum
  // width fits a 14-character sample amount, the margin and 16 px more.
  const int room = symbol.isEmpty() ? 0 : fontMetrics().horizontalAdvance(symbol) + 8;
  setTextMargins(room, 0, 0, 0);
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + room + 16);
  symbol_->setGeometry(symbolArea());
}

QRect MoneyEdit::symbolArea() const {
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  // The label begins just inside the frame and is as wide as the left text margin, so it covers
  // the space the text leaves free.
  return QRect(frame + 4, 0, textMargins().left(), height());
}

std::optional<double> MoneyEdit::amount() const { return money::parseTyped(text(), regional_); }

QString MoneyEdit::currency() const { return symbol_->text(); }

void MoneyEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  // A new height would leave the label off-centre, so its area is recomputed.
  symbol_->setGeometry(symbolArea());
}

namespace widgets {

MoneyEdit* moneyField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name,
                      const RegionalFormat& regional, const QString& currency) {
  auto* e = new MoneyEdit(regional, currency, parent);
  e->setObjectName(QString::fromUtf8(name));
  form->addRow(label(parent, labelName), e);
  return e;
}

}  // namespace widgets
