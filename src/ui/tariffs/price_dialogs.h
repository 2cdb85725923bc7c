#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class Server;

// frmconversor: the value of a time of use and the time a value buys, starting now, with a
// customer's discount when one is chosen.
class ConverterDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ConverterDialog(Server& server, QWidget* parent = nullptr);

 private:
  double discount() const;
  void cmdbuscar_Click();

  Server& server_;
  QComboBox* cmbservico_;
  QLineEdit* txtcliente_;
  QString customer_;  // the customer found by the search, "" for none
};

// frmtabela_preços: what 30 minutes, 1 hour and 2 hours cost now in each service.
class PriceTableDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PriceTableDialog(Server& server, QWidget* parent = nullptr);
};

// frmprevisao_tempo (mnuprevisao_tempo): when each running pre-paid use is expected to end.
class TimeForecastDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TimeForecastDialog(Server& server, QWidget* parent = nullptr);
};
