/*
 * Builds one radio option for each requested DateFilter kind in a single row, plus the start and
 * end date fields, and turns the checked option and the typed text into a DateFilter. enable runs
 * on every toggle and unlocks only the fields that the checked kind reads; filter parses those
 * fields when asked.
 */
#include "ui/products/date_filter_fields.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "store/cash/stored_text.h"
#include "ui/cash/widget_builders.h"

namespace {

const char* optionName(DateFilter::Kind kind) {
  switch (kind) {
    case DateFilter::Kind::Any: return "optqualquer";
    case DateFilter::Kind::Day: return "optdia";
    case DateFilter::Kind::Month: return "optmes";
    case DateFilter::Kind::Period: return "optperiodo";
    case DateFilter::Kind::Before: return "optantes";
    case DateFilter::Kind::After: return "optdepois";
  }
  // Fallback for a value that matches none of the cases above.
  return "optqualquer";
}

}  // namespace

DateFilterFields::DateFilterFields(QWidget* parent, QFormLayout* form, std::vector<DateFilter::Kind> kinds)
    : QObject(parent) {
  auto* row = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  for (DateFilter::Kind kind : kinds) {
    QRadioButton* o = widgets::option(parent, row, optionName(kind));
    group->addButton(o);
    options_.emplace_back(kind, o);
    connect(o, &QRadioButton::toggled, this, &DateFilterFields::enable);
  }
  form->addRow(row);
  txtdata_i_ = widgets::field(parent, form, "lbldata_i", "txtdata_i");
  txtdata_f_ = widgets::field(parent, form, "lbldata_f", "txtdata_f");
  // The first kind passed starts out checked, so kinds must not be empty.
  options_.front().second->setChecked(true);
  enable();
}

void DateFilterFields::enable() {
  DateFilter::Kind kind = DateFilter::Kind::Any;
  for (const auto& [k, o] : options_)
    if (o->isChecked()) kind = k;
  // Any needs no date, Period needs both fields, and every other kind needs only the first field.
  txtdata_i_->setEnabled(kind != DateFilter::Kind::Any);
  txtdata_f_->setEnabled(kind == DateFilter::Kind::Period);
}

std::optional<DateFilter> DateFilterFields::filter(const RegionalFormat& regional) const {
  DateFilter f;
  for (const auto& [k, o] : options_)
    if (o->isChecked()) f.kind = k;
  if (f.kind == DateFilter::Kind::Any) return f;
  if (f.kind == DateFilter::Kind::Month) {
    const auto month = stored::parseMonth(txtdata_i_->text().trimmed());
    if (!month) return std::nullopt;
    // parseMonth's pair is read here as (month, year), and the filter starts on the first day:
    // month 3 of a year Y gives the 1st of March of Y.
    f.from = QDate(month->second, month->first, 1);
    return f;
  }
  const auto from = stored::parseDate(txtdata_i_->text().trimmed(), regional);
  if (!from) return std::nullopt;
  f.from = *from;
  if (f.kind == DateFilter::Kind::Period) {
    const auto to = stored::parseDate(txtdata_f_->text().trimmed(), regional);
    // A period that ends before it starts is rejected in the same way as an unreadable date. Equal
    // start and end dates are accepted and select a single day.
    if (!to || *to < *from) return std::nullopt;
    f.to = *to;
  }
  return f;
}
