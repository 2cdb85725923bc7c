#pragma once

#include <QDialog>

class QLineEdit;
class QPrinter;
class QSpinBox;
class QTableWidget;
class Server;

// frmcomputadores: defines the server row and the stations; lists, prints and saves the list.
class StationsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit StationsDialog(Server& server, QWidget* parent = nullptr);

  // The dialog's commands, also reached by its buttons.
  bool save();
  bool printTo(QPrinter& printer);
  bool saveListTo(const QString& path);
  void changeSelectedAddress();
  void refreshList();

 private:
  QString text(const char* key) const;

  Server& server_;
  QLineEdit* name_;
  QLineEdit* address_;
  QSpinBox* count_;
  QTableWidget* list_;
};

// frmnovo_ip: the new address of one station.
class NewAddressDialog : public QDialog {
  Q_OBJECT

 public:
  NewAddressDialog(Server& server, int code, QWidget* parent = nullptr);
  bool confirm();

 private:
  Server& server_;
  int code_;
  QLineEdit* address_;
};
