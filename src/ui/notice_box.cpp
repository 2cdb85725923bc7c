/*
 * Shows a message without blocking: a message box is built from the prompt message's section,
 * title key and rendered text, then opened and left to free itself when closed.
 */
#include "ui/notice_box.h"

#include <QMessageBox>

#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

void openNotice(QWidget* parent, const Language& language, const PromptMessage& message) {
  // Question, or any other icon, shows as Information here.
  const QMessageBox::Icon icon = message.icon == PromptIcon::Warning    ? QMessageBox::Warning
                                 : message.icon == PromptIcon::Critical ? QMessageBox::Critical
                                                                        : QMessageBox::Information;
  auto* box = new QMessageBox(icon, language.text(message.section, message.effectiveTitleKey()),  // language-keys: dynamic
                              language.render(message), QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}
