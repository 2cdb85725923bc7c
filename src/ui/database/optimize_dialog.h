#pragma once

#include <QDialog>

class Clock;
class Database;
class Language;
class OperatorPrompt;
class QLabel;
class QPushButton;

// frmotimizar: archives old rows (cmdotimizar) or brings them back (cmdrestaurar). Only the
// command that applies is enabled: optimise while no archive table exists, restore while one does.
class OptimizeDialog : public QDialog {
  Q_OBJECT

 public:
  OptimizeDialog(Database& db, const Clock& clock, OperatorPrompt& prompt, const Language& language,
                 QWidget* parent = nullptr);

  void optimize();
  void restore();

 private:
  void updateStates();
  void run(bool optimizing);

  Database& db_;
  const Clock& clock_;
  OperatorPrompt& prompt_;
  QPushButton* optimize_;
  QPushButton* restore_;
};
