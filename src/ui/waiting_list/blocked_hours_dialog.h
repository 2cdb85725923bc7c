#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTimeEdit;
class Server;

// frmbloquear_horarios: the blocked hours of a weekday (cmbdias) or of a date (txtdata), listed
// in lsthorarios_cadastrados; a rule is a period (txtinicio, txtfim), a customer group
// (cmbgrupo_clientes, the default group preselected) and an age condition (cmbidade: every age
// or younger than txtidade).
class BlockedHoursDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BlockedHoursDialog(Server& server, QWidget* parent = nullptr);

 private:
  QString dayPath() const;
  void Lista_arquivo_Horario();
  void showRule(int row);
  void add();
  void remove();
  void tell(const char* key);

  Server& server_;
  QRadioButton* weekday_;
  QComboBox* days_;
  QDateEdit* date_;
  QTimeEdit* start_;
  QTimeEdit* end_;
  QComboBox* groups_;
  QComboBox* ageCondition_;
  QLineEdit* age_;
  QListWidget* rules_;
};
