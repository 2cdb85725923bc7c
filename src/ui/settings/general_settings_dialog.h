#pragma once

#include <QDialog>

#include "store/config/general_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class Server;
class WebPanelPage;

// frmconfigurações_gerais: the operator's view of the general settings. It shows the keys as
// they are when it opens and writes all of them when the operator confirms.
class GeneralSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit GeneralSettingsDialog(Server& server, QWidget* parent = nullptr);

  // What the controls show now.
  GeneralSettings values() const;
  void showValues(const GeneralSettings& values);

  // The confirmation: saves, reloads the start-up cache, switches the language; closes on success.
  void confirm();

 private:
  QWidget* buildGeneralPage();
  QWidget* buildSoundsPage();
  QWidget* buildPrintingPage();
  QWidget* buildQuickCodePage();
  void fillLists();
  void updateEnabledStates();

  Server& server_;
  QStringList languageFiles_;  // parallel to cmbidioma's entries
  QComboBox* language_ = nullptr;
  QLineEdit* currency_ = nullptr;
  QCheckBox* startWithSystem_ = nullptr;
  QComboBox* startMode_ = nullptr;
  QCheckBox* nickSequence_ = nullptr;
  QCheckBox* autoTransfer_ = nullptr;
  QCheckBox* blockUnsold_ = nullptr;
  QCheckBox* countedCash_ = nullptr;
  QCheckBox* externalModule_ = nullptr;
  QCheckBox* printMonitor_ = nullptr;
  QCheckBox* stationClocks_ = nullptr;
  QCheckBox* hideCodes_ = nullptr;
  QCheckBox* soundsOn_ = nullptr;
  QCheckBox* cashSound_ = nullptr;
  QCheckBox* messageSound_ = nullptr;
  QCheckBox* criticalSound_ = nullptr;
  QCheckBox* reconnectionSound_ = nullptr;
  QCheckBox* notificationSound_ = nullptr;
  QCheckBox* birthdaySound_ = nullptr;
  QCheckBox* prizeDrawSound_ = nullptr;
  QList<QCheckBox*> soundSwitches_;  // each sound's own switch, usable only while sounds are on
  QCheckBox* dotMatrix_ = nullptr;
  QComboBox* dotMatrixPort_ = nullptr;
  QComboBox* networkLevel_ = nullptr;
  QRadioButton* prepaid_ = nullptr;
  QRadioButton* postpaid_ = nullptr;
  QLineEdit* quickUrl_ = nullptr;
  QLineEdit* quickCredit_ = nullptr;
  WebPanelPage* webPage_ = nullptr;  // [Painel Web]
};
