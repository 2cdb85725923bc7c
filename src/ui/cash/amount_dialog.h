#pragma once

#include <QDialog>

#include "ui/cash/cash_context.h"

class QLineEdit;

// The two one-amount windows of a register: frmabertura_caixa (the opening amount) and
// frmfechamento_caixa (the blind count of the cash before a closing). Enter confirms.
class AmountDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { Opening, BlindCount };

  AmountDialog(Kind kind, CashContext context, qint64 idCaixa, QWidget* parent = nullptr);

 private:
  void confirm();

  Kind kind_;
  CashContext context_;
  qint64 idCaixa_;
  QLineEdit* txtvalor_;
};
