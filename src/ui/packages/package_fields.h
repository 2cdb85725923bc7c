#pragma once

#include <QTime>

#include "charging/packages/package_validity.h"

class QComboBox;
class QFormLayout;
class QTimeEdit;
class QWidget;

// The fields the package and recharge windows share: the weekdays of the language (Monday
// first, as the shop's week is read) and times of day "hh:mm".
namespace package_fields {

QComboBox* dayList(QWidget* parent, QFormLayout* form, const char* labelName, const char* name,
                   const packages::DayNames& days);
QTimeEdit* timeField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name);
// A stored "hh:mm" (or "hh:mm:ss"); midnight when it is no time.
QTime timeOf(const QString& text);

}  // namespace package_fields
