#include "ui/message_box_prompt.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

namespace {
QMessageBox::Icon boxIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Information: break;
  }
  return QMessageBox::Information;
}

int show(const Language& language, const PromptMessage& m, QMessageBox::StandardButtons buttons) {
  QMessageBox box(boxIcon(m.icon), language.title(m), language.render(m), buttons, QApplication::activeWindow());
  box.setObjectName(m.section + u'_' + m.key);
  // Texts carry names and messages that come from stations: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  // A short message under a long title: the window manager would cut the title ("Ab... ixa"),
  // so the box is made as wide as its title needs (with room for the frame's buttons).
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    QFont bold = box.font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 120;
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  return box.exec();
}
}  // namespace

void MessageBoxPrompt::tell(const PromptMessage& message) { show(language_(), message, QMessageBox::Ok); }

bool MessageBoxPrompt::ask(const PromptMessage& message) {
  return show(language_(), message, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
