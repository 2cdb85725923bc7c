/*
 * Translates the texts Qt gives its standard buttons into the language in use, looking each one up
 * in section Botoes_Padrao. keyOf is the single mapping used both by translate and by keys, so the
 * listed keys are exactly the ones looked up.
 */
#include "ui/standard_button_texts.h"

#include "store/language/language_file.h"

namespace {
// The texts Qt's platform themes give the standard buttons.
const QStringList& standardTexts() {
  static const QStringList texts = {
      QStringLiteral("OK"),    QStringLiteral("Save"),   QStringLiteral("Save All"), QStringLiteral("Open"),
      QStringLiteral("Yes"),   QStringLiteral("Yes to All"), QStringLiteral("No"),  QStringLiteral("No to All"),
      QStringLiteral("Abort"), QStringLiteral("Retry"),  QStringLiteral("Ignore"), QStringLiteral("Close"),
      QStringLiteral("Cancel"), QStringLiteral("Discard"), QStringLiteral("Help"), QStringLiteral("Apply"),
      QStringLiteral("Reset"), QStringLiteral("Restore Defaults"), QStringLiteral("Don't Save")};
  return texts;
}
}  // namespace

QString StandardButtonTexts::keyOf(const QString& qtText) {
  QString plain = qtText;
  // The mnemonic ampersand is dropped before the match, so "&Yes" matches "Yes".
  plain.remove(u'&');
  if (!standardTexts().contains(plain)) return {};
  // Spaces and apostrophes go, so "Don't Save" becomes "DontSave".
  return plain.remove(u' ').remove(u'\'');
}

QStringList StandardButtonTexts::keys() {
  QStringList out;
  for (const QString& t : standardTexts()) out << keyOf(t);
  return out;
}

QString StandardButtonTexts::translate(const char* context, const char* sourceText, const char*, int) const {
  // Any other context, no language, or an unknown text returns empty, which leaves the text to
  // other translators or the source text.
  if (qstrcmp(context, "QPlatformTheme") != 0 && qstrcmp(context, "QDialogButtonBox") != 0) return {};
  const Language* language = language_();
  const QString key = keyOf(QString::fromUtf8(sourceText));
  if (!language || key.isEmpty()) return {};
  return language->text(QStringLiteral("Botoes_Padrao"), key);  // language-keys: dynamic
}
