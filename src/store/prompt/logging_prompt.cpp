#include "store/prompt/logging_prompt.h"

#include <cstdio>

namespace {
// The log is read by people: the text in the shop's language, never the key it came from.
void print(const QString& kind, const QString& text) {
  std::printf("%s %s\n", qPrintable(kind), qPrintable(QString(text).replace(u'\n', u' ')));
  std::fflush(stdout);
}
}  // namespace

void LoggingPrompt::tell(const PromptMessage& message) { print(QStringLiteral("[message]"), render_(message)); }

bool LoggingPrompt::ask(const PromptMessage& message) {
  print(message.unattendedYes ? QStringLiteral("[question, answered yes]") : QStringLiteral("[question, answered no]"),
        render_(message));
  return message.unattendedYes;
}
