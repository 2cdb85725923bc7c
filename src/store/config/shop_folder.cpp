/*
 * Resolves the shop folder to an absolute path once and builds every file path under it. It also
 * checks that the folder and its subfolders exist and accept a new file.
 */
#include "store/config/shop_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

ShopFolder::ShopFolder(QString root) : root_(QDir(root).absolutePath()) {}

QString ShopFolder::file(const QString& name) const { return root_ + u'/' + name; }

bool ShopFolder::prepare(QString* error) const {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QDir dir;
  for (const QString& folder : {root_, systemFolder(), languagesFolder(), terminalsFolder()}) {
    if (!dir.mkpath(folder)) return fail(QStringLiteral("cannot create the folder %1").arg(folder));
  }
  // Being able to open the probe is the test; the temporary file is removed again when it goes out
  // of scope.
  QTemporaryFile probe(root_ + QStringLiteral("/.write-test-XXXXXX"));
  if (!probe.open()) return fail(QStringLiteral("cannot write in the folder %1").arg(root_));
  return true;
}
