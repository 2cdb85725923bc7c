#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Server;

// The release strip of the main window (fraconsole): the terminal list cmbterminal (with the
// all-terminals entry), the service cmbservi_o, the code txtcodigo_acesso, the connect button
// cmdconecta_codigo (Enter), the release of the first free terminal cmdliberar_conexao (F5) and
// the charging choice chkespecificar_cobrança with optpre_pago/optpos_pago.
class SessionConsole : public QWidget {
  Q_OBJECT

 public:
  SessionConsole(Server& server, QTableView& grid, QWidget* parent = nullptr);

  // The terminal chosen in cmbterminal: -1 for the all-terminals entry or none.
  int chosenTerminal() const;
  bool allTerminalsChosen() const;
  QString typedCode() const;
  void choose(int terminal);
  // The terminal list and the services again (after a reload or a change of language).
  void reload();

  // cmdconecta_codigo: Enviar_Codigo for the chosen terminal.
  void connectCode();
  // cmdliberar_conexao / mnuliberar_conexao_rpd: the first free terminal, then as connect.
  void releaseFirstFree();

 Q_SIGNALS:
  void terminalChosen(int terminal);

 private:
  void release(int terminal);
  void afterOutcome(int outcome);

  Server& server_;
  QTableView& grid_;
  QComboBox* terminals_;
  QComboBox* services_;
  QLineEdit* code_;
  QPushButton* connect_;
  QPushButton* releaseFree_;
  QCheckBox* chooseCharging_;
  QRadioButton* prepaid_;
  QRadioButton* postpaid_;
};
