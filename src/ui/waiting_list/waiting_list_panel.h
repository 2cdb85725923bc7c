#pragma once

#include <QGroupBox>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Server;

// The main window's share of the waiting list and the released customers (fralista_espera):
// chklista_espera with cmdgerenciar (frmfila) and cmdprimeiro_fila; chkbloquear_conexão with
// the released list cmbclientes_liberados, its entry txtliberar (a code or a customer name),
// cmdadicionar_liberado and cmdremover_liberado. The operations live in the sessions core.
class WaitingListPanel : public QGroupBox {
  Q_OBJECT

 public:
  // `service`: the service the head of the queue is released for (the console's choice).
  WaitingListPanel(Server& server, std::function<QString()> service, QWidget* parent = nullptr);

  // Listar_Autorizados.
  void Listar_Autorizados();

 private:
  void switchWaitingList(bool on);
  void openQueue();
  void serveHead();
  void switchRestriction(bool on);
  void addReleased();
  void removeReleased();
  void showStates();

  Server& server_;
  std::function<QString()> service_;
  QCheckBox* waitingOn_;
  QPushButton* manage_;
  QPushButton* serve_;
  QCheckBox* restricted_;
  QComboBox* released_;
  QLineEdit* entry_;
  QPushButton* remove_;
};
