#pragma once

#include <QString>
#include <QWidget>

namespace settings_widgets {
// A new control of the settings pages under its object name (the name the language files and
// the tests find it by).
template <typename T>
T* named(const char* name, QWidget* parent) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}
}  // namespace settings_widgets
