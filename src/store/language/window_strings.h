#pragma once

#include <QHash>
#include <QString>

class Language;

// The String<n> texts of one window's or module's section, read once so that code can use and
// compare them (status texts of the terminal grid, list entries, parts of sentences).
// Load it with the section written as a literal and ask for each text with its key written as a
// literal: the language key check reads those forms (docs/STYLE.md).
class WindowStrings {
 public:
  WindowStrings() = default;
  static WindowStrings load(const Language& language, const QString& section);

  const QString& section() const { return section_; }
  // The text, or "" when the language lacks it.
  QString string(const QString& key) const { return texts_.value(key.toLower()); }
  int size() const { return int(texts_.size()); }

 private:
  QString section_;
  QHash<QString, QString> texts_;  // by lower-case key
};
