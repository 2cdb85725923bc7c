#pragma once

#include <QDialog>

#include "reports/mail/mail_settings.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class Server;

// frmconfig_email: the sender of the mailed reports (server, address, password, trusted
// certificates) and, per weekday, the times at which a report of the month goes to an address
// (Msg_<n>.dat, read by Temp_Mail). Entries are checked as they are added; cmdok checks the sender
// and writes everything (mail_settings::save), the dialog stays open on a refusal.
class MailSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MailSettingsDialog(Server& server, QWidget* parent = nullptr);

 public Q_SLOTS:
  void addEntry();
  void removeEntry();
  bool save();

 private:
  void showDay();
  std::vector<MailedReports::Entry>& day();

  Server& server_;
  mail_settings::Settings settings_;
  QLineEdit *txtservidor_, *txtusuario_, *txtsenha_, *txtcertificado_;
  QComboBox *cmbdia_, *cmbrelatorio_;
  QTreeWidget* tab_horarios_;
  QLineEdit *txthorario_, *txtmail_;
};
