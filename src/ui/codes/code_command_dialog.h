#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"

class QComboBox;
class QLineEdit;

// The main window's commands on one code, which ask the operator for the code: changing its
// type (mnualterar_tipo) and freeing a code left marked in use (mnuliberar_codigo) in window
// frmcomando_codigo, and linking a sold code to a customer (mnuvincular_codigo) in
// frmvincular_codigo. The window closes when the command was carried out.
class CodeCommandDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Command { ChangeType, Free, Link };
  CodeCommandDialog(Command command, CodeContext context, QWidget* parent = nullptr);

 private:
  void confirm();

  Command command_;
  CodeContext context_;
  QLineEdit* txtcodigo_;
  QComboBox* cmbcliente_ = nullptr;
};
