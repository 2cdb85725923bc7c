#pragma once

#include <QDialog>


class Language;
class OperatorPrompt;
class OperatorSession;
class QComboBox;
class QLineEdit;

// Frmsenha_adm: the operator and the password at start-up. A wrong password keeps the dialog
// open; cancelling gives up the start.
class LoginDialog : public QDialog {
  Q_OBJECT

 public:
  LoginDialog(OperatorSession& session, const Language& language, OperatorPrompt& prompt, QWidget* parent = nullptr);

 private:
  void confirm();

  OperatorSession& session_;
  OperatorPrompt& prompt_;
  QComboBox* cmboperador_;
  QLineEdit* txtsenha_;
};
