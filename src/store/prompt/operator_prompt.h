#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What an operation tells or asks the operator. The texts are language keys of a window's
// section; run-time values (names, amounts) are literal pieces between them.
enum class PromptIcon { Information, Warning, Critical, Question };

struct PromptMessage {
  struct Piece {
    bool isKey;
    QString value;  // a key of `section`, or a literal text
  };

  PromptMessage(QString section, QString key) : section(std::move(section)), key(key) {
    pieces.push_back({true, key});
  }

  // Further parts of the text, appended in order.
  PromptMessage& thenKey(const QString& k) { pieces.push_back({true, k}); return *this; }
  PromptMessage& thenText(const QString& t) { pieces.push_back({false, t}); return *this; }
  PromptMessage& withTitle(const QString& k) { titleKey = k; return *this; }
  PromptMessage& withIcon(PromptIcon i) { icon = i; return *this; }
  // The answer taken when nobody can be asked (headless server).
  PromptMessage& unattendedAnswer(bool yes) { unattendedYes = yes; return *this; }

  QString section;
  QString key;                 // the message's own key, e.g. "MsgBox3"
  QString titleKey;            // empty: key + "_2"
  std::vector<Piece> pieces;   // key first, then continuations
  PromptIcon icon = PromptIcon::Information;
  bool unattendedYes = false;

  QString effectiveTitleKey() const { return titleKey.isEmpty() ? key + QStringLiteral("_2") : titleKey; }
};

class OperatorPrompt {
 public:
  virtual ~OperatorPrompt() = default;
  virtual void tell(const PromptMessage& message) = 0;
  virtual bool ask(const PromptMessage& message) = 0;  // yes/no
};
