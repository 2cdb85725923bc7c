#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/payment/payment.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// frmefetuar_pagamento: a registered customer's account and the settling of its debts.
class PaymentDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PaymentDialog(CodeContext context, QWidget* parent = nullptr);
  // Receipts go into this PDF instead of the default printer (tests).
  QString receiptPdf;

 private:
  // One debt group's row: what to pay, the group's open amount and its discount.
  struct GroupRow {
    QCheckBox* pay;
    QLabel* amount;
    QCheckBox* discount;
    QLineEdit* discountAmount;
    QComboBox* reason;
  };
  GroupRow groupRow(class QGridLayout* grid, int row, const char* suffix, const char* payName);
  void Listar_Clientes();
  void customerPicked();
  payment::PaymentInput input() const;
  void refresh();
  void cmdconfirmar_Click();

  CodeContext context_;
  QLineEdit* txtbusca_;
  QListWidget* lstclientes_;
  QLabel* credit_;
  QLabel* paidSessions_;
  QLabel* productsPaid_;
  QLabel* codesBought_;
  GroupRow sessions_, products_, printing_;
  QRadioButton* opthoje_;
  QRadioButton* optdata_;
  QLineEdit* txtdata_;
  QLineEdit* txtdata2_;
  QCheckBox* chkdebito_pendente_;
  QCheckBox* chkdebito_conexao_;
  QCheckBox* chkdebito_produto_;
  QCheckBox* chkcredito_;
  QCheckBox* chkconverter_troco_;
  QCheckBox* chkrecibo_;
  QLineEdit* txtvalor_pago_;
  QLabel* total_;
  QLabel* troco_;
};
