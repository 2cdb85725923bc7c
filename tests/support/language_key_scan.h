#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Finds the language keys the code looks up, by reading the sources for the lookup forms that
// docs/STYLE.md lists, and checks them against a language's part files.
struct KeyUse {
  QString where;  // "file:line"
  QString section;
  QString key;
};

struct KeyScan {
  QList<KeyUse> uses;
  QStringList unreadable;  // "file:line: text" of lookups whose section or key is not written out
};

KeyScan scanLanguageKeys(const QString& sourceRoot);

// The uses whose key is in none of the part files of `languageFile` (e.g. ".../Portuguese.tcl"),
// as "section/key (file:line)".
QStringList missingKeys(const QList<KeyUse>& uses, const QString& languageFile);
