/*
 * Declares the window that lists, adds, changes, removes, searches, prints and saves the
 * withdrawals or supplies of the cash register. CashMovements does the storage work, and this
 * class keeps the rows on screen and the label of the last searched period.
 */
#pragma once

#include <QDialog>
#include <vector>

#include "store/cash/cash_movements.h"
#include "ui/cash/cash_context.h"
#include "ui/cash/report_output.h"

class QLineEdit;
class QTreeWidget;

// frmretirada_caixa (withdrawals) and frmsuprimento_caixa (supplies): add, change, remove,
// search by period, print and save the list.
class MovementsDialog : public QDialog {
  Q_OBJECT

 public:
  MovementsDialog(CashMovements::Kind kind, CashContext context, QWidget* parent = nullptr);

  ReportTargets& targets() { return targets_; }

 private:
  CashMovementInput input() const;
  QList<qint64> selectedCodes() const;
  void showRows(const std::vector<CashMovement>& rows);
  void fillFromSelection();
  void refresh();
  void add();
  void edit();
  void remove();
  void search();
  QStringList listing() const;
  void print();
  void saveText();

  CashContext context_;
  CashMovements movements_;
  ReportTargets targets_;
  // The rows the grid shows, in the same order.
  std::vector<CashMovement> shown_;
  // Empty until a search succeeds; afterwards it holds the text of the searched period.
  QString period_;
  QLineEdit* txtmotivo_;
  QLineEdit* txtdata_;
  QLineEdit* txthora_;
  QLineEdit* txtvalor_;
  QLineEdit* txtdata_i_;
  QLineEdit* txtdata_f_;
  QTreeWidget* lista_;
};
