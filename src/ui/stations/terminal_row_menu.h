#pragma once

#include <QObject>
#include <memory>

class QMenu;
class QPoint;
class QTableView;
class Server;
class SessionActions;
class SessionConsole;

// The right-click menu on a row of tab_rede: release (with the code typed in the console), pause
// or resume, reconnect, disconnect and transfer, for that row's terminal. The terminal is chosen
// in the console first, so every entry is enabled exactly as the console's button is for it and
// runs the same command; release needs a free terminal whose link is up.
class TerminalRowMenu : public QObject {
  Q_OBJECT

 public:
  TerminalRowMenu(Server& server, QTableView& grid, SessionConsole& console, SessionActions& actions);

  // The menu for the terminal of `row`, built and not shown (the caller owns it); null when the
  // row is no terminal.
  std::unique_ptr<QMenu> menuFor(int row);

 private:
  void popup(const QPoint& at);

  Server& server_;
  QTableView& grid_;
  SessionConsole& console_;
  SessionActions& actions_;
};
