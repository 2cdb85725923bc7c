#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "store/prompt/operator_prompt.h"

// The operator's answers to a release's questions, taken while the operator is at the counter
// and given again when the release itself runs later on a timer (a transfer's second half), so
// that nothing on a timer opens a question.
class RecordingPrompt final : public OperatorPrompt {
 public:
  explicit RecordingPrompt(OperatorPrompt& asked) : asked_(asked) {}
  void tell(const PromptMessage& message) override { asked_.tell(message); }
  bool ask(const PromptMessage& message) override;
  const QHash<QString, bool>& answers() const { return answers_; }

 private:
  OperatorPrompt& asked_;
  QHash<QString, bool> answers_;  // question key -> yes
};

// Answers from a record; a question nobody answered takes its unattended answer. What would be
// told goes to `notice`, shown without blocking.
class ReplayedPrompt final : public OperatorPrompt {
 public:
  ReplayedPrompt(QHash<QString, bool> answers, std::function<void(const PromptMessage&)> notice)
      : answers_(std::move(answers)), notice_(std::move(notice)) {}
  void tell(const PromptMessage& message) override { notice_(message); }
  bool ask(const PromptMessage& message) override { return answers_.value(message.key, message.unattendedYes); }

 private:
  QHash<QString, bool> answers_;
  std::function<void(const PromptMessage&)> notice_;
};
