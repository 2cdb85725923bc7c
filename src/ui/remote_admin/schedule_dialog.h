#pragma once

#include <QDialog>

class Clock;
class Language;
class OperatorPrompt;
class QCheckBox;
class QLineEdit;

// frmagendar_msg: the time at which the stations show an operator message, and whether they
// play a sound with it. OK checks the time (remote_admin::scheduleRefusal) and refuses with
// MsgBox1 … MsgBox3 of its section.
class ScheduleDialog : public QDialog {
  Q_OBJECT

 public:
  ScheduleDialog(const Language& language, OperatorPrompt& prompt, const Clock& clock, QWidget* parent = nullptr);

  QString time() const;
  bool sound() const;

 private:
  void cmdok_Click();

  OperatorPrompt& prompt_;
  const Clock& clock_;
  QLineEdit* time_;
  QCheckBox* sound_;
};
