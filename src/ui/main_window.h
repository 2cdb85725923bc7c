#pragma once

#include <QMainWindow>

class Server;

// frmprincipal_adm: the operator's main window, a view over the server core.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(Server& server, QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Server& server_;
};
