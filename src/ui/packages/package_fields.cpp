/*
 * Builds the weekday list and time field shared by the package windows, and reads stored times
 * back into a QTime.
 */
#include "ui/packages/package_fields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QTimeEdit>

#include "ui/codes/code_widgets.h"

namespace package_fields {

QComboBox* dayList(QWidget* parent, QFormLayout* form, const char* labelName, const char* name,
                   const packages::DayNames& days) {
  QComboBox* list = code_widgets::combo(parent, form, labelName, name);
  // d % 7 gives indices 1 to 6 and then 0, so entry 0 of the names comes last.
  for (int d = 1; d <= 7; ++d) list->addItem(days.at(size_t(d % 7)));  // Monday first
  return list;
}

QTimeEdit* timeField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name) {
  auto* t = new QTimeEdit(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setDisplayFormat(QStringLiteral("HH:mm"));
  form->addRow(widgets::label(parent, labelName), t);
  return t;
}

QTime timeOf(const QString& text) {
  // Only the first five characters count, so "08:30:15" reads as 08:30; unreadable text gives
  // midnight.
  const QTime t = QTime::fromString(text.trimmed().left(5), QStringLiteral("H:mm"));
  return t.isValid() ? t : QTime(0, 0);
}

}  // namespace package_fields
