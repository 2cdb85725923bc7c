#pragma once

#include <QMainWindow>

#include <functional>

#include "store/language/window_strings.h"

class QAbstractItemModel;
class QLabel;
class SessionConsole;
class QTableView;
class QTimer;
class Server;
class SoundPlayer;

// frmprincipal_adm: the operator's main window, a view over the server core. It shows the
// terminal grid tab_rede, the finished connections tab_finalizadas and the status line, and
// reaches every other window through its menus (an entry is enabled once its command is wired).
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(Server& server, QWidget* parent = nullptr);

  // Opens normal or minimised, as [Iniciar] Normal says, then the start-up warnings that are due.
  void showAsConfigured();
  // frmaviso_bd, when the server found the database large at start-up.
  void showLargeDatabaseWarning();
  // The status counters: running sessions, idle terminals, terminals without link.
  void showCounters(int running, int idle, int down);
  // The counters from the station link's terminal table.
  void refreshCounters();
  void showWaitingCustomers(int count);
  // Stops every timer of the window (shutdown).
  void stopTimers();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window at its natural size stays inside the screen, frame included.
  bool fitsTheScreen() const;
  void buildMenus();
  // Enables the entry `name` and runs `command` when it is chosen.
  void wireEntry(const char* name, const std::function<void()>& command);
  void openStations();
  void openBackup();
  void openOptimize();
  void buildGrids();
  void installSessionCommands();
  void buildStatusLine();
  void fitTerminalColumns();
  void translate();
  void showDateTime();
  void openGeneralSettings();

  Server& server_;
  WindowStrings strings_;
  QTableView* terminals_ = nullptr;
  QTableView* finished_ = nullptr;
  SessionConsole* console_ = nullptr;
  QLabel* dateTime_ = nullptr;
  QLabel* counters_ = nullptr;
  QLabel* waiting_ = nullptr;
  QTimer* clockTimer_ = nullptr;
  int running_ = 0, idle_ = 0, down_ = 0;
};
