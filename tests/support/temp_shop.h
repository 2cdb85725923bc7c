#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "store/config/shop_folder.h"

// A fresh shop folder for one test, removed afterwards.
class TempShop {
 public:
  TempShop() : shop_(dir_.path()) { shop_.prepare(); }
  const ShopFolder& shop() const { return shop_; }
  QString path(const QString& name) const { return shop_.file(name); }
  // Writes a text file (UTF-8) into the shop folder and returns its path.
  QString writeFile(const QString& name, const QByteArray& content) const;
  QByteArray readFile(const QString& name) const;

 private:
  QTemporaryDir dir_;
  ShopFolder shop_;
};
