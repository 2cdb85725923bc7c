#pragma once

#include <QString>

// The shop folder is the program folder: config.ini, Server.inf, the database, the sounds and
// the folders Languages, Terminais and system/ (operator files and activity logs) live in it.
// Nothing is ever written outside it.
class ShopFolder {
 public:
  explicit ShopFolder(QString root);

  // Creates the folder and its subfolders; false when it cannot be created or written.
  bool prepare(QString* error = nullptr) const;

  const QString& root() const { return root_; }
  QString file(const QString& name) const;  // a file directly in the shop folder
  QString configIni() const { return file(QStringLiteral("config.ini")); }
  QString serverInf() const { return file(QStringLiteral("Server.inf")); }
  QString systemFolder() const { return file(QStringLiteral("system")); }
  QString languagesFolder() const { return file(QStringLiteral("Languages")); }
  QString terminalsFolder() const { return file(QStringLiteral("Terminais")); }

 private:
  QString root_;
};
