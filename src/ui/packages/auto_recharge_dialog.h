#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/packages/package_validity.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class Server;

// frmrecarga_automatica: the automatic recharge rules (lstrecargas); a rule runs on a weekday
// (optdia_semana, cmbdias) or a date (optdata, txtdata), at the first check of the day
// (chkprimeira_exe) or at a time (txthorario), on the codes of a target (cmbalvo, with its
// parameter txtcondicao or the group cmbgrupo), setting, adding or taking (cmboperacao) an
// amount (txtvalor). chkpos_pago and chkmsg are the two settings. When it closes, the rules due
// today run.
class AutoRechargeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AutoRechargeDialog(Server& server, QWidget* parent = nullptr);
  void done(int result) override;

 private:
  void Listar_Recargas();
  void refresh();
  void add();
  void remove();

  Server& server_;
  CodeContext context_;
  packages::DayNames days_;
  QRadioButton* optdia_semana_;
  QComboBox* cmbdias_;
  QDateEdit* txtdata_;
  QCheckBox* chkprimeira_exe_;
  QTimeEdit* txthorario_;
  QComboBox* cmbalvo_;
  QLineEdit* txtcondicao_;
  QComboBox* cmbgrupo_;
  QComboBox* cmboperacao_;
  QLineEdit* txtvalor_;
  QLineEdit* txtdescricao_;
  QListWidget* lstrecargas_;
  QPushButton* cmdremover_;
};
