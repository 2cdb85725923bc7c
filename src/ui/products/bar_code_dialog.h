#pragma once

#include <QDialog>

class QComboBox;
class QTreeWidget;
class Server;

// frmcodigo_barra: prints the chosen access codes as bar-code labels, three to a row, in the
// symbology of cmbtipo.
class BarCodeDialog : public QDialog {
  Q_OBJECT

 public:
  BarCodeDialog(Server& server, QWidget* parent = nullptr);

  QString pdfPath;  // tests print into this PDF

  void print();

 private:
  Server& server_;
  QTreeWidget* tab_codigos_;
  QComboBox* cmbtipo_;
};
