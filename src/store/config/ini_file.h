#pragma once

#include <QList>
#include <QString>
#include <utility>

// INI files with the semantics of the private-profile functions every setting relies on:
// sections and keys compare case-insensitively, a missing file, section or key reads as "",
// reads are cut to the reader's buffer, and a write creates the file and the section as needed
// while keeping every other line (comments and unknown lines included). A line break in a
// written section, key or value is written as a blank: one write sets exactly one key.
namespace ini {

inline constexpr int kValueLength = 255;

// Reads one value; never fails. `maxLength` is the reader's buffer (255 for settings).
QString read(const QString& file, const QString& section, const QString& key,
             int maxLength = kValueLength);

// True when the key is present in the section (even with an empty value).
bool contains(const QString& file, const QString& section, const QString& key);

// Writes one value. Returns false when the file cannot be written (the value is then lost,
// as with a read-only file; callers that must know can tell).
bool write(const QString& file, const QString& section, const QString& key, const QString& value);

// Several values of one section in one rewrite of the file.
bool writeMany(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& values);

// One value of a file, for writeEntries.
struct Entry {
  QString section;
  QString key;
  QString value;
};

// Every value that belongs together, in any sections of one file, in one rewrite: the file on
// disk holds all of them or none (temporary file and rename), so a crash or a full disk never
// leaves half a change. False when the file cannot be written (nothing changed then).
bool writeEntries(const QString& file, const QList<Entry>& entries);
// The same for a file rewritten every few seconds (the terminal files): written whole, but the
// disk is not waited for, so a crash of the computer may lose the last snapshot.
bool writeSnapshot(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& values);

// Every key of a section, in file order.
QStringList keys(const QString& file, const QString& section);

}  // namespace ini

// The names the whole program uses for the two calls.
inline QString LerINI(const QString& file, const QString& section, const QString& key) {
  return ini::read(file, section, key);
}
inline bool GravarINI(const QString& file, const QString& section, const QString& key,
                      const QString& value) {
  return ini::write(file, section, key, value);
}
