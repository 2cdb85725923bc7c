#pragma once

#include <functional>

#include "store/prompt/operator_prompt.h"

// The headless server's operator: nobody to ask, so every message is written to standard
// output and every question takes its unattended answer.
class LoggingPrompt final : public OperatorPrompt {
 public:
  using Render = std::function<QString(const PromptMessage&)>;
  explicit LoggingPrompt(Render render) : render_(std::move(render)) {}

  void tell(const PromptMessage& message) override;
  bool ask(const PromptMessage& message) override;

 private:
  Render render_;
};
