#pragma once

#include <QString>

#include "store/config/regional.h"

// How the terminal grid writes the record's values.
namespace grid_text {

// A money text formatted "###,##0.00" with the shop's separators; half away from zero, on the
// value taken to 15 significant digits. "-" stays "-"; a text that is not a number is kept.
QString money(const QString& value, const RegionalFormat& regional);

// The first word of a name (Primeiro_Nome).
QString firstName(const QString& name);

// "hh:mm:ss" shown "hh:mm"; other texts ("-") as they are.
QString hoursMinutes(const QString& duration);

// A program title of 50 characters or more is cut to 45 followed by "(...)".
QString program(const QString& title);

}  // namespace grid_text
