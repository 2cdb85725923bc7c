#pragma once

#include <QDialog>

class DateFilterFields;
class ListingActions;
class QLabel;
class QLineEdit;
class QTreeWidget;
class Server;

// frmprodutos_adquiridos: what a customer bought, per product, on one day, in a period, before
// or after a day, or ever.
class BoughtProductsDialog : public QDialog {
  Q_OBJECT

 public:
  BoughtProductsDialog(Server& server, const QString& nome, QWidget* parent = nullptr);
  ListingActions* actions() const { return actions_; }

  void search();

 private:
  Server& server_;
  QString nome_;
  QString nick_;
  DateFilterFields* dates_;
  QTreeWidget* tab_produtos_;
  QLabel* lbltotal_valor_;
  ListingActions* actions_;
};
