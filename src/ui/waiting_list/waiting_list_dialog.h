#pragma once

#include <QDialog>

class QTreeWidget;
class Server;

// frmfila: the waiting list in order (tab_espera) with its moves, removal and clearing, and the
// free codes (tab_codigos) and customers not queued yet (tab_clientes) to add at its end.
class WaitingListDialog : public QDialog {
  Q_OBJECT

 public:
  explicit WaitingListDialog(Server& server, QWidget* parent = nullptr);

 private:
  void Listar_Espera();
  void Listar_Codigos();
  void Listar_Clientes();
  void addCode();
  void addCustomer();
  void moveUp();
  void moveDown();
  void removeEntry();
  void clearQueue();
  void moveSelected(bool up);
  void refresh();

  Server& server_;
  QTreeWidget* queue_;
  QTreeWidget* codes_;
  QTreeWidget* customers_;
};
