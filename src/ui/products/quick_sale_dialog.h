#pragma once

#include <QDialog>

class QLineEdit;
class Server;

// frmvenda_rapida, the main window's Vender_Produto_Avulso_Rapido: one walk-in line of the
// product whose short code or bar code is typed (or scanned: a scanner ends with Enter).
class QuickSaleDialog : public QDialog {
  Q_OBJECT

 public:
  QuickSaleDialog(Server& server, QWidget* parent = nullptr);

  QString receiptPdf;  // tests print the receipt into this PDF

  void Vender_Produto_Avulso_Rapido();

 private:
  Server& server_;
  QLineEdit* txtcodigo_;
  QLineEdit* txtquantidade_;
};
