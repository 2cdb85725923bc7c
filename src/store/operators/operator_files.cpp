/*
 * Reads and writes each operator's password, administrator flag, rights and logs as files under
 * the system folder. Every file is located through the base name that Nome_Arquivo_Operador
 * derives from the operator's name. An unusable name yields an empty path, and the methods taking
 * a name then return false, nothing or "". The exception is restrictions, which treats it as
 * everything restricted. save and saveRestrictions write whole files at once.
 */
#include "store/operators/operator_files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "store/config/ini_file.h"
#include "store/operators/operator_names.h"

namespace {
constexpr int kNameLength = 25;  // Registro_Caixa.Usuario
const QString kRestrictionsSection = QStringLiteral("Configurações");
}  // namespace

OperatorFiles::OperatorFiles(QString systemFolder, password_hash::Cost cost)
    : system_(std::move(systemFolder)), cost_(cost) {}

QString OperatorFiles::Nome_Arquivo_Operador(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty() || n.size() > kNameLength) return {};
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  for (const QChar c : n)
    if (c.category() == QChar::Other_Control || forbidden.contains(c)) return {};
  QString base = n.toLower();
  // Lower-cased and then reversed: " Joana " trims to "Joana" and gives "anaoj".
  std::reverse(base.begin(), base.end());
  if (base.startsWith(u'.')) return {};
  return base;
}

QString OperatorFiles::aotFolder() const { return system_ + QStringLiteral("/AOT"); }

QString OperatorFiles::aotFile(const QString& name, const char* extension) const {
  const QString base = Nome_Arquivo_Operador(name);
  return base.isEmpty() ? QString() : aotFolder() + u'/' + base + QString::fromLatin1(extension);
}

QString OperatorFiles::markerPath() const { return system_ + QStringLiteral("/Regtc.dll"); }

QStringList OperatorFiles::list() const {
  QStringList names;
  for (const QString& file : QDir(aotFolder()).entryList({QStringLiteral("*.dll")}, QDir::Files)) {
    // The file name is turned back into a name by dropping ".dll" and reversing; files whose name
    // fails the name rules are left out.
    QString base = file.chopped(4);
    std::reverse(base.begin(), base.end());
    if (!Nome_Arquivo_Operador(base).isEmpty()) names << operatorDisplayName(*this, base);
  }
  // Sorted ignoring case, on the display names read from each file's third line.
  names.sort(Qt::CaseInsensitive);
  return names;
}

bool OperatorFiles::exists(const QString& name) const {
  const QString path = aotFile(name, ".dll");
  return !path.isEmpty() && QFile::exists(path);
}

std::optional<OperatorFiles::Record> OperatorFiles::read(const QString& name) const {
  const QString path = aotFile(name, ".dll");
  if (path.isEmpty()) return std::nullopt;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> lines = f.readAll().split('\n');
  Record r;
  // Missing lines read as empty: a file holding only a hash gives a non-administrator record.
  r.hash = lines.value(0).trimmed();
  r.administrator = lines.value(1).trimmed() == "1";
  return r;
}

QString operatorDisplayName(const OperatorFiles& files, const QString& name) {
  const QString base = OperatorFiles::Nome_Arquivo_Operador(name);
  QFile f(files.aotFolder() + u'/' + base + QStringLiteral(".dll"));
  if (base.isEmpty() || !f.open(QIODevice::ReadOnly)) return name.trimmed();
  const QString typed = QString::fromUtf8(f.readAll().split('\n').value(2).trimmed());
  // Files written before the name was kept hold only the lower-case base.
  return !typed.isEmpty() && OperatorFiles::Nome_Arquivo_Operador(typed) == base ? typed : name.trimmed();
}

bool OperatorFiles::checkPassword(const QString& name, const QString& password) const {
  const auto record = read(name);
  return record && password_hash::verify(record->hash, password);
}

bool OperatorFiles::save(const QString& name, const QString& password, bool administrator) {
  const QString path = aotFile(name, ".dll");
  if (path.isEmpty() || !QDir().mkpath(aotFolder())) return false;
  const QByteArray hashed = password_hash::hash(password, cost_);
  if (hashed.isEmpty()) return false;
  // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
  // write leaves the previous password in place.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // The third line keeps the name as the owner typed it ("Joana", not the file's "anaoj").
  f.write(hashed + '\n' + (administrator ? "1" : "0") + '\n' + name.trimmed().toUtf8() + '\n');
  return f.commit();
}

OperatorFiles::Restrictions OperatorFiles::restrictions(const QString& name) const {
  Restrictions r{};
  const QString path = aotFile(name, ".vxd");
  // No rights file (an operator whose creation was cut short, a file lost): everything is
  // restricted, never nothing.
  if (path.isEmpty() || !QFile::exists(path)) {
    r.fill(true);
    return r;
  }
  for (int key = 1; key <= kRestrictions; ++key)
    r[key - 1] = ini::read(path, kRestrictionsSection, QString::number(key)).trimmed().toInt() == 1;
  return r;
}

bool OperatorFiles::saveRestrictions(const QString& name, const Restrictions& restrictions) {
  const QString path = aotFile(name, ".vxd");
  if (path.isEmpty() || !QDir().mkpath(aotFolder())) return false;
  // Every right in one atomic write: the file holds the old rights or the new ones, never a mix.
  QList<std::pair<QString, QString>> values;
  for (int key = 1; key <= kRestrictions; ++key)
    values.append({QString::number(key), restrictions[key - 1] ? QStringLiteral("1") : QStringLiteral("0")});
  return ini::writeMany(path, kRestrictionsSection, values);
}

bool OperatorFiles::remove(const QString& name) {
  const QString base = Nome_Arquivo_Operador(name);
  if (base.isEmpty() || !exists(name)) return false;
  bool ok = QFile::remove(aotFile(name, ".dll"));
  // Covers AOT/<base>.vxd, AOT/<base>.log, <base>.luf and <base>.log in the system folder. Removal
  // goes on after a failure: remove runs before "&& ok" is evaluated, so every file is tried and
  // ok reports whether all removals succeeded.
  for (const QString& path : {aotFile(name, ".vxd"), aotFile(name, ".log"), activityLogPath(name),
                              system_ + u'/' + base + QStringLiteral(".log")})
    if (QFile::exists(path)) ok = QFile::remove(path) && ok;
  return ok;
}

QString OperatorFiles::activityLogPath(const QString& name) const {
  const QString base = Nome_Arquivo_Operador(name);
  return base.isEmpty() ? QString() : system_ + u'/' + base + QStringLiteral(".luf");
}

bool OperatorFiles::passwordFree() const { return QFile::exists(markerPath()); }

bool OperatorFiles::setPasswordFree(bool on) {
  // Turning the marker off also succeeds when it is already absent.
  if (!on) return !QFile::exists(markerPath()) || QFile::remove(markerPath());
  QDir().mkpath(system_);
  QFile f(markerPath());
  // Turning it on creates an empty file; the result is whether it could be opened for writing.
  return f.open(QIODevice::WriteOnly);
}
