#pragma once

#include <QTranslator>
#include <functional>

class Language;

// Qt's own buttons (OK, Cancel, Yes, No … of message boxes and button boxes) in the language in
// use: section Botoes_Padrao, one key per button. Installed once on the application.
class StandardButtonTexts final : public QTranslator {
 public:
  using LanguageSource = std::function<const Language*()>;
  explicit StandardButtonTexts(LanguageSource language, QObject* parent = nullptr)
      : QTranslator(parent), language_(std::move(language)) {}

  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;

  // The key of a button's Qt text ("&Yes" -> "Yes", "Restore Defaults" -> "RestoreDefaults"),
  // empty for a text that is not a standard button's.
  static QString keyOf(const QString& qtText);
  // Every key the buttons look up (the language test checks both languages hold them).
  static QStringList keys();

 private:
  LanguageSource language_;
};
