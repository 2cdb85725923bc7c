#pragma once

#include <QString>
#include <QStringList>

class ShopFolder;
struct PromptMessage;

// Looks a text up in a language split into part files: for "Portuguese.tcl" the parts are
// Portuguese1.tcl … Portuguese5.tcl, searched in order; the first part that has the key wins.
// Values are cut at 500 characters, and a value longer than one character loses its first and
// last character (the double quotes it is written in).
QString Ler_Idioma(const QString& languageFile, const QString& section, const QString& key);

// The language in use: the file named by [Config_Regional] Idioma inside Languages/.
class Language {
 public:
  Language() = default;
  Language(QString languagesFolder, QString fileName);

  QString text(const QString& section, const QString& key) const;
  const QString& fileName() const { return fileName_; }
  QString filePath() const;
  // The part files 1 to 5 of the language, in search order.
  QStringList partFiles() const;

  // The full text of a message: its pieces joined in order.
  QString render(const PromptMessage& message) const;
  QString title(const PromptMessage& message) const;

 private:
  QString folder_;
  QString fileName_;
};

namespace language {

inline constexpr const char* kDefaultLanguage = "Portuguese.tcl";

// Start-up: creates Languages/, copies the shop folder's .tcl files into it, installs the
// project's own language files that are missing there, and returns the language to use:
// [Config_Regional] Idioma (the default is written when it is unset), or the default language
// when the one named has no files.
QString prepareLanguages(const ShopFolder& shop, const QString& bundledFolder);

// The languages the settings offer: files whose names end in "1.tcl", without that ending.
QStringList availableLanguages(const ShopFolder& shop);

}  // namespace language
