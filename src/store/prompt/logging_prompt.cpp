#include "store/prompt/logging_prompt.h"

#include <cstdio>

namespace {
void print(const QString& kind, const PromptMessage& m, const QString& text) {
  std::printf("%s %s/%s: %s\n", qPrintable(kind), qPrintable(m.section), qPrintable(m.key), qPrintable(text));
  std::fflush(stdout);
}
}  // namespace

void LoggingPrompt::tell(const PromptMessage& message) {
  print(QStringLiteral("[message]"), message, render_(message));
}

bool LoggingPrompt::ask(const PromptMessage& message) {
  print(message.unattendedYes ? QStringLiteral("[question, answered yes]") : QStringLiteral("[question, answered no]"),
        message, render_(message));
  return message.unattendedYes;
}
