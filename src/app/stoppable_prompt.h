#pragma once

#include <memory>

#include "store/prompt/operator_prompt.h"

// The windowed server's operator until the program is told to stop (a termination signal):
// from then on nobody is asked, every question takes its unattended answer and every message
// goes to the log, as on the headless server.
class StoppablePrompt final : public OperatorPrompt {
 public:
  StoppablePrompt(std::unique_ptr<OperatorPrompt> attended, std::unique_ptr<OperatorPrompt> unattended)
      : attended_(std::move(attended)), unattended_(std::move(unattended)) {}

  void stopAsking() { asking_ = false; }
  void tell(const PromptMessage& message) override { current().tell(message); }
  bool ask(const PromptMessage& message) override { return current().ask(message); }

 private:
  OperatorPrompt& current() { return asking_ ? *attended_ : *unattended_; }

  std::unique_ptr<OperatorPrompt> attended_;
  std::unique_ptr<OperatorPrompt> unattended_;
  bool asking_ = true;
};
