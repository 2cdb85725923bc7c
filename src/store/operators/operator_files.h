#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "store/operators/password_hash.h"

// The operators' files in the system folder:
//   AOT/<base>.dll  the password hash (first line) and the administrator flag "1"/"0" (second line)
//   AOT/<base>.vxd  INI, section "Configurações", keys "1" .. "56": "1" = restricted; without
//                   this file every right is restricted
//   <base>.luf      the operator's activity log
//   Regtc.dll       the password-free marker: while it exists nobody is asked to log in
// <base> is the operator's name reversed and in lower case (Nome_Arquivo_Operador), so names
// that differ only in case share their files.
class OperatorFiles {
 public:
  static constexpr int kRestrictions = 56;
  using Restrictions = std::array<bool, kRestrictions>;  // [0] is key "1"

  struct Record {
    QByteArray hash;
    bool administrator = false;
  };

  explicit OperatorFiles(QString systemFolder, password_hash::Cost cost = password_hash::Cost::interactive());

  // The file base name of an operator, or "" when the name cannot be one: empty, longer than
  // 25 characters, with a path separator, a control character or one of : * ? " < > |, or
  // ending in "." (its reversed base would be a hidden file).
  static QString Nome_Arquivo_Operador(const QString& name);

  const QString& systemFolder() const { return system_; }
  QString aotFolder() const;

  // The operators, as their file names read back (lower case), sorted.
  QStringList list() const;
  bool anyOperator() const { return !list().isEmpty(); }
  bool exists(const QString& name) const;
  std::optional<Record> read(const QString& name) const;
  bool checkPassword(const QString& name, const QString& password) const;

  // Writes the password hash and the flag; false when the name is not usable or a file cannot
  // be written.
  bool save(const QString& name, const QString& password, bool administrator);
  Restrictions restrictions(const QString& name) const;
  bool saveRestrictions(const QString& name, const Restrictions& restrictions);
  // Removes the .dll, .vxd, .luf and .log files.
  bool remove(const QString& name);

  QString activityLogPath(const QString& name) const;  // "" for an unusable name

  bool passwordFree() const;
  bool setPasswordFree(bool on);

 private:
  QString aotFile(const QString& name, const char* extension) const;
  QString markerPath() const;

  QString system_;
  password_hash::Cost cost_;
};
