#pragma once

#include <QDialog>
#include <optional>

#include "ui/cash/cash_context.h"

class QLineEdit;

// The two one-amount windows of a register: frmabertura_caixa (the opening amount) and
// frmfechamento_caixa (the blind count of the cash before a closing). Enter confirms.
// NewRegister is the opening amount asked before the register exists (the start-up): the
// confirmed amount is only kept, for whoever opens the register.
class AmountDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { Opening, BlindCount, NewRegister };

  AmountDialog(Kind kind, CashContext context, qint64 idCaixa, QWidget* parent = nullptr);

  // The amount confirmed; empty until then.
  std::optional<double> amount() const { return amount_; }

 private:
  void confirm();

  Kind kind_;
  CashContext context_;
  qint64 idCaixa_;
  QLineEdit* txtvalor_;
  std::optional<double> amount_;
};
