#pragma once

#include <QDialog>
#include <array>

#include "store/operators/operator_files.h"
#include "ui/cash/report_output.h"

class Language;
class OperatorPrompt;
class OperatorSession;
class QCheckBox;
class QLineEdit;
class QListWidget;

// frmsegurança_adm: the operators, their passwords, administrator flag and 56 restrictions,
// their activity logs, and the password-free start.
class SecurityDialog : public QDialog {
  Q_OBJECT

 public:
  SecurityDialog(OperatorSession& session, const Language& language, OperatorPrompt& prompt, QWidget* parent = nullptr);

  ReportTargets& targets() { return targets_; }

 private:
  void refreshList();
  void Restaurar_Desabilitados();  // clears the form for a new operator
  void Marcar_Desabilitados(const QString& name);  // shows a listed operator's flag and ticks
  void save();
  void remove();
  void openLog();
  void clearLog();
  void togglePasswordFree(bool on);
  QString chosen() const;

  OperatorSession& session_;
  OperatorPrompt& prompt_;
  ReportTargets targets_;
  QListWidget* lstoperadores_;
  QLineEdit* txtnome_;
  QLineEdit* txtsenha_;
  QLineEdit* txtconfirma_;
  QCheckBox* chkadministrador_;
  QCheckBox* chksenha_;
  std::array<QCheckBox*, OperatorFiles::kRestrictions> restricoes_{};
};
