#pragma once

#include <functional>

#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

// The operator prompt of the windowed server: a message box in front of the main window, its
// text and title taken from the language in use.
class MessageBoxPrompt final : public OperatorPrompt {
 public:
  using LanguageSource = std::function<const Language&()>;
  explicit MessageBoxPrompt(LanguageSource language) : language_(std::move(language)) {}

  void tell(const PromptMessage& message) override;
  bool ask(const PromptMessage& message) override;

 private:
  LanguageSource language_;
};
