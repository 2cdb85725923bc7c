#pragma once

#include <QDialog>

#include "store/print_monitor/print_jobs.h"

class QLabel;
class QLineEdit;
class Server;

// frmmensagem_impressao: tells the operator of a job just recorded (terminal, customer,
// document, pages and amount) without blocking anything; cmdok keeps the page count typed in
// txtpaginas, correcting the charge when it changed.
class PrintNotice : public QDialog {
  Q_OBJECT

 public:
  PrintNotice(Server& server, const print_jobs::RecordedJob& job, QWidget* parent = nullptr);

  void SetarOrigem(const QString& origem);
  void SetarCliente(const QString& nome, const QString& nick, const QString& codigo);
  void info(const QString& documento, int pages);

 private:
  void confirm();
  void showAmount();

  Server& server_;
  print_jobs::RecordedJob job_;
  QLabel* origem_;
  QLabel* cliente_;
  QLabel* documento_;
  QLabel* valor_;
  QLineEdit* txtpaginas_;
};
