#pragma once

#include <QObject>
#include <optional>
#include <vector>

#include "store/products/date_filter.h"

class QFormLayout;
class QLineEdit;
class QRadioButton;
class QWidget;

// The date choice of the history windows: options among optqualquer, optdia, optmes,
// optperiodo, optantes, optdepois, and the fields txtdata_i (a day, or a month "mm/yyyy") and
// txtdata_f (the end of a period).
class DateFilterFields : public QObject {
  Q_OBJECT

 public:
  DateFilterFields(QWidget* parent, QFormLayout* form, std::vector<DateFilter::Kind> kinds);

  // The filter typed; empty when a date or month cannot be read.
  std::optional<DateFilter> filter(const RegionalFormat& regional) const;

 private:
  void enable();

  std::vector<std::pair<DateFilter::Kind, QRadioButton*>> options_;
  QLineEdit* txtdata_i_;
  QLineEdit* txtdata_f_;
};
