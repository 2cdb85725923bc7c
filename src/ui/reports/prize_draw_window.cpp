/*
 * Runs a prize draw over a PrizeDraw built from the listed customers. Each press of cmdsortear
 * calls drawOne, which takes a winner from draw_, shows it large and appends it to
 * tab_ganhadores_. It then refreshes the remaining count from draw_ and plays the draw sound.
 */
#include "ui/reports/prize_draw_window.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

namespace {
const QString kSection = QStringLiteral("frmsorteador");
}  // namespace

PrizeDrawWindow::PrizeDrawWindow(Server& server, std::vector<ListedCustomer> entries, QWidget* parent)
    : QDialog(parent), server_(server), draw_(std::move(entries)) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  auto* count = new QHBoxLayout;
  layout->addLayout(count);
  count->addWidget(widgets::label(this, "lblparticipantes"));
  entries_ = new QLabel(QString::number(draw_.remaining()), this);
  entries_->setObjectName(QStringLiteral("Participantes"));
  count->addWidget(entries_);
  count->addStretch();
  layout->addWidget(widgets::label(this, "lblganhador"));
  winner_ = new QLabel(this);
  winner_->setObjectName(QStringLiteral("Ganhador"));
  QFont big = winner_->font();
  // The winner label uses twice the default point size, in bold.
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  winner_->setFont(big);
  layout->addWidget(winner_);
  tab_ganhadores_ = widgets::grid(this, layout, "tab_ganhadores", 2, 1);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdsortear", &PrizeDrawWindow::drawOne)->setDefault(true);
  widgets::button(this, buttons, "cmdfechar", &QDialog::close);
  Traduzir_Janela(this, server_.language(), server_.regional());
  resize(420, 360);
}

void PrizeDrawWindow::drawOne() {
  const auto winner = draw_.draw();
  // When draw() gives no winner, MsgBox1 is shown and nothing else changes.
  if (!winner) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox1")));
    return;
  }
  // Shows the name alone when the nick is empty, otherwise the name followed by the nick in
  // parentheses.
  winner_->setText(winner->nick.isEmpty() ? winner->name : winner->name + QStringLiteral(" (") + winner->nick + u')');
  tab_ganhadores_->addTopLevelItem(new QTreeWidgetItem(QStringList{winner->name, winner->nick}));
  entries_->setText(QString::number(draw_.remaining()));
  // The sound plays after the winner, the list and the count are updated.
  server_.sounds().play(Sound::PrizeDraw);
}
