#pragma once

#include <QDialog>

class QProgressBar;
class Server;

// The progress window of a spreadsheet export (frmprogresso_excel).
class SpreadsheetProgress : public QDialog {
  Q_OBJECT

 public:
  SpreadsheetProgress(Server& server, QWidget* parent);
  void setProgress(int percent);

 private:
  QProgressBar* bar_;
};
