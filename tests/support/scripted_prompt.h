#pragma once

#include <QStringList>
#include <deque>

#include "store/prompt/operator_prompt.h"

// The operator of a test: answers questions from a script and records every message shown,
// as "section/key".
class ScriptedPrompt final : public OperatorPrompt {
 public:
  void answer(bool yes) { answers_.push_back(yes); }

  void tell(const PromptMessage& m) override { shown_ << m.section + u'/' + m.key; }
  bool ask(const PromptMessage& m) override {
    shown_ << m.section + u'/' + m.key;
    if (answers_.empty()) return false;  // an unexpected question is answered "no"
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
  }

  const QStringList& shown() const { return shown_; }
  bool showed(const QString& sectionSlashKey) const { return shown_.contains(sectionSlashKey); }
  void clear() { shown_.clear(); }

 private:
  std::deque<bool> answers_;
  QStringList shown_;
};
