#pragma once

#include <QLabel>

class Server;

// The status line's listening state: the port the stations connect to, a port another program
// holds, or no server defined yet (nothing listens until the stations are defined).
class ListeningIndicator final : public QLabel {
 public:
  explicit ListeningIndicator(Server& server, QWidget* parent = nullptr);
  void refresh();

 private:
  Server& server_;
};
