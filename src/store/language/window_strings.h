#pragma once

#include <QHash>
#include <QString>

class Language;

// The String<n> texts of one window's or module's section, read once so that code can use and
// compare them (status texts of the terminal grid, list entries, parts of sentences).
// Built with WindowStrings::load(language, QStringLiteral("section")); a text is asked for with
// .string(QStringLiteral("String49")) — the form the language key check reads.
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
