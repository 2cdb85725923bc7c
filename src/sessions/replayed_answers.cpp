/*
 * Forwards each question and records its answer by key, latest winning.
 */
#include "sessions/replayed_answers.h"

bool RecordingPrompt::ask(const PromptMessage& message) {
  const bool yes = asked_.ask(message);
  answers_.insert(message.key, yes);
  return yes;
}
