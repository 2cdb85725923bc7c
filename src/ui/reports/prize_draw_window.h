#pragma once

#include <QDialog>
#include <vector>

#include "reports/prize_draw.h"

class QLabel;
class QTreeWidget;
class Server;

// The prize draw (frmsorteador): draws among the listed customers, shows the winner, plays
// Sorteio.wav and can draw again without repeating a winner.
class PrizeDrawWindow : public QDialog {
  Q_OBJECT

 public:
  PrizeDrawWindow(Server& server, std::vector<ListedCustomer> entries, QWidget* parent = nullptr);

  const PrizeDraw& draw() const { return draw_; }

 public Q_SLOTS:
  void drawOne();

 private:
  Server& server_;
  PrizeDraw draw_;
  QLabel* winner_;
  QLabel* entries_;
  QTreeWidget* tab_ganhadores_;
};
