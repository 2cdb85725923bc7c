#pragma once

#include <QGroupBox>

class Server;

// The sessions about to end (fraterminando): tab_terminando, fed by the session clock, and
// txtmicros, how many rows it shows.
class TerminatingPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit TerminatingPanel(Server& server, QWidget* parent = nullptr);
};
