#include "store/config/shop_lock.h"

ShopLock::ShopLock(const ShopFolder& shop) : path_(shop.file(QStringLiteral("cronoleta.lock"))), file_(path_) {
  // A running server never gives its lock up: only a dead holder makes it stale.
  file_.setStaleLockTime(0);
}

bool ShopLock::acquire() {
  if (file_.tryLock(0)) return true;
  QString application;
  if (!file_.getLockInfo(&holderPid_, &holderHost_, &application)) holderPid_ = 0;
  return false;
}
