#pragma once

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// A window's control by its object name; the test fails when it is missing.
template <class T>
T* child(QWidget* window, const char* name) {
  T* w = window->findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}
