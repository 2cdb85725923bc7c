#pragma once

#include <QLockFile>
#include <QString>

#include "store/config/shop_folder.h"

// One server per shop folder: the file "cronoleta.lock" in the shop folder holds the process id
// of the server that runs on it. A lock left by a process that no longer runs is taken over.
class ShopLock {
 public:
  explicit ShopLock(const ShopFolder& shop);

  // True when this process now holds the shop folder (until the lock is destroyed).
  bool acquire();
  // Who holds the folder after a refused acquire(): the process id, 0 when it cannot be read.
  qint64 holderPid() const { return holderPid_; }
  QString holderHost() const { return holderHost_; }
  QString path() const { return path_; }

 private:
  QString path_;
  QLockFile file_;
  qint64 holderPid_ = 0;
  QString holderHost_;
};
