#pragma once

#include <QDialog>

#include "ui/cash/cash_context.h"

class QComboBox;
class QLineEdit;

// frmtroca_usuario: the counter passes to another operator; the register of the leaving one is
// closed and a new one opened.
class ChangeOperatorDialog : public QDialog {
  Q_OBJECT

 public:
  ChangeOperatorDialog(CashContext context, QWidget* parent = nullptr);

  // The register opened for the new operator (0 until the change is done).
  qint64 openedRegister() const { return opened_; }

 private:
  void confirm();

  CashContext context_;
  qint64 opened_ = 0;
  QLineEdit* txtsenha_atual_;
  QComboBox* cmbnovo_;
  QLineEdit* txtsenha_nova_;
};
