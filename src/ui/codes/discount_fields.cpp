/*
 * Adds the discount controls to a sale form and keeps them in step: the amount and reason fields
 * are enabled only while chkdesconto is ticked, and a change of reason or of the watched sale
 * amount recomputes a fixed discount.
 */
#include "ui/codes/discount_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "charging/discounts/discounts.h"
#include "store/config/settings.h"
#include "store/money.h"
#include "ui/codes/code_widgets.h"
#include "ui/money_edit.h"

DiscountFields::DiscountFields(const CodeContext& context, QWidget* parent, QFormLayout* form, QLineEdit* amount)
    : QObject(parent), context_(context), amount_(amount) {
  chkdesconto_ = new QCheckBox(parent);
  chkdesconto_->setObjectName(QStringLiteral("chkdesconto"));
  form->addRow(chkdesconto_);
  txtvalor_desconto_ = widgets::moneyField(parent, form, "lblvalor_desconto", "txtvalor_desconto", context.regional,
                                                shownCurrency(context.settings));
  txtmotivo_ = code_widgets::combo(parent, form, "lblmotivo", "txtmotivo");
  auto enable = [this](bool on) {
    txtvalor_desconto_->setEnabled(on);
    txtmotivo_->setEnabled(on);
  };
  connect(chkdesconto_, &QCheckBox::toggled, this, enable);
  // Connected before reload, so the reasons added there already trigger fillFixed.
  connect(txtmotivo_, &QComboBox::currentIndexChanged, this, &DiscountFields::fillFixed);
  connect(amount_, &QLineEdit::textChanged, this, &DiscountFields::fillFixed);
  enable(false);
  reload();
}

bool DiscountFields::ticked() const { return chkdesconto_->isChecked(); }
QString DiscountFields::discount() const { return txtvalor_desconto_->text(); }
qint64 DiscountFields::reason() const { return txtmotivo_->currentData().toLongLong(); }

void DiscountFields::reload() {
  txtmotivo_->clear();
  const QString preferred = context_.settings.defaultDiscountReason();
  for (const discounts::Reason& r : discounts::reasonList(context_.db, context_.permissions)) {
    // The reason's number is the item data that reason() returns; an empty list gives an invalid
    // value, read as 0.
    txtmotivo_->addItem(QStringLiteral("%1 - %2").arg(r.codigo).arg(r.motivo), r.codigo);
    // The reason whose text equals the configured default is chosen; with no match the first added
    // reason stays current.
    if (r.motivo == preferred) txtmotivo_->setCurrentIndex(txtmotivo_->count() - 1);
  }
}

void DiscountFields::fillFixed() {
  // An empty or unreadable sale amount counts as 0.
  const double amount = money::parseTyped(amount_->text(), context_.regional).value_or(0);
  const double fixed = discounts::fixedDiscount(context_.db, reason(), amount, context_.regional);
  // Only a positive fixed discount overwrites the field, so for other reasons the operator's typed
  // value is kept.
  if (fixed > 0) txtvalor_desconto_->setText(money::format(fixed, context_.regional));
}
