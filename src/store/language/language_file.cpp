/*
 * Finds language texts across the numbered part files of one language and prepares the Languages
 * folder at start-up. Ler_Idioma does the lookup. Language holds a folder and a file name, builds
 * the part paths through partFile and passes keys to Ler_Idioma. render joins a message's literal
 * pieces with the texts of its keys. prepareLanguages fills the folder and picks the name Language
 * is later built with, and availableLanguages lists the names found there.
 */
#include "store/language/language_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/prompt/operator_prompt.h"

namespace {
constexpr int kLanguageValueLength = 500;

// Inserts the part number before the extension: "Languages/Portuguese.tcl" with part 2 gives
// "Languages/Portuguese2.tcl". A file without an extension just gets the number appended.
QString partFile(const QString& languageFile, int part) {
  const QFileInfo info(languageFile);
  const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  return info.path() + u'/' + info.completeBaseName() + QString::number(part) + suffix;
}
}  // namespace

QString Ler_Idioma(const QString& languageFile, const QString& section, const QString& key) {
  for (int part = 1; part <= 5; ++part) {
    const QString file = partFile(languageFile, part);
    if (!ini::contains(file, section, key)) continue;
    const QString value = ini::read(file, section, key, kLanguageValueLength);
    // A stored "Abrir" with its quotes (seven characters) returns Abrir; a key found in none of
    // the five parts gives "".
    return value.size() > 1 ? value.mid(1, value.size() - 2) : value;
  }
  return {};
}

Language::Language(QString languagesFolder, QString fileName)
    : folder_(std::move(languagesFolder)), fileName_(std::move(fileName)) {}

QString Language::filePath() const { return folder_ + u'/' + fileName_; }

QStringList Language::partFiles() const {
  QStringList parts;
  for (int part = 1; part <= 5; ++part) parts << partFile(filePath(), part);
  return parts;
}

QString Language::text(const QString& section, const QString& key) const {
  // With no language chosen, every text is "" and no file is read.
  if (fileName_.isEmpty()) return {};
  return Ler_Idioma(filePath(), section, key);  // language-keys: dynamic
}

QString Language::render(const PromptMessage& message) const {
  QString out;
  for (const auto& piece : message.pieces)
    out += piece.isKey ? text(message.section, piece.value) : piece.value;
  return out;
}

QString Language::title(const PromptMessage& message) const {
  return text(message.section, message.effectiveTitleKey());
}

namespace language {

QString prepareLanguages(const ShopFolder& shop, const QString& bundledFolder) {
  const QString target = shop.languagesFolder();
  QDir().mkpath(target);
  auto copyTcl = [&](const QString& from, bool replace) {
    const QDir dir(from);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
      if (f.suffix().compare(QStringLiteral("tcl"), Qt::CaseInsensitive) != 0) continue;
      // Extensions are kept in lower case so that "Portuguese.tcl" finds "Portuguese1.TCL".
      const QString dest = target + u'/' + f.completeBaseName() + QStringLiteral(".tcl");
      if (QFile::exists(dest)) {
        if (!replace) continue;
        QFile::remove(dest);
      }
      QFile::copy(f.absoluteFilePath(), dest);
    }
  };
  // Order matters: the shop's files are copied first with replacement, so the bundled pass, which
  // never replaces, only fills names still missing.
  copyTcl(shop.root(), true);        // the shop's own files take precedence
  copyTcl(bundledFolder, false);     // the program's files fill what is missing

  QString idioma = LerINI(shop.configIni(), QStringLiteral("Config_Regional"), QStringLiteral("Idioma"));
  if (idioma.isEmpty()) {
    idioma = QString::fromLatin1(kDefaultLanguage);
    GravarINI(shop.configIni(), QStringLiteral("Config_Regional"), QStringLiteral("Idioma"), idioma);
  }
  // A language whose files are gone would leave every window without a caption: the default
  // language is used instead, and the setting is left for the operator to correct.
  if (!QFile::exists(Language(target, idioma).partFiles().constFirst())) {
    std::fprintf(stderr, "cronoleta: the language %s has no files in %s; using %s\n", qPrintable(idioma),
                 qPrintable(target), kDefaultLanguage);
    idioma = QString::fromLatin1(kDefaultLanguage);
  }
  return idioma;
}

QStringList availableLanguages(const ShopFolder& shop) {
  QStringList names;
  for (const QFileInfo& f : QDir(shop.languagesFolder()).entryInfoList(QDir::Files, QDir::Name)) {
    const QString name = f.fileName();
    // "Portuguese1.tcl" lists as "Portuguese": the last five characters, "1.tcl", are dropped, and
    // the match ignores case.
    if (name.endsWith(QStringLiteral("1.tcl"), Qt::CaseInsensitive)) names << name.left(name.size() - 5);
  }
  return names;
}

}  // namespace language
